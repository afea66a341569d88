#!/usr/bin/env bash
# The locales that the end-to-end tests run sessions in: ru_RU.KOI8-R and
# ru_RU.CP1251, generated when missing (needs the locales package; the tests
# skip, saying so, when a locale is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=.ci/lib.sh
. .ci/lib.sh

packages=()
[ -f /usr/share/i18n/charmaps/KOI8-R.gz ] || packages+=(locales)
install_packages "${packages[@]}"

for charmap in KOI8-R CP1251; do
  name=ru_RU.$charmap
  normalized=$(echo "ru_RU.$charmap" | tr '[:upper:]' '[:lower:]' | tr -d '-')
  if ! locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | tr -d '-' | grep -qx "$normalized"; then
    localedef -i ru_RU -f "$charmap" "$name"
  fi
done
locale -a | grep -i '^ru_RU' || true
