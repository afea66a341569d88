#!/usr/bin/env bash
# Builds the browser page and the WebAssembly unit tests for the tests that
# follow (CTest fixture): build_site.sh SOURCE_DIR BUILD_DIR. Exits 77
# (skipped) without emscripten.
set -euo pipefail
source_dir=$1
build_dir=$2
for tool in emcc emcmake; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is missing (Debian: emscripten); the browser page is not built"
    exit 77
  fi
done
# Debian's emscripten needs its JavaScript modules with a newer node.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[ -f "$build_dir/CMakeCache.txt" ] ||
  emcmake cmake -S "$source_dir" -B "$build_dir" -DZIM_WEB=ON -DCMAKE_BUILD_TYPE=MinSizeRel
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build_dir" -j "$jobs"
if cmake --build "$build_dir" --target help | grep zim_unit_tests >/dev/null; then
  cmake --build "$build_dir" -j "$jobs" --target zim_unit_tests
fi
