#!/bin/sh
# Builds one locale for the end-to-end sessions into a folder of the build,
# without root: localedef writes a locale into any folder it is given, and
# LOCPATH makes the C library look there. What is missing (the locales
# package gives the charmaps and the locale sources) leaves the locale out
# with a note, and the sessions that need it report themselves skipped; the
# stamp is written only for a locale built, so the next build tries again.
#
#   build_locale.sh FOLDER ru_RU KOI8-R    makes FOLDER/ru_RU.KOI8-R
set -u
folder=$1 source=$2 charmap=$3
name=$source.$charmap
mkdir -p "$folder"
rm -rf "${folder:?}/$name"
# Status 1 is a warning only: the locale is written all the same.
localedef -i "$source" -f "$charmap" "$folder/$name" >"$folder/$name.log" 2>&1
status=$?
if [ "$status" -gt 1 ] || [ ! -f "$folder/$name/LC_CTYPE" ]; then
  rm -rf "${folder:?}/$name"
  echo "note: the locale $name could not be built (localedef status $status, see $folder/$name.log);" \
    "the sessions in it will be skipped. The locales package provides what localedef needs."
  exit 0
fi
touch "$folder/$name.stamp"
