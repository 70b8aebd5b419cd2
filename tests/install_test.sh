#!/usr/bin/env bash
# fenk where users get it from source: `make install` on a machine without
# Debian's tools or GoogleTest, from a fresh build folder (the binary, its
# man page, the license and changelog, the completions where each shell finds
# them, and the README's bash setup working against the installed binary);
# `make uninstall` leaving no file and no folder it made; a missing tool
# stopping make with one line, and a missing Ninja giving way to make.
# tests/deb_test.sh checks the package that
# `make deb` builds.
. "$(dirname "$0")/lib.sh"
: "${VERSION:?VERSION must be the project version}"
require make cmake man bash zsh fzf unshare

# path_without NAME TOOL...: a folder, for PATH alone, of links to every
# program of the system's but Debian's package tools (apt-get, dpkg-query,
# ...) and TOOL...; named after NAME.
path_without() {
  local dir=$T/bin-$1 p
  shift
  mkdir -p "$dir"
  for p in /usr/local/bin /usr/bin /usr/sbin; do
    # A name already linked from an earlier folder stays as it is.
    ln -s "$p"/* "$dir/" 2>/dev/null
  done
  for p in apt apt-get apt-cache dpkg dpkg-query "$@"; do rm -f "$dir/$p"; done
  echo "$dir"
}
clean_path=$(path_without clean)

# make ARGS, as a user runs it from the source tree (not as a child of the
# make that runs the tests), with PATH the clean one, its own build folder,
# and GoogleTest's headers and CMake files hidden (a mount namespace with an
# empty folder over each): status, standard output and error in $rc, $T/o
# and $T/e.
hide=(unshare --mount)
[ "$(id -u)" -eq 0 ] || hide=(unshare --map-root-user --mount)
mapfile -t gtest < <(find /usr/include /usr/local/include -maxdepth 1 -name gtest -type d
  find /usr/lib /usr/local/lib -maxdepth 4 -type d -path '*/cmake/GTest' 2>/dev/null)
run_make() {
  local path=$1
  shift
  (cd "$SRC" && HIDE="${gtest[*]}" "${hide[@]}" bash -c 'for d in $HIDE; do mount -t tmpfs none "$d" || exit; done
    exec env -u MAKEFLAGS -u MAKELEVEL -u HIDE PATH="$0" make --no-print-directory "$@"' \
    "$path" BUILD="$T/build" "$@") >"$T/o" 2>"$T/e"
  rc=$?
  return "$rc"
}
mk() { run_make "$clean_path" "$@" || fail "make $*" "$(cat "$T/o" "$T/e")"; }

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

# A folder that was there before, empty, under the prefix: it stays.
root=$T/root
mkdir -p "$root/usr/local/share/man"
# make install, with PREFIX and DESTDIR: twice, as for an upgrade.
mk install DESTDIR="$root" PREFIX=/usr/local
mk install DESTDIR="$root" PREFIX=/usr/local
check_eq "install: GoogleTest not found" "GTest_DIR:PATH=GTest_DIR-NOTFOUND" \
  "$(grep '^GTest_DIR:' "$T/build/CMakeCache.txt")"
check_eq "install: files" "./usr/local/bin/fenk
./usr/local/share/bash-completion/completions/fenk
./usr/local/share/doc/fenk/changelog.gz
./usr/local/share/doc/fenk/copyright
./usr/local/share/doc/fenk/manifest
./usr/local/share/fish/vendor_completions.d/fenk.fish
./usr/local/share/man/man1/fenk.1.gz
./usr/local/share/zsh/site-functions/_fenk" "$(files "$root")"
for f in bash-completion/completions/fenk:fenk.bash zsh/site-functions/_fenk:_fenk \
  fish/vendor_completions.d/fenk.fish:fenk.fish; do
  if cmp -s "$root/usr/local/share/${f%:*}" "$SRC/completions/${f#*:}"; then ok; else
    fail "install: share/${f%:*}" "differs from completions/${f#*:}"
  fi
done
installed "make install" "$root/usr/local/bin/fenk"
check_eq "install: man finds the page" "fenk $VERSION" \
  "$(MANWIDTH=80 man -M "$root/usr/local/share/man" fenk 2>&1 | tail -n1 | awk '{print $1, $2}')"
# zsh finds the completion with its own fpath for /usr/local, moved under
# DESTDIR.
check_eq "zsh: completion for fenk" "_fenk" \
  "$(env -i HOME="$T" PATH=/usr/bin:/bin zsh -f -c 'fpath=("${fpath[@]/#\/usr\/local\//$1/usr/local/}")
    autoload -Uz compinit && compinit -u -D && print -r -- "$_comps[fenk]"' zsh "$root" 2>&1)"

# The README's bash setup line in ~/.bashrc of an interactive bash, whose
# PATH has the installed fenk. The list file has a single entry, which fzf
# picks without asking: dir and d change to it.
setup=$(grep -Fx 'eval "$(fenk hook sh)"' "$SRC/README.md")
check_eq "README: bash setup line" 'eval "$(fenk hook sh)"' "$setup"
mkdir -p "$T/home/.config/fenk" "$T/w/my project"
printf '%s\n' "$setup" >"$T/home/.bashrc"
printf 'proj|%s\n' "$T/w/my project" >"$T/home/.config/fenk/list"
for cmd in dir d; do
  (cd "$T/w" && env -i HOME="$T/home" PATH="$root/usr/local/bin:/usr/bin:/bin" TERM=dumb \
    bash -i -c "$cmd >$T/out; pwd >$T/pwd" </dev/null >/dev/null 2>"$T/err")
  check_eq "README setup, $cmd: message" "Switching to $T/w/my project... " "$(head -n1 "$T/out")"
  check_eq "README setup, $cmd: working directory" "$T/w/my project" "$(cat "$T/pwd")"
done

# A file of another program's in a folder that install made: it stays, with
# its folders. Everything else goes, but DESTDIR and the folder that was
# there before.
touch "$root/usr/local/share/zsh/site-functions/_other"
mk uninstall DESTDIR="$root" PREFIX=/usr/local
check_eq "uninstall: what stays" "./usr
./usr/local
./usr/local/share
./usr/local/share/man
./usr/local/share/zsh
./usr/local/share/zsh/site-functions
./usr/local/share/zsh/site-functions/_other" "$(cd "$root" && find . -mindepth 1 | sort)"

# A tool that the build needs and that is missing, from a fresh build
# folder: make stops with one line that names it.
cases=(
  # left out of PATH     the line names
  "cmake"                "no cmake on PATH"
  "c++ g++ clang++"      "no C++ compiler on PATH"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  rm -rf "$T/build"
  read -ra tools <<<"${cases[i]}"
  run_make "$(path_without "${cases[i]// /-}" "${tools[@]}")" install DESTDIR="$T/none"
  check_eq "no ${cases[i]}: status" 2 "$rc"
  check_eq "no ${cases[i]}: standard output" "" "$(cat "$T/o")"
  if [ "$(wc -l <"$T/e")" -eq 1 ] && grep -q "${cases[i + 1]}" "$T/e"; then ok; else
    fail "no ${cases[i]}: standard error" "$(cat "$T/e")"
  fi
done
if [ -e "$T/none" ]; then fail "a missing tool" "installed something"; else ok; fi

# Without Ninja, the build folder is made for make.
rm -rf "$T/build"
run_make "$(path_without ninja ninja)" "$T/build/CMakeCache.txt"
check_eq "no ninja: status" 0 "$rc"
check_eq "no ninja: generator" "CMAKE_GENERATOR:INTERNAL=Unix Makefiles" \
  "$(grep '^CMAKE_GENERATOR:' "$T/build/CMakeCache.txt" 2>&1)"

finish
