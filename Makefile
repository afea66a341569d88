# Thin wrapper over CMake: `make run` builds and starts zim, `make test`
# builds everything and runs every test (unit and end to end) through CTest.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test clean windows

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/zim

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# zim.exe for Windows, cross-built with mingw-w64, and its zip.
WINDOWS_BUILD ?= build-windows
windows:
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-toolchain.cmake \
		-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target zim zim_zip

clean:
	rm -rf $(BUILD)
