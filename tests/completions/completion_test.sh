#!/bin/sh
# The shells' completions of zim, as the shells run them: each script made by
# the program (zim completions SHELL), loaded into the shell, asked to
# complete partial command lines, and its candidates compared with those
# expected. bash through its completion function with COMP_WORDS set as
# bash sets them; zsh through the function's body with compadd standing in
# for the completion system's; fish through `complete -C`. A shell that is
# not installed is skipped, saying so (status 77 when none is).
#
#   completion_test.sh ZIM
set -u
zim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
ran=0

# check SHELL LINE EXPECTED GOT: one case's candidates, one per line.
check() {
  if [ "$3" = "$4" ]; then
    echo "ok   $1: '$2'"
  else
    echo "FAIL $1: '$2'"
    echo "  expected: $(echo "$3" | tr '\n' ' ')"
    echo "  got:      $(echo "$4" | tr '\n' ' ')"
    failures=$((failures + 1))
  fi
}

# The cases: the line typed (the last word is the one being completed, "" for
# a new one) and the candidates, in the order bash's compgen gives them.
cases() {
  cat <<'EOF'
zim so|solve
zim c|calc compare calibrate
zim |calc compare solve table plot calibrate help
zim -|--help --version --json --csv --lang
zim solve n|nand nor ne555
zim calc a|astable
zim calc astable 1k 10k 100n --d|--diode
zim help c|calc compare calibrate circuits
zim solve ne555 --r-s|--r-series
zim solve ne555 --r-series E1|E12 E192
zim solve ne555 --freq |
zim --lang ru s|solve
zim --json calc |nand nor inverter ne555 multivibrator astable
zim table |nand nor inverter ne555 multivibrator
zim calc nand |
zim calc nand 1k 1u --t|--tol
zim table nand --c 1u --|--c --r-series --r-range --tol --k --json --csv --lang --help --
zim help v|values
zim solve astable --diode --duty |
zim --lang |ru en
zim calc -- --|
EOF
}

if command -v bash >/dev/null 2>&1; then
  ran=$((ran + 1))
  "$zim" completions bash >"$work/zim.bash" || { echo "FAIL zim completions bash"; exit 1; }
  cases | while IFS='|' read -r line expected; do
    # bash splits the line at blanks (and at "=", as its word breaks do).
    got=$(bash --norc --noprofile -c '
      . "$1"
      read -ra COMP_WORDS <<<"$2"
      [[ $2 == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      _zim
      printf "%s\n" "${COMPREPLY[@]}"' _ "$work/zim.bash" "$line" | sed '/^$/d')
    check bash "$line" "$(echo $expected | tr ' ' '\n')" "$got"
  done >"$work/bash.out"
  cat "$work/bash.out"
  # --lang=r: bash gives "--lang", "=", "r".
  got=$(bash --norc --noprofile -c '. "$1"; COMP_WORDS=(zim --lang = r); COMP_CWORD=3; _zim; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$work/zim.bash")
  check bash "zim --lang=r" "ru" "$got" >>"$work/bash.out"
  tail -n 1 "$work/bash.out"
  grep -q '^FAIL' "$work/bash.out" && failures=$((failures + 1))
else
  echo "skipped: bash is not installed"
fi

if command -v zsh >/dev/null 2>&1; then
  ran=$((ran + 1))
  "$zim" completions zsh >"$work/_zim" || { echo "FAIL zim completions zsh"; exit 1; }
  zsh -n "$work/_zim" || { echo "FAIL zsh does not read _zim"; failures=$((failures + 1)); }
  # Found by the completion system on the function path, for zim.
  found=$(zsh -f -c 'fpath=("$1" $fpath); autoload -Uz compinit; compinit -u -d "$1/dump"; print -r -- $_comps[zim]' \
    _ "$work")
  check zsh "compinit finds the function for zim" "_zim" "$found"
  [ "$found" = "_zim" ] || failures=$((failures + 1))
  cases | while IFS='|' read -r line expected; do
    # The body of the completion function, with compadd offering the
    # candidates that start as the word being completed does.
    got=$(zsh -f -c '
      compadd() { [[ $1 == -- ]] && shift; local w; for w in "$@"; do [[ $w == ${words[CURRENT]##*=}* ]] && print -r -- $w; done }
      compset() { : }
      words=(${=2})
      [[ $2 == *" " ]] && words+=("")
      CURRENT=${#words}
      . "$1"' _ "$work/_zim" "$line" | sed '/^$/d')
    check zsh "$line" "$(echo $expected | tr ' ' '\n')" "$got"
  done >"$work/zsh.out"
  cat "$work/zsh.out"
  grep -q '^FAIL' "$work/zsh.out" && failures=$((failures + 1))
else
  echo "skipped: zsh is not installed"
fi

if command -v fish >/dev/null 2>&1; then
  ran=$((ran + 1))
  "$zim" completions fish >"$work/zim.fish" || { echo "FAIL zim completions fish"; exit 1; }
  cases | while IFS='|' read -r line expected; do
    # fish sorts what it offers, and shows a command's summary beside it.
    got=$(fish --no-config -c 'source $argv[1]; complete -C"$argv[2]"' "$work/zim.fish" "$line" | cut -f 1 | sort)
    check fish "$line" "$(echo $expected | tr ' ' '\n' | sed '/^$/d' | sort)" "$got"
  done >"$work/fish.out"
  cat "$work/fish.out"
  got=$(fish --no-config -c 'source $argv[1]; complete -C"zim --lang=r"' "$work/zim.fish")
  check fish "zim --lang=r" "--lang=ru" "$got" | tee -a "$work/fish.out"
  grep -q '^FAIL' "$work/fish.out" && failures=$((failures + 1))
else
  echo "skipped: fish is not installed"
fi

if [ "$ran" -eq 0 ]; then
  echo "skipped: none of bash, zsh and fish is installed"
  exit 77
fi
[ "$failures" -eq 0 ]
