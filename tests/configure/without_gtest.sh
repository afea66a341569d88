#!/bin/sh
# Configures and builds zim with GoogleTest made unavailable: the configure
# must succeed and say that the tests are unavailable, the build must give a
# zim that runs. Arguments: source directory, build directory, C++ compiler.
set -eu
source_dir=$1
build_dir=$2
compiler=$3
rm -rf "$build_dir"
log=$build_dir.log
if ! cmake -S "$source_dir" -B "$build_dir" -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE >"$log" 2>&1; then
  cat "$log"
  echo "FAIL: the configure without GoogleTest failed" >&2
  exit 1
fi
if ! grep -q "tests.*unavailable" "$log"; then
  cat "$log"
  echo "FAIL: the configure did not say that the tests are unavailable" >&2
  exit 1
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build_dir" -j "$jobs"
if [ -e "$build_dir/tests/zim_unit_tests" ]; then
  echo "FAIL: a test program was built without GoogleTest" >&2
  exit 1
fi
version=$("$build_dir/zim" --version)
case $version in
  "zim "[0-9]*) ;;
  *)
    echo "FAIL: zim --version printed \"$version\"" >&2
    exit 1
    ;;
esac
rm -rf "$build_dir" "$log"
echo "zim configured and built without GoogleTest: $version"
