#!/bin/sh
# The size of what a Windows user downloads:
#   size_test.sh EXE LIMIT
# Fails when EXE, the stripped zim.exe as built for size (MinSizeRel, as
# `make windows` builds it), is larger than LIMIT bytes. Exits 77
# (skipped), saying why, when it was not built.
set -u
exe=$1 limit=$2
if [ ! -f "$exe" ]; then
  echo "skipped: $exe was not built: mingw-w64 (g++-mingw-w64-x86-64-posix) or GoogleTest's sources (googletest) are missing, or ZIM_WINE_TESTS is OFF"
  exit 77
fi
size=$(wc -c <"$exe" | tr -d ' ')
if [ "$size" -gt "$limit" ]; then
  echo "size: $exe is $size bytes, more than $limit" >&2
  exit 1
fi
echo "size: $exe is $size bytes, within $limit"
