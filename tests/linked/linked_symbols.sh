#!/bin/sh
# What the linker put into a built program: none of the C++ library's pieces
# that the program has no use for.
#   linked_symbols.sh NM PROGRAM ['WHAT|PATTERN'...]
# PROGRAM is the program, or the file that keeps its symbols (zim.exe.debug
# beside a stripped zim.exe). The program writes its numbers with the number
# layer's own shortest-digits writer, so the library's floating-point
# to_chars and from_chars (their tables for every floating type take over
# 100 KB) must not be there, nor iostreams, which the program never uses.
# Each further argument names one more thing that must not be there, and
# the extended regular expression of its symbols.
# Exits 77 (skipped), saying why, when nm or the program is missing or the
# program keeps no symbols.
set -u
nm=$1 program=$2
shift 2

if [ -z "$nm" ] || ! command -v "$nm" >/dev/null 2>&1; then
  echo "skipped: no nm for this program ('$nm'; Debian: binutils, or binutils-mingw-w64-x86-64 for zim.exe)"
  exit 77
fi
if [ ! -f "$program" ]; then
  echo "skipped: $program was not built"
  exit 77
fi
symbols=$("$nm" -C "$program" 2>/dev/null)
if [ -z "$symbols" ]; then
  echo "skipped: $nm finds no symbols in $program (stripped?)"
  exit 77
fi

# Each finding is a line of the report; the first shows that these are the
# program's symbols: its own number writer is among them (JsonNumberText,
# which the shortest digits are found for; a build for size may take the
# finding of the digits into it).
findings=""
echo "$symbols" | grep -qE 'zim::JsonNumberText(\[abi:cxx11\])?\(double\)' ||
  findings="$findings
$program has symbols but not zim::JsonNumberText(double): not the program, or its number writer is missing"
for check in \
  "the library's floating-point to_chars|floating_to_chars|POW10_SPLIT|POW5_(INV_)?SPLIT|POW5_TABLE|to_chars\(char\*, char\*, (float|double|long double|__float128|_Float128|__ieee128)" \
  "the library's floating-point from_chars|floating_from_chars|from_chars\(char const\*, char const\*, (float|double|long double|__float128|_Float128)" \
  "iostreams|std::(ios_base|basic_ios<|basic_[io]stream<|basic_[io]?stringstream<|basic_[io]fstream<)" "$@"; do
  what=${check%%|*} pattern=${check#*|}
  found=$(echo "$symbols" | grep -E -- "$pattern" | head -n 5)
  [ -z "$found" ] || findings="$findings
$what is linked into $program:
$found"
done

if [ -n "$findings" ]; then
  echo "linked:$findings" >&2
  exit 1
fi
echo "linked: none of the unused library pieces in $program"
