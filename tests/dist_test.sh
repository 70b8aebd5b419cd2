#!/usr/bin/env bash
# The release that `make dist` builds into BUILD/dist, for amd64 and arm64:
# the seven files and their checksums; in each archive and package the same
# files, at its distribution's paths, with the same binary, which answers
# `fenk hook sh` with the hook (the arm64 one under qemu); lintian and
# rpmlint, which find nothing but the overrides, each with its reason; and
# the archive's install.sh, installing fenk under a throw-away prefix and
# removing it again. tests/dist_reproducible_test.sh builds it all again
# elsewhere, and tests/under_qemu.sh runs the black-box tests against the
# arm64 binary.
. "$(dirname "$0")/lib.sh"
: "${BUILD:?BUILD must name the build directory}" "${VERSION:?VERSION must be the project version}"
require make cmake cpack rpmbuild rpm rpm2archive rpmlint lintian dpkg-deb file man \
  aarch64-linux-gnu-g++ qemu-aarch64-static sha256sum
export LC_ALL=C TZ=UTC

# make, as a user runs it from the source tree (not as a child of the make
# that runs the tests).
if ! (cd "$SRC" && env -u MAKEFLAGS -u MAKELEVEL make --no-print-directory BUILD="$BUILD" dist) >"$T/make.log" 2>&1; then
  fail "make dist" "$(cat "$T/make.log")"
  finish
fi
D=$BUILD/dist
date=$(sed -n "s/^## $VERSION - //p" "$SRC/CHANGELOG.md")
epoch=$(date -u -d "$date" +%s)

# Each architecture: as the kernel names it, as Debian does, how to run its
# binary here, and what `file` calls it.
ARCHS=("x86_64 amd64 - x86-64" "aarch64 arm64 qemu-aarch64-static ARM aarch64")

check_eq "the files" "$(for a in "${ARCHS[@]}"; do
  read -r arch deb _ <<<"$a"
  printf '%s\n' "fenk-$VERSION-$arch-linux.tar.gz" "fenk_${VERSION}_$deb.deb" "fenk-$VERSION-1.$arch.rpm"
done | sed '$a SHA256SUMS' | sort)" "$(ls "$D" | sort)"
check_eq "SHA256SUMS: one line a file" 6 "$(wc -l <"$D/SHA256SUMS")"
# The README's check passes in the folder of the release, and fails in one
# that holds a copy of one file with a byte more.
check=$(grep -Fx 'sha256sum --check --ignore-missing SHA256SUMS' "$SRC/README.md")
check_eq "README: the checksum check" 'sha256sum --check --ignore-missing SHA256SUMS' "$check"
if (cd "$D" && eval "$check") >"$T/sums" 2>&1; then ok; else fail "SHA256SUMS" "$(cat "$T/sums")"; fi
mkdir "$T/changed"
cp "$D/SHA256SUMS" "$D/fenk_${VERSION}_arm64.deb" "$T/changed/"
printf x >>"$T/changed/fenk_${VERSION}_arm64.deb"
if (cd "$T/changed" && eval "$check") >/dev/null 2>&1; then
  fail "SHA256SUMS" "the check passes a changed package"
else ok; fi
# The files that the README names are this version's.
grep -o 'fenk[-_][0-9][^ `/]*\.\(deb\|rpm\|tar\.gz\)' "$SRC/README.md" | sort -u >"$T/named"
check_eq "README: the files it names" "" "$(cd "$D" && while read -r f; do [ -e "$f" ] || echo "$f"; done <"$T/named")"
check_eq "README: names files" 3 "$(grep -c . "$T/named")"

# Every file, where the archive (under its folder), the Debian package and
# the RPM package hold it ("-": not there), and the file it must equal byte
# for byte: in the source tree (src:), in the build (build:), or the same in
# all three (=). Debian has its own forms of the license and changelog.
FILES=(
  "bin/fenk usr/bin/fenk usr/bin/fenk ="
  "share/man/man1/fenk.1.gz usr/share/man/man1/fenk.1.gz usr/share/man/man1/fenk.1.gz build:fenk.1.gz"
  "share/bash-completion/completions/fenk usr/share/bash-completion/completions/fenk
     usr/share/bash-completion/completions/fenk src:completions/fenk.bash"
  "share/zsh/site-functions/_fenk usr/share/zsh/vendor-completions/_fenk
     usr/share/zsh/site-functions/_fenk src:completions/_fenk"
  "share/fish/vendor_completions.d/fenk.fish usr/share/fish/vendor_completions.d/fenk.fish
     usr/share/fish/vendor_completions.d/fenk.fish src:completions/fenk.fish"
  "share/doc/fenk/LICENSE - usr/share/licenses/fenk/LICENSE src:LICENSE"
  "share/doc/fenk/README.md - usr/share/doc/fenk/README.md src:README.md"
  "share/doc/fenk/CHANGELOG.md - usr/share/doc/fenk/CHANGELOG.md src:CHANGELOG.md"
  "- usr/share/doc/fenk/copyright - build:copyright"
  "- usr/share/doc/fenk/changelog.gz - build:changelog.gz"
  "- usr/share/lintian/overrides/fenk - src:pkg/lintian-overrides"
  "install.sh - - src:pkg/install.sh"
)
# column N: the paths of column N of FILES that are there, sorted.
column() {
  local row f
  for row in "${FILES[@]}"; do
    read -r -a f <<<"${row//$'\n'/ }"
    [ "${f[$1]}" = - ] || printf '%s\n' "${f[$1]}"
  done | sort
}

