#!/usr/bin/env bash
# The release is reproducible: `make dist` run again, later, from a copy of
# the source tree in another folder, into another build folder, with another
# umask and time zone, gives the same bytes as the one in BUILD/dist
# (tests/dist_test.sh builds that, and checks it): the same SHA256SUMS. The
# second build compiles the binaries and the man page anew, for both
# architectures, but not the unit tests.
. "$(dirname "$0")/lib.sh"
: "${BUILD:?BUILD must name the build directory}"
require make cmake git sha256sum
first=$BUILD/dist
if [ ! -e "$first/SHA256SUMS" ]; then
  echo "FAIL: no $first/SHA256SUMS: make dist (tests/dist_test.sh) builds it" >&2
  exit 1
fi

# The files git knows of or would take, as a fresh clone of the work tree
# with its changes would have them, under a longer path than the original.
src=$T/another/checkout/of/fenk
mkdir -p "$src"
(cd "$SRC" && git ls-files -z --cached --others --exclude-standard |
  tar --null --files-from=- --ignore-failed-read -cf -) 2>/dev/null | tar -xf - -C "$src"
build=$T/elsewhere/release-build
(cd "$src" && umask 002 && TZ=Pacific/Kiritimati env -u MAKEFLAGS -u MAKELEVEL \
  make --no-print-directory BUILD="$build" dist) >"$T/make.log" 2>&1 ||
  { fail "make dist, again" "$(cat "$T/make.log")"; finish; }

# Built later: its binaries are newer than the first build's.
for b in fenk arm64/fenk; do
  if [ "$build/$b" -nt "$BUILD/$b" ]; then ok; else
    fail "second build of $b" "not newer than $BUILD/$b"
  fi
done
if cmp -s "$first/SHA256SUMS" "$build/dist/SHA256SUMS"; then ok; else
  fail "SHA256SUMS" "differ:"$'\n'"$(diff "$first/SHA256SUMS" "$build/dist/SHA256SUMS")"
fi
finish
