#!/usr/bin/env bash
# Usage: bench/run.sh [FENK]   (default: build/fenk)
# Times fenk against the smallest programs that do the same amount of work:
#   start-up        `fenk cfg` and `fenk hook` against an empty static C program
#   list            a million-entry list on standard input against `cut -d| -f1`
#   directory       a 100,000-subdirectory browse against `find -maxdepth 1 -type d`
# The finder is a stand-in that swallows its input, so only fenk is timed.
# Needs hyperfine and gcc. Not part of the test suite.
set -euo pipefail
fenk=$(realpath "${1:-build/fenk}")
w=$(mktemp -d /tmp/fenk-bench.XXXXXX)
trap 'rm -rf "$w"' EXIT

mkdir -p "$w/bin" "$w/big"
printf '#!/bin/sh\nexec cat >/dev/null\n' >"$w/bin/fzf"
chmod 755 "$w/bin/fzf"
printf 'int main(void) { return 0; }\n' >"$w/empty.c"
gcc -O2 -static "$w/empty.c" -o "$w/empty"
awk 'BEGIN { for (i = 0; i < 1000000; i++)
  printf "entry-%07d-%x|/home/user/projects/group%d/project-%d\n", i, (i * 2654435761) % 4294967296, i % 100, i }' >"$w/list"
(cd "$w/big" && seq -f 'dir%06g' 1 100000 | xargs mkdir)

export PATH="$w/bin:$PATH"
hyperfine -N -i -w 20 -r 200 "$w/empty" "$fenk cfg" "$fenk hook"
hyperfine -w 2 -r 10 "cut -d'|' -f1 $w/list >/dev/null" "$fenk <$w/list"
hyperfine -w 2 -r 10 "find $w/big -mindepth 1 -maxdepth 1 -type d >/dev/null" "$fenk $w/big"
