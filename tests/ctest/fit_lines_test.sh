#!/bin/sh
# The lines of `make test` within 100 columns, whatever the suite:
#   fit_lines_test.sh CTEST BUILD
# Runs the real CTest, through run.sh, on a stand-in suite that has every
# test name of the build in BUILD, one name far longer than any, and
# fillers up to more than a thousand tests, so that the counts take four
# digits; one long-named test fails and one is skipped, so that CTest's
# lists of them are printed too. Every line CTest writes itself must fit,
# a name that fits must show whole, the status columns must line up, and
# CTest's status must come through. A run whose names all fit is left as
# CTest wrote it, without its padding.
set -u
ctest=$1 build=$2
here=$(cd "$(dirname "$0")" && pwd)
width=100
test_name="ctest lines"
# shellcheck source=../support/shell_test.sh
. "$here/../support/shell_test.sh"
suite=$work/suite
mkdir "$suite"
true_command=$(command -v true)

"$ctest" --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p' >"$work/names"
[ -s "$work/names" ] || fail "no test names from $build"
long=Suite.$(printf '%0300d' 0 | tr 0 x)/Case
failing=Failing/ATestWhoseNameIsMuchLongerThanTheLineHasRoomForEvenWithoutItsPadding.Here
skipped=Skipped/ATestWhoseNameIsMuchLongerThanTheLineHasRoomForEvenWithoutItsPadding.Here
{
  cat "$work/names"
  echo "$long"
  i=0
  while [ "$i" -lt 1000 ]; do
    echo "filler/$i"
    i=$((i + 1))
  done
} >"$work/passing"
# Each name as a bracket argument, which takes any character but "]=]".
awk -v run="$true_command" '{ printf "add_test([=[%s]=] \"%s\")\n", $0, run }' "$work/passing" >"$suite/CTestTestfile.cmake"
cat >>"$suite/CTestTestfile.cmake" <<EOT
add_test([=[$failing]=] "$(command -v false)")
add_test([=[$skipped]=] "$(command -v sh)" "-c" "exit 77")
set_tests_properties([=[$skipped]=] PROPERTIES SKIP_RETURN_CODE 77)
EOT

status=0
CTEST=$ctest sh "$here/run.sh" --test-dir "$suite" -j 8 >"$work/out" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "a failing test, and run.sh ended with status 0"

# A leading tab moves to column 9. The lines that name a folder are as long
# as its path and are left out.
over=$(awk -v width="$width" '
  /^(Internal ctest changing into directory|Test project|Output from these tests are in): / { next }
  { n = length($0); if (substr($0, 1, 1) == "\t") n += 7; if (n > width) print n ": " $0 }' "$work/out")
[ -z "$over" ] || fail "lines longer than $width columns:
$over"

results=$(grep -c '^ *[0-9]*/[0-9]* Test *#[0-9]*: ' "$work/out")
expected=$(($(wc -l <"$work/passing") + 2))
[ "$results" -eq "$expected" ] || fail "$results result lines for $expected tests"
grep -q '^ *[0-9]*/1[0-9][0-9][0-9] Test' "$work/out" || fail "the counts do not take four digits"

# The status columns line up: every "Passed" at the same column.
columns=$(awk 'index($0, "   Passed  ") { print index($0, "   Passed  ") }' "$work/out" | sort -u | wc -l)
[ "$columns" -eq 1 ] || fail "the passed tests' status stands in $columns different columns"

# A name that fits is shown whole; one that does not keeps its start and end.
for name in "filler/999" "$(awk 'length($0) <= 40' "$work/names" | head -1)"; do
  grep -F -- ": $name ..." "$work/out" | grep -q "Passed" ||
    fail "\"$name\" is not shown whole"
done
grep -qE ": Suite\.xxxxxxxx*~x*xx/Case \.\.\..*Passed" "$work/out" || fail "the longest name is not shortened to its start and end"
grep -qE "^	 *[0-9]+ - Failing/ATestWhose.*~.*Here \(Failed\)$" "$work/out" || fail "the failed test is not listed"
grep -qE "^	 *[0-9]+ - Skipped/ATestWhose.*~.*Here \(Skipped\)$" "$work/out" || fail "the skipped test is not listed"

# A run whose names fit: CTest's own lines, without the padding to the
# longest name of the suite.
CTEST=$ctest sh "$here/run.sh" --test-dir "$suite" -R '^filler/1.$' >"$work/short" 2>&1 ||
  fail "a run of passing tests ended with status $?"
"$ctest" --test-dir "$suite" -R '^filler/1.$' >"$work/plain" 2>&1
sed 's/[0-9]*\.[0-9][0-9] sec$//' "$work/short" >"$work/short.cut"
sed 's/[0-9]*\.[0-9][0-9] sec$//' "$work/plain" >"$work/plain.cut"
cmp -s "$work/short.cut" "$work/plain.cut" || fail "a run whose names fit is changed:
$(diff "$work/plain.cut" "$work/short.cut")"

if [ "$failures" -gt 0 ]; then
  echo "--- the run:" >&2
  head -40 "$work/out" >&2
  exit 1
fi
echo "ctest lines: $expected tests, every line within $width columns"
