#!/usr/bin/env bash
# The core's unit tests, compiled to WebAssembly, under node:
# run_wasm_unit_tests.sh BUILD_DIR. Exits 77 (skipped) when node or the
# built tests are missing.
set -euo pipefail
tests=$1/tests/web/zim_unit_tests.js
if ! command -v node >/dev/null; then
  echo "SKIP: node is missing; the WebAssembly unit tests do not run"
  exit 77
fi
if [ ! -f "$tests" ]; then
  echo "SKIP: $tests is not built (needs emscripten and the GoogleTest sources, Debian: googletest)"
  exit 77
fi
# Newer node fetches the module by URL unless told otherwise.
flags=()
if node --no-experimental-fetch -e 0 2>/dev/null; then flags+=(--no-experimental-fetch); fi
cd "$(dirname "$tests")"
exec node "${flags[@]}" "$tests"
