#!/bin/sh
# Usage: pkg/copyright.sh LICENSE OUT
# Writes to OUT the Debian package's copyright file, in Debian's machine-readable
# format, from LICENSE (the MIT license, which Debian calls Expat): the
# holder from its "Copyright (c) " line, and its text from the paragraph
# that starts "Permission" on, with each line indented by one space and
# each empty line written as " .".
set -eu
license=$1 out=$2
holder=$(sed -n 's/^Copyright (c) //p' "$license")
if [ -z "$holder" ] || [ "$(printf '%s\n' "$holder" | wc -l)" -ne 1 ]; then
  echo "$license: expected one \"Copyright (c) \" line" >&2
  exit 1
fi
grep -q '^Permission ' "$license" || {
  echo "$license: no paragraph starts with \"Permission\"" >&2
  exit 1
}
{
  cat <<HEAD
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: fenk

Files: *
Copyright: $holder
License: Expat

License: Expat
HEAD
  sed -n '/^Permission /,$p' "$license" | sed 's/^$/./; s/^/ /'
} >"$out.tmp"
mv "$out.tmp" "$out"
