# shellcheck shell=bash
# Shared by the CI scripts: installs the Debian packages a script has found
# missing (none: nothing is done, and no package list is fetched).
install_packages() {
  if [ "$#" -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q "$@"
  fi
}
