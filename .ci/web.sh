#!/usr/bin/env bash
# CI: installs what the browser page's tests need (run before `make test`,
# which builds the page with emscripten, runs the core's unit tests under
# node and drives the page in headless Chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=.ci/lib.sh
. .ci/lib.sh

packages=()
command -v emcc >/dev/null || packages+=(emscripten)
command -v node >/dev/null || packages+=(nodejs)
command -v chromium >/dev/null || packages+=(chromium)
command -v chromedriver >/dev/null || packages+=(chromium-driver)
/usr/bin/python3 -c "import selenium" 2>/dev/null || packages+=(python3-selenium)
[ -f /usr/src/googletest/CMakeLists.txt ] || packages+=(googletest)
install_packages "${packages[@]}"
