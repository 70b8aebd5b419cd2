#!/usr/bin/env bash
# Usage: pkg/dist.sh OUT BUILD...
# Packs the release that each BUILD folder holds (one per architecture, built
# by `make dist`: the binary, the man page, the changelog and copyright file,
# and dist.facts from pkg/release.cmake) into OUT, which it empties first:
#   fenk-VERSION-ARCH-linux.tar.gz   the folder fenk-VERSION-ARCH-linux/, laid
#                                    out as under a prefix, with install.sh
#   fenk_VERSION_DEBARCH.deb         CPack's Debian package (as make deb)
#   fenk-VERSION-1.ARCH.rpm          rpmbuild's, from pkg/fenk.rpm.in
# and SHA256SUMS over them all. Each artifact is the same, byte for byte,
# wherever and whenever it is built from the same sources: every time stamp
# in it is midnight UTC of the newest entry's date in CHANGELOG.md
# (SOURCE_DATE_EPOCH, as pkg/release.cmake reckons it), names are sorted, owners root and modes fixed, and
# gzip writes no name or time.
set -euo pipefail
pkg=$(cd "$(dirname "$0")" && pwd)
src=${pkg%/*}
out=$1
shift
export LC_ALL=C TZ=UTC
umask 022

rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)
sums=()
for b in "$@"; do
  b=$(cd "$b" && pwd)
  version='' epoch='' arch='' deb_arch='' maintainer='' strip=''
  # shellcheck source=/dev/null
  . "$b/dist.facts"
  if [ -z "$deb_arch" ]; then
    echo "$b: a release is made for x86_64 and aarch64 only, not for $arch" >&2
    exit 1
  fi
  export SOURCE_DATE_EPOCH=$epoch
  name=fenk-$version-$arch-linux
  stage=$b/dist-stage
  rm -rf "$stage"
  mkdir -p "$stage"

  # The archive's folder. The binary stripped as CPack strips the Debian
  # package's (pkg/prepack.cmake), so that all three hold the same one.
  d=$stage/$name
  install -D -m 0755 "$b/fenk" "$d/bin/fenk"
  "$strip" "$d/bin/fenk"
  "$strip" --remove-section=.comment --remove-section=.note "$d/bin/fenk"
  install -D -m 0644 "$b/fenk.1.gz" "$d/share/man/man1/fenk.1.gz"
  install -D -m 0644 "$src/completions/fenk.bash" "$d/share/bash-completion/completions/fenk"
  # zsh's own folder for completions under a prefix, on its default fpath in
  # every distribution (Debian's zsh reads it under /usr/local too).
  install -D -m 0644 "$src/completions/_fenk" "$d/share/zsh/site-functions/_fenk"
  install -D -m 0644 "$src/completions/fenk.fish" "$d/share/fish/vendor_completions.d/fenk.fish"
  install -D -m 0644 -t "$d/share/doc/fenk" "$src/LICENSE" "$src/README.md" "$src/CHANGELOG.md"
  install -m 0755 "$pkg/install.sh" "$d/install.sh"
  tar -C "$stage" --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --mode=u=rwX,go=rX "$name" | gzip -9n >"$out/$name.tar.gz"

  # The Debian package.
  cpack --config "$b/CPackConfig.cmake" -B "$stage/deb" >"$stage/cpack.log" ||
    { cat "$stage/cpack.log" >&2; exit 1; }
  cp "$stage/deb/fenk_${version}_$deb_arch.deb" "$out/"

  # The RPM package, built from the archive.
  mkdir "$stage/rpm"
  cp "$pkg/fenk.rpm.in" "$stage/rpm/fenk.rpm.in"
  sh "$pkg/changelog.sh" --rpm "$src/CHANGELOG.md" "$maintainer" "$stage/rpm/changelog"
  cat "$stage/rpm/changelog" >>"$stage/rpm/fenk.rpm.in"
  rpmbuild -bb --quiet --target "$arch" \
    --define "_topdir $stage/rpm" --define "_sourcedir $out" --define "_rpmdir $stage/rpm" \
    --define "_rpmfilename %{NAME}-%{VERSION}-%{RELEASE}.%{ARCH}.rpm" \
    --define "fenk_version $version" --define "fenk_archive $name" \
    --define "fenk_maintainer $maintainer" --define "fenk_pkg $pkg" \
    "$stage/rpm/fenk.rpm.in" >"$stage/rpm.log" 2>&1 || { cat "$stage/rpm.log" >&2; exit 1; }
  cp "$stage/rpm/fenk-$version-1.$arch.rpm" "$out/"

  sums+=("$name.tar.gz" "fenk_${version}_$deb_arch.deb" "fenk-$version-1.$arch.rpm")
done
(cd "$out" && sha256sum "${sums[@]}" >SHA256SUMS)
