#!/usr/bin/env bash
# fenk where users get it: `make install` into a scratch root (the binary, its
# man page, and the README's bash setup working against the installed
# binary), `make uninstall` leaving no file behind, and the package that
# `make deb` builds, checked with dpkg-deb and unpacked with dpkg -x.
. "$(dirname "$0")/lib.sh"
: "${BUILD:?BUILD must name the build directory}" "${VERSION:?VERSION must be the project version}"
require make cmake cpack dpkg-deb dpkg-shlibdeps file man bash fzf

# make, as a user runs it from the source tree (not as a child of the make
# that runs the tests).
mk() { (cd "$SRC" && env -u MAKEFLAGS -u MAKELEVEL make --no-print-directory BUILD="$BUILD" "$@") >"$T/make.log" 2>&1 ||
  fail "make $*" "$(cat "$T/make.log")"; }

# installed NAME BIN: the binary BIN prints the sh hook, and the list file's
# path with status 2.
installed() {
  "$2" hook sh >"$T/hook"
  if cmp -s "$T/hook" "$SRC/src/hooks/hook.sh"; then ok; else
    fail "$1: hook sh" "differs from src/hooks/hook.sh"
  fi
  local out st
  out=$(HOME=/home/someone "$2" cfg) st=$?
  check_eq "$1: cfg" "/home/someone/.config/fenk/list status 2" "$out status $st"
}

# files DIR: the files and links under DIR, relative to it.
files() { (cd "$1" && find . ! -type d | sort); }

# make install, with PREFIX and DESTDIR.
root=$T/root
mk install DESTDIR="$root" PREFIX=/opt/fenk
check_eq "install: files" "./opt/fenk/bin/fenk
./opt/fenk/share/man/man1/fenk.1.gz" "$(files "$root")"
installed "make install" "$root/opt/fenk/bin/fenk"
check_eq "install: man finds the page" "fenk $VERSION" \
  "$(MANWIDTH=80 man -M "$root/opt/fenk/share/man" fenk 2>&1 | tail -n1 | awk '{print $1, $2}')"

# The README's bash setup line in ~/.bashrc of an interactive bash, whose
# PATH has the installed fenk. The list file has a single entry, which fzf
# picks without asking: dir and d change to it.
setup=$(grep -Fx 'eval "$(fenk hook sh)"' "$SRC/README.md")
check_eq "README: bash setup line" 'eval "$(fenk hook sh)"' "$setup"
mkdir -p "$T/home/.config/fenk" "$T/w/my project"
printf '%s\n' "$setup" >"$T/home/.bashrc"
printf 'proj|%s\n' "$T/w/my project" >"$T/home/.config/fenk/list"
for cmd in dir d; do
  (cd "$T/w" && env -i HOME="$T/home" PATH="$root/opt/fenk/bin:/usr/bin:/bin" TERM=dumb \
    bash -i -c "$cmd >$T/out; pwd >$T/pwd" </dev/null >/dev/null 2>"$T/err")
  check_eq "README setup, $cmd: message" "Switching to $T/w/my project... " "$(head -n1 "$T/out")"
  check_eq "README setup, $cmd: working directory" "$T/w/my project" "$(cat "$T/pwd")"
done

mk uninstall DESTDIR="$root" PREFIX=/opt/fenk
check_eq "uninstall: no file left" "" "$(files "$root")"

# make deb: the package's name, metadata and files.
rm -f "$BUILD/fenk_${VERSION}_amd64.deb"
mk deb
deb=$BUILD/fenk_${VERSION}_amd64.deb
check_eq "deb: Package Version Architecture" "fenk $VERSION amd64" \
  "$(dpkg-deb -f "$deb" Package Version Architecture | cut -d' ' -f2 | paste -sd' ')"
check_eq "deb: Recommends" "fzf" "$(dpkg-deb -f "$deb" Recommends)"
# The binary is static, so the C++ runtime is no dependency; dpkg-shlibdeps
# would add libstdc++ and libc for a dynamic one.
check_eq "deb: Depends" "" "$(dpkg-deb -f "$deb" Depends)"
dpkg -x "$deb" "$T/deb"
check_eq "deb: files" "./usr/bin/fenk
./usr/share/man/man1/fenk.1.gz" "$(files "$T/deb")"
case $(file -b "$T/deb/usr/bin/fenk") in
  *"statically linked"*) ok ;;
  *) fail "deb: static binary" "$(file -b "$T/deb/usr/bin/fenk")" ;;
esac
installed "deb" "$T/deb/usr/bin/fenk"
if zcat "$T/deb/usr/share/man/man1/fenk.1.gz" | cmp -s - "$BUILD/fenk.1"; then ok; else
  fail "deb: man page" "differs from $BUILD/fenk.1"
fi

finish
