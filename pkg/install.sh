#!/bin/sh
# Usage: ./install.sh [PREFIX]       installs fenk under PREFIX
#        ./install.sh -u [PREFIX]    removes what that placed
# PREFIX is /usr/local unless given; DESTDIR, if set, is put before it for a
# staged install. This folder holds fenk as it lies under a prefix: the
# binary in bin/, the man page, the completions for bash, zsh and fish, and
# in share/doc/fenk/ the license, README and changelog. Each file is copied
# to the same place under PREFIX; removing it leaves the folders that others
# share, and removes share/doc/fenk once it is empty.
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
dest=${DESTDIR:-}${1:-/usr/local}
case $dest in
  /*) ;;
  *) dest=$PWD/$dest ;; # from where it was run, not from this folder
esac
cd "$(dirname "$0")"

find bin share -type f | sort | while IFS= read -r f; do
  if $remove; then
    rm -f "$dest/$f"
  else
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
  fi
done
if $remove; then
  rmdir "$dest/share/doc/fenk" 2>/dev/null || true
fi
