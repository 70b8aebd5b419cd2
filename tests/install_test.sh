#!/usr/bin/env bash
# fenk where users get it from source: `make install` into a scratch root
# (the binary, its man page, the license and changelog, the completions, and
# the README's bash setup working against the installed binary), and
# `make uninstall` leaving no file behind. tests/deb_test.sh checks the
# package that `make deb` builds.
. "$(dirname "$0")/lib.sh"
: "${BUILD:?BUILD must name the build directory}" "${VERSION:?VERSION must be the project version}"
require make cmake man bash fzf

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
./opt/fenk/share/bash-completion/completions/fenk
./opt/fenk/share/doc/fenk/changelog.gz
./opt/fenk/share/doc/fenk/copyright
./opt/fenk/share/fish/vendor_completions.d/fenk.fish
./opt/fenk/share/man/man1/fenk.1.gz
./opt/fenk/share/zsh/vendor-completions/_fenk" "$(files "$root")"
for f in bash-completion/completions/fenk:fenk.bash zsh/vendor-completions/_fenk:_fenk \
  fish/vendor_completions.d/fenk.fish:fenk.fish; do
  if cmp -s "$root/opt/fenk/share/${f%:*}" "$SRC/completions/${f#*:}"; then ok; else
    fail "install: share/${f%:*}" "differs from completions/${f#*:}"
  fi
done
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
# The directory that is fenk's alone goes too.
if [ -e "$root/opt/fenk/share/doc/fenk" ]; then fail "uninstall: share/doc/fenk" "still there"; else ok; fi

finish
