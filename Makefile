# Thin wrapper over CMake: `make run` builds and starts zim, `make test`
# builds everything and runs every test (unit and end to end) through CTest;
# `make web` builds the browser page with emscripten.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test clean web

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/zim

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

# The browser page, with emscripten: a static site in $(WEB_BUILD)/site.
WEB_BUILD ?= build-web
web: export NODE_PATH := $(or $(NODE_PATH),/usr/share/nodejs)
web:
	@[ -f $(WEB_BUILD)/CMakeCache.txt ] || \
	  emcmake cmake -S . -B $(WEB_BUILD) -DZIM_WEB=ON -DCMAKE_BUILD_TYPE=MinSizeRel
	cmake --build $(WEB_BUILD) -j $(JOBS)
