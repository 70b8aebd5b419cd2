#!/usr/bin/env bash
# Usage: tests/under_qemu.sh SCRIPT [ARG...]
# Runs the black-box test SCRIPT (cli_test.sh or faults_test.sh, beside this
# file), with its ARGs (-k NAME runs one case), against the arm64 binary of the release that `make dist` built (the
# one in BUILD/dist's arm64 archive), run by qemu-aarch64-static as the
# kernel would run it through binfmt_misc: FENK names a small host program
# (tests/qemu_fenk.cpp, QEMU_FENK) that execs qemu under the name "fenk", so
# that the process is still called fenk, with the arguments and the
# environment as given, and nothing in between (no shell) to change its
# signals or descriptors. FENK_UNDER_QEMU tells SCRIPT which of its checks
# cannot hold under an emulator.
. "$(dirname "$0")/lib.sh"
: "${BUILD:?BUILD must name the build directory}" "${VERSION:?VERSION must be the project version}"
require qemu-aarch64-static tar file
QEMU_FENK=${QEMU_FENK:-$BUILD/tests/qemu_fenk}
script=${1:?usage: tests/under_qemu.sh SCRIPT}

archive=$BUILD/dist/fenk-$VERSION-aarch64-linux.tar.gz
if [ ! -e "$archive" ]; then
  echo "FAIL: no $archive: make dist (tests/dist_test.sh) builds it" >&2
  exit 1
fi
# In $T, which an unprivileged user can reach (cli_test.sh runs fenk as one),
# as the wrapper finds them: fenk.aarch64 and qemu/fenk beside it.
tar -xzf "$archive" -C "$T" --strip-components=2 --transform='s,fenk$,fenk.aarch64,' \
  "fenk-$VERSION-aarch64-linux/bin/fenk"
mkdir -m 755 "$T/qemu"
ln -s "$(command -v qemu-aarch64-static)" "$T/qemu/fenk"
cp "$QEMU_FENK" "$T/fenk"
case $(file -b "$T/fenk.aarch64") in
  *"ARM aarch64"*"static-pie linked"*) ok ;;
  *) fail "the arm64 binary" "$(file -b "$T/fenk.aarch64")" ;;
esac
check_eq "the wrapper runs the arm64 binary" "$T/h/.config/fenk/list status 2" \
  "$(HOME=$T/h "$T/fenk" cfg) status $?"
[ "$failed" -eq 0 ] || finish

FENK=$T/fenk FENK_UNDER_QEMU=1 bash "$(dirname "$0")/$script" "${@:2}"
exit
