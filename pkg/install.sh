#!/bin/sh
# Usage: ./install.sh [PREFIX]       installs fenk under PREFIX
#        ./install.sh -u [PREFIX]    removes what that placed
# PREFIX is /usr/local unless given; DESTDIR, if set, is put before it for a
# staged install. This folder holds fenk as it lies under a prefix: the
# binary in bin/, the man page, the completions for bash, zsh and fish, and
# in share/doc/fenk/ the license, README and changelog (`make install` fills
# such a folder with CMake's install rules and runs this script on it). Each
# file is copied to the same place under PREFIX.
#
# PREFIX/share/doc/fenk/manifest lists, one a line, each file placed and each
# folder made (with "/" at its end), by every install into that PREFIX, as
# absolute names without DESTDIR. -u removes those files, share/doc/fenk, and
# each of those folders that is then empty: never a folder that was there
# before, nor one that holds something else. Without a manifest it removes
# the files that this folder holds.
set -eu
remove=false
if [ "${1:-}" = -u ]; then
  remove=true
  shift
fi
usage() {
  echo "usage: $0 [-u] [PREFIX]" >&2
  exit 2
}
[ $# -le 1 ] || usage
case ${1:-} in -*) usage ;; esac
# Relative names are taken from where this runs, not from this folder.
prefix=${1:-/usr/local}
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
while [ "${prefix%/}" != "$prefix" ]; do prefix=${prefix%/}; done
root=${DESTDIR:-}
case $root in '' | /*) ;; *) root=$PWD/$root ;; esac
dest=$root$prefix
manifest=$dest/share/doc/fenk/manifest
cd "$(dirname "$0")"

# files: the files this folder holds, as under PREFIX (bin/fenk, ...).
files() {
  for d in bin share; do
    [ ! -d "$d" ] || find "$d" -type f
  done | sort
}

if $remove; then
  if [ -f "$manifest" ]; then
    listed=$(cat "$manifest")
  else
    listed=$(files | while IFS= read -r f; do printf '%s\n' "$prefix/$f"; done)
  fi
  rm -f "$manifest"
  printf '%s\n' "$listed" | grep -v '/$' | while IFS= read -r f; do
    [ -z "$f" ] || rm -f "$root$f"
  done
  rmdir "$dest/share/doc/fenk" 2>/dev/null || true
  # Each folder after those inside it.
  printf '%s\n' "$listed" | grep '/$' | sort -r | while IFS= read -r d; do
    rmdir "$root$d" 2>/dev/null || true
  done
  exit 0
fi

# The folders that the files need and that are not there yet (but not
# DESTDIR, nor one above it), before any is made.
made=$(files | while IFS= read -r f; do
  d=$dest/${f%/*}
  while [ -n "$d" ] && [ ! -e "$d" ] && [ ! -L "$d" ]; do
    case $d in "$root"/*) printf '%s\n' "${d#"$root"}/" ;; esac
    d=${d%/*}
  done
done | sort -u)

files | while IFS= read -r f; do
  mkdir -p "$dest/${f%/*}"
  case $f in
    bin/*) mode=755 ;;
    *) mode=644 ;;
  esac
  # Beside the old file first: a running fenk keeps its binary.
  cp "$f" "$dest/$f.new"
  chmod "$mode" "$dest/$f.new"
  mv -f "$dest/$f.new" "$dest/$f"
  echo "$dest/$f"
done

# The manifest: what this install placed and made, and what the ones before
# it did.
{
  [ ! -f "$manifest" ] || cat "$manifest"
  files | while IFS= read -r f; do printf '%s\n' "$prefix/$f"; done
  [ -z "$made" ] || printf '%s\n' "$made"
} | sort -u >"$manifest.new"
chmod 644 "$manifest.new"
mv -f "$manifest.new" "$manifest"