# same NAME FILE WANT: FILE holds the bytes of WANT.
same() {
  if cmp -s "$2" "$3"; then ok; else fail "$1" "differs from $3"; fi
}

# bad ROOT OWNER TIME: the entries of a listing ("mode owner time path")
# not under ROOT or not as they must be: root's, at TIME, and with mode
# 0755 for folders and what runs, else 0644.
bad() {
  awk -v root="$1" -v owner="$2" -v time="$3" '{
    want = $1 ~ /^d/ ? "drwxr-xr-x" : $4 ~ /(bin\/fenk|install\.sh)$/ ? "-rwxr-xr-x" : "-rw-r--r--"
    if (index($4, root) != 1 || $1 != want || $2 != owner || $3 != time) print }'
}

for a in "${ARCHS[@]}"; do
  read -r arch deb run kind <<<"$a"
  name=fenk-$VERSION-$arch-linux
  tgz=$D/$name.tar.gz debf=$D/fenk_${VERSION}_$deb.deb rpmf=$D/fenk-$VERSION-1.$arch.rpm
  x=$T/$arch
  mkdir -p "$x/tar" "$x/deb" "$x/rpm"

  # What each lists, as its own tool shows it: its regular files (the RPM
  # package also lists the two folders it owns), and for every entry the
  # mode, owner and time: root's, fixed modes, and the changelog's date.
  tar -tvzf "$tgz" >"$x/tar.list"
  dpkg -c "$debf" >"$x/deb.list"
  rpm -qp --qf '[%{FILEMODES:perms} %{FILEUSERNAME}/%{FILEGROUPNAME} %{FILEMTIMES} %{FILENAMES}\n]' \
    "$rpmf" >"$x/rpm.list"
  check_eq "$arch: the archive's files" "$(column 0 | sed "s,^,$name/,")" \
    "$(awk '/^-/ {print $6}' "$x/tar.list" | sort)"
  check_eq "$arch: dpkg -c" "$(column 1 | sed 's,^,./,')" "$(awk '/^-/ {print $6}' "$x/deb.list" | sort)"
  check_eq "$arch: rpm -qlp" "$({ column 2 | sed 's,^,/,'; echo /usr/share/doc/fenk; echo /usr/share/licenses/fenk; } | sort)" \
    "$(rpm -qlp "$rpmf" | sort)"
  when=$(date -u -d "@$epoch" +%FT%H:%M)
  check_eq "$arch: archive: modes, owners and time" "" \
    "$(awk '{print $1, $2, $4 "T" $5, $6}' "$x/tar.list" | bad "$name/" 0/0 "$when")"
  check_eq "$arch: Debian package: modes, owners and time" "" \
    "$(awk '{print $1, $2, $4 "T" $5, $6}' "$x/deb.list" | bad ./ root/root "$when")"
  check_eq "$arch: RPM package: modes, owners and time" "" "$(bad /usr/ root/root "$epoch" <"$x/rpm.list")"

  # Their contents.
  tar -xzf "$tgz" -C "$x/tar"
  dpkg -x "$debf" "$x/deb"
  rpm2archive - <"$rpmf" | tar -xzf - -C "$x/rpm"
  for row in "${FILES[@]}"; do
    read -r -a f <<<"${row//$'\n'/ }"
    want=${f[3]}
    case $want in
      src:*) want=$SRC/${want#src:} ;;
      build:*) want=$BUILD/${want#build:} ;;
      =) want=$x/tar/$name/${f[0]} ;;
    esac
    [ "${f[0]}" = - ] || same "$arch: archive: ${f[0]}" "$x/tar/$name/${f[0]}" "$want"
    [ "${f[1]}" = - ] || same "$arch: Debian package: ${f[1]}" "$x/deb/${f[1]}" "$want"
    [ "${f[2]}" = - ] || same "$arch: RPM package: ${f[2]}" "$x/rpm/${f[2]}" "$want"
  done

  # The binary: static and position-independent, for its architecture, and
  # answering with the hook.
  case $(file -b "$x/tar/$name/bin/fenk") in
    *"pie executable, $kind,"*"static-pie linked"*", stripped") ok ;;
    *) fail "$arch: the binary" "$(file -b "$x/tar/$name/bin/fenk")" ;;
  esac
  for bin in "$x/tar/$name/bin/fenk" "$x/deb/usr/bin/fenk" "$x/rpm/usr/bin/fenk"; do
    if [ "$run" = - ]; then "$bin" hook sh >"$x/hook"; else "$run" "$bin" hook sh >"$x/hook"; fi
    same "$arch: ${bin#"$x/"} hook sh" "$x/hook" "$SRC/src/hooks/hook.sh"
  done

  # The packages' facts.
  check_eq "$arch: Debian package's fields" \
    "fenk|$VERSION|$deb|fenk maintainers <maintainers@fenk.example>|fzf||utils" \
    "$(dpkg-deb --show --showformat '${Package}|${Version}|${Architecture}|${Maintainer}|${Recommends}|${Depends}|${Section}' "$debf")"
  check_eq "$arch: RPM package's tags" \
    "fenk|$VERSION|1|$arch|fenk maintainers <maintainers@fenk.example>|MIT|$epoch|reproducible" \
    "$(rpm -qp --qf '%{NAME}|%{VERSION}|%{RELEASE}|%{ARCH}|%{PACKAGER}|%{LICENSE}|%{BUILDTIME}|%{BUILDHOST}' "$rpmf")"
  check_eq "$arch: RPM package recommends" fzf "$(rpm -qp --recommends "$rpmf")"
  check_eq "$arch: RPM package requires nothing but rpm's own features" "" \
    "$(rpm -qp --requires "$rpmf" | grep -v '^rpmlib(')"
  check_eq "$arch: RPM package's changelog" \
    "$(LC_ALL=C date -u -d "$date" '+%a %b %d %Y') fenk maintainers <maintainers@fenk.example> - $VERSION-1" \
    "$(rpm -qp --changelog "$rpmf" | head -n1 | sed 's/^\* //')"
  check_eq "$arch: RPM package's description" "$(cat "$SRC/pkg/description")" \
    "$(rpm -qp --qf '%{DESCRIPTION}' "$rpmf")"

  # lintian: no tag but the override, shown with its reason (as in
  # tests/deb_test.sh, where the exit status is explained).
  lintian --show-overrides --fail-on error "$debf" >"$x/lintian" 2>"$x/lintian.err"
  check_eq "$arch: lintian: exit status" 0 "$?"
  check_eq "$arch: lintian: the override, with its reason" \
    "$(sed -n 's/^# /N: /p' "$SRC/pkg/lintian-overrides"; grep -v '^#' "$SRC/pkg/lintian-overrides" | sed 's/^/O: /')" \
    "$(cat "$x/lintian")"
  check_eq "$arch: lintian: standard error" "" "$(grep -v 'running with root privileges' "$x/lintian.err")"
