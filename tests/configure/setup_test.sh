#!/bin/sh
# The set-up that `make run` and `make test` do, with apt-get, sudo, npm and
# id replaced by stand-ins that log their calls, on a PATH with nothing else
# of the machine's:
#   setup_test.sh SOURCE
# Only what is missing is installed, each Debian package named before it
# is, through sudo when not root; a machine that has it all runs nothing;
# ZIM_NO_INSTALL=1 only reports; a package that does not give what was
# missing, or no way to become root, fails. And the README's prerequisites
# name every package that the two commands install.
set -u
source=$1
setup=$source/tools/setup.sh
test_name=setup
# shellcheck source=../support/shell_test.sh
. "$source/tests/support/shell_test.sh"
bin=$work/bin
mkdir "$bin"
for tool in sh dirname env; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done
# The stand-ins. apt-get "installs" a package by leaving its name in
# $work/installed, unless the package is called broken; npm leaves the
# package's folder under node_modules.
cat >"$bin/apt-get" <<EOT
#!/bin/sh
echo "apt-get \$* (DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-})" >>"$work/log"
[ "\$1" = install ] || exit 0
for package; do :; done
[ "\$package" = broken ] && exit 100
/bin/mkdir -p "$work/installed" && : >"$work/installed/\$package"
EOT
cat >"$bin/sudo" <<EOT
#!/bin/sh
echo "sudo" >>"$work/log"
exec "\$@"
EOT
cat >"$bin/npm" <<EOT
#!/bin/sh
echo "npm \$*" >>"$work/log"
/bin/mkdir -p "\$3/node_modules/\$6" && : >"\$3/node_modules/\$6/index.js"
EOT
cat >"$bin/id" <<EOT
#!/bin/sh
echo "\${FAKE_UID:-0}"
EOT
: >"$bin/zim-test-tool"
chmod +x "$bin"/*

list=$work/packages.txt
cat >"$list" <<EOT
# groups    how to tell                          installed by
one         command zim-test-tool                never-needed
one         file $work/installed/pkg-a           pkg-a
one,two     file $work/installed/pkg-c*          pkg-b pkg-c
two         file $work/installed/pkg-a           pkg-a
other       file $work/installed/pkg-d           pkg-d
one         npm web/axe/node_modules/fake/index.js  fake
broken      file $work/installed/never           broken
EOT

# run NAME STATUS [ENV...] -- ARGS...: tools/setup.sh with the stand-ins,
# its output in $work/out and the calls it made in $work/log.
run() {
  name=$1 expected=$2
  shift 2
  environment=
  while [ "$1" != -- ]; do
    environment="$environment $1"
    shift
  done
  shift
  : >"$work/log"
  status=0
  # shellcheck disable=SC2086
  env -i PATH="$bin" $environment sh "$setup" --build "$work/build" "$@" >"$work/out" 2>&1 || status=$?
  [ "$status" -eq "$expected" ] || fail "$name: status $status, expected $expected: $(cat "$work/out")"
}
holds() {  # FILE TEXT: FILE has a line holding TEXT
  grep -qF -- "$2" "$1" || fail "$name: no \"$2\" in $(basename "$1"): $(cat "$1")"
}
lacks() {
  ! grep -qF -- "$2" "$1" || fail "$name: \"$2\" in $(basename "$1"): $(cat "$1")"
}

# The real list, with tmux (and all else) hidden: reported, nothing run.
run "report only" 0 ZIM_NO_INSTALL=1 -- build unit test
holds "$work/out" "missing: command tmux (Debian: tmux)"
holds "$work/out" "missing: command cmake (Debian: cmake)"
holds "$work/out" "nothing installed"
[ ! -s "$work/log" ] || fail "$name: ran $(cat "$work/log")"

# As root: one update, then each package named and installed once; the
# group not asked for and the tool that is there left alone; npm into the
# build folder.
run "as root" 0 -- --list "$list" one two
expected_log="apt-get update -q (DEBIAN_FRONTEND=noninteractive)
apt-get install -y -q pkg-a (DEBIAN_FRONTEND=noninteractive)
apt-get install -y -q pkg-b (DEBIAN_FRONTEND=noninteractive)
apt-get install -y -q pkg-c (DEBIAN_FRONTEND=noninteractive)
npm install --prefix $work/build/web/axe --no-audit --no-fund fake"
[ "$(cat "$work/log")" = "$expected_log" ] || fail "$name: the calls were
$(cat "$work/log")
expected
$expected_log"
for package in pkg-a pkg-b pkg-c; do
  grep -n "installing $package\$" "$work/out" >/dev/null || fail "$name: $package not named: $(cat "$work/out")"
done
[ "$(sed -n '/installing pkg-b$/=' "$work/out")" -lt "$(sed -n '/installing pkg-c$/=' "$work/out")" ] ||
  fail "$name: packages not named in order: $(cat "$work/out")"
lacks "$work/out" "never-needed"
lacks "$work/out" "pkg-d"

# Now all is there: nothing is run, nothing said.
run "all there" 0 -- --list "$list" one two
[ ! -s "$work/log" ] || fail "$name: ran $(cat "$work/log")"
[ ! -s "$work/out" ] || fail "$name: said $(cat "$work/out")"

# Not root: through sudo; without sudo, a clear refusal.
rm -rf "$work/installed" "$work/build"
run "through sudo" 0 FAKE_UID=1000 -- --list "$list" one
calls=$(grep -c '^apt-get' "$work/log")
if [ "$calls" -ne 4 ] || [ "$(grep -c '^sudo$' "$work/log")" -ne "$calls" ] || ! tail -1 "$work/log" | grep -q '^npm '; then
  fail "$name: not apt-get through sudo and npm as the user: $(cat "$work/log")"
fi
rm -rf "$work/installed" "$bin/sudo"
run "no sudo" 1 FAKE_UID=1000 -- --list "$list" one
holds "$work/out" "not root, and no sudo"
[ ! -s "$work/log" ] || fail "$name: ran $(cat "$work/log")"

# A package that apt-get cannot install, and bad calls.
run "install fails" 1 -- --list "$list" broken
holds "$work/out" "apt-get could not install broken"
run "unknown group" 2 -- --list "$list" one nonesuch
holds "$work/out" "no group \"nonesuch\""
run "no group" 2 -- --list "$list"

# The README's prerequisites name every package of the two commands.
section=$(sed -n '/^## Prerequisites/,/^## /p' "$source/README.md")
while read -r groups _ _ installers; do
  case $groups in '' | '#'*) continue ;; esac
  case ",$groups," in *,build,* | *,unit,* | *,test,*) ;; *) continue ;; esac
  for package in $installers; do
    echo "$section" | grep -qF -- "$package" || fail "README.md's Prerequisites do not name $package"
  done
done <"$source/tools/packages.txt"

[ "$failures" -eq 0 ] || exit 1
echo "setup: every case as expected"
