# The opening of a test written in sh, sourced by it once it has set
# `test_name`: `fail WHAT` says WHAT under the test's name on standard error
# and counts it in $failures; $work is a fresh folder, removed at the exit.
failures=0
fail() {
  echo "${test_name:?}: $*" >&2
  failures=$((failures + 1))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