done

# rpmlint, with the settings of pkg/rpmlint.toml: not a word. Without its
# filters, it says what each filter is for, and nothing else: every filter
# is needed, for both packages.
rpms=("$D"/*.rpm)
rpmlint -c "$SRC/pkg/rpmlint.toml" "${rpms[@]}" >"$T/rpmlint" 2>&1
check_eq "rpmlint: exit status" 0 "$?"
if grep -E '^[^ ]+: [EW]: ' "$T/rpmlint" >"$T/bad"; then fail "rpmlint" "$(cat "$T/bad")"; else ok; fi
check_eq "rpmlint: summary" "2 packages and 0 specfiles checked; 0 errors, 0 warnings, 0 badness;" \
  "$(grep -o '[0-9]* packages and .* badness;' "$T/rpmlint")"
sed '/^Filters = \[/,/^\]/d' "$SRC/pkg/rpmlint.toml" >"$T/unfiltered.toml"
rpmlint -c "$T/unfiltered.toml" "${rpms[@]}" >"$T/rpmlint.all" 2>&1
mapfile -t filters < <(sed -n "/^Filters = \[/,/^\]/s/^ *'\(.*\)',$/\1/p" "$SRC/pkg/rpmlint.toml")
grep -E '^[^ ]+: [EW]: ' "$T/rpmlint.all" >"$T/said"
for pkg in fenk.x86_64 fenk.aarch64; do
  for re in "${filters[@]}"; do
    check_eq "rpmlint without filters, $pkg: a message for $re" 1 \
      "$(grep "^$pkg: " "$T/said" | grep -c -e "$re")"
  done
done
grep -v -f <(printf '%s\n' "${filters[@]}") "$T/said" >"$T/unfiltered"
check_eq "rpmlint without filters: nothing the filters leave" "" "$(cat "$T/unfiltered")"
check_eq "rpmlint: each filter has its reason" "" \
  "$(sed -n '/^Filters = \[/,/^\]/p' "$SRC/pkg/rpmlint.toml" | awk "/^ *'/ && prev !~ /^ *#/; {prev = \$0}")"

# install.sh, from the unpacked archive, into a prefix (with DESTDIR, and
# installing over an earlier install), and out again: nothing of it stays,
# not even the folders it made (tests/install_test.sh checks that a folder
# that was there before, or that holds something else, stays).
for a in "${ARCHS[@]}"; do
  read -r arch deb run _ <<<"$a"
  name=fenk-$VERSION-$arch-linux
  p=$T/prefix-$arch
  for pass in first again; do
    if "$T/$arch/tar/$name/install.sh" "$p" >"$T/install.out" 2>&1; then ok; else
      fail "$arch: install.sh, $pass" "$(cat "$T/install.out")"
    fi
  done
  check_eq "$arch: install.sh: what it says it placed" "$(column 0 | grep -v install.sh | sed "s,^,$p/,")" \
    "$(sort "$T/install.out")"
  check_eq "$arch: install.sh: the files" "$({ column 0 | grep -v install.sh; echo share/doc/fenk/manifest; } | sort)" \
    "$(cd "$p" && find . -type f | sed 's,^\./,,' | sort)"
  check_eq "$arch: install.sh: modes" "755 644" \
    "$(stat -c %a "$p/bin/fenk" "$p/share/man/man1/fenk.1.gz" | paste -sd' ')"
  if [ "$run" = - ]; then out=$(HOME=/home/u "$p/bin/fenk" cfg); else out=$(HOME=/home/u "$run" "$p/bin/fenk" cfg); fi
  check_eq "$arch: install.sh: the installed fenk" "/home/u/.config/fenk/list status 2" "$out status $?"
  check_eq "$arch: install.sh: man finds the page" "fenk $VERSION" \
    "$(MANWIDTH=80 man -M "$p/share/man" fenk 2>&1 | tail -n1 | awk '{print $1, $2}')"
  "$T/$arch/tar/$name/install.sh" -u "$p" >"$T/uninstall.out" 2>&1
  check_eq "$arch: install.sh -u: status and output" "0 " "$? $(cat "$T/uninstall.out")"
  # It made the prefix, and removes it.
  if [ -e "$p" ]; then fail "$arch: install.sh -u: nothing left" "$(find "$p")"; else ok; fi
done
DESTDIR=$T/stage "$T/x86_64/tar/fenk-$VERSION-x86_64-linux/install.sh" /opt/fenk >/dev/null
check_eq "install.sh with DESTDIR" "$({ column 0 | grep -v install.sh; echo share/doc/fenk/manifest; } |
  sort | sed 's,^,./opt/fenk/,')" "$(cd "$T/stage" && find . -type f | sort)"
check_eq "install.sh with DESTDIR: the manifest, without DESTDIR" "$({ column 0 | grep -v install.sh |
  sed 's,^,/opt/fenk/,'; cd "$T/stage" && find . -mindepth 1 -type d | sed 's,^\.,,; s,$,/,'; } | sort)" \
  "$(cat "$T/stage/opt/fenk/share/doc/fenk/manifest")"
(cd "$T" && "$T/x86_64/tar/fenk-$VERSION-x86_64-linux/install.sh" relative/prefix >/dev/null)
check_eq "install.sh with a relative prefix: taken from where it runs" \
  "$({ column 0 | grep -v install.sh; echo share/doc/fenk/manifest; } | sort)" \
  "$(cd "$T/relative/prefix" && find . -type f | sed 's,^\./,,' | sort)"
"$T/x86_64/tar/fenk-$VERSION-x86_64-linux/install.sh" -x >/dev/null 2>"$T/usage"
check_eq "install.sh -x: usage" "2 usage: $T/x86_64/tar/fenk-$VERSION-x86_64-linux/install.sh [-u] [PREFIX]" \
  "$? $(cat "$T/usage")"

finish
