#!/usr/bin/env bash
# The Debian package that `make deb` builds: the same bytes as make dist's;
# its metadata and files, checked with dpkg-deb and unpacked with dpkg -x;
# its changelog and copyright file as Debian's tools read them; and lintian, which must find nothing but the
# one tag the package overrides with its reason.
. "$(dirname "$0")/lib.sh"
: "${BUILD:?BUILD must name the build directory}" "${VERSION:?VERSION must be the project version}"
require make cmake cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file lintian

# make, as a user runs it from the source tree (not as a child of the make
# that runs the tests).
rm -f "$BUILD/fenk_${VERSION}_amd64.deb"
if ! (cd "$SRC" && umask 002 && env -u MAKEFLAGS -u MAKELEVEL make --no-print-directory BUILD="$BUILD" deb) >"$T/make.log" 2>&1; then
  fail "make deb" "$(cat "$T/make.log")"
  finish
fi
deb=$BUILD/fenk_${VERSION}_amd64.deb
# The very package of the release that make dist built (tests/dist_test.sh),
# though built at another time and with the user's umask.
if cmp -s "$deb" "$BUILD/dist/fenk_${VERSION}_amd64.deb"; then ok; else
  fail "make deb" "differs from make dist's $BUILD/dist/fenk_${VERSION}_amd64.deb"
fi

check_eq "Package Version Architecture" "fenk $VERSION amd64" \
  "$(dpkg-deb -f "$deb" Package Version Architecture | cut -d' ' -f2 | paste -sd' ')"
check_eq "Section Priority" "utils optional" \
  "$(dpkg-deb -f "$deb" Section Priority | cut -d' ' -f2 | paste -sd' ')"
check_eq "Recommends" "fzf" "$(dpkg-deb -f "$deb" Recommends)"
check_eq "Maintainer" "fenk maintainers <maintainers@fenk.example>" "$(dpkg-deb -f "$deb" Maintainer)"
# The binary is static, so the C++ runtime is no dependency; dpkg-shlibdeps
# would add libstdc++ and libc for a dynamic one.
check_eq "Depends" "" "$(dpkg-deb -f "$deb" Depends)"

dpkg -x "$deb" "$T/deb"
check_eq "files" "./usr/bin/fenk
./usr/share/bash-completion/completions/fenk
./usr/share/doc/fenk/changelog.gz
./usr/share/doc/fenk/copyright
./usr/share/fish/vendor_completions.d/fenk.fish
./usr/share/lintian/overrides/fenk
./usr/share/man/man1/fenk.1.gz
./usr/share/zsh/vendor-completions/_fenk" "$(cd "$T/deb" && find . ! -type d | sort)"
d=$T/deb/usr
case $(file -b "$d/bin/fenk") in
  *"static-pie linked"*) ok ;;
  *) fail "static-pie binary" "$(file -b "$d/bin/fenk")" ;;
esac
"$d/bin/fenk" hook sh >"$T/hook"
if cmp -s "$T/hook" "$SRC/src/hooks/hook.sh"; then ok; else
  fail "the binary: hook sh" "differs from src/hooks/hook.sh"
fi
if zcat "$d/share/man/man1/fenk.1.gz" | cmp -s - "$BUILD/fenk.1"; then ok; else
  fail "man page" "differs from $BUILD/fenk.1"
fi
for f in bash-completion/completions/fenk:fenk.bash zsh/vendor-completions/_fenk:_fenk \
  fish/vendor_completions.d/fenk.fish:fenk.fish; do
  if cmp -s "$d/share/${f%:*}" "$SRC/completions/${f#*:}"; then ok; else
    fail "share/${f%:*}" "differs from completions/${f#*:}"
  fi
done

# The changelog, as dpkg reads it: this version's entry first, with the
# items of CHANGELOG.md's entry.
zcat "$d/share/doc/fenk/changelog.gz" >"$T/changelog"
check_eq "changelog: version" "$VERSION" "$(dpkg-parsechangelog -l "$T/changelog" -S Version)"
check_eq "changelog: entries" "$(grep -c '^## ' "$SRC/CHANGELOG.md")" \
  "$(dpkg-parsechangelog -l "$T/changelog" --all -S Version | wc -l)"
check_eq "changelog: date" "$(sed -n "s/^## $VERSION - //p" "$SRC/CHANGELOG.md")" \
  "$(date -u -d "$(dpkg-parsechangelog -l "$T/changelog" -S Date)" +%F)"
check_eq "changelog: items" \
  "$(sed -n "/^## $VERSION /,/^## /{/^- /p;/^  /p}" "$SRC/CHANGELOG.md" | sed 's/^- //; s/^  //')" \
  "$(dpkg-parsechangelog -l "$T/changelog" -S Changes | sed -n '/^  \* /,$p' | sed 's/^  \* //; s/^    //')"

# The copyright file holds LICENSE's holder and its text from "Permission" on
# (lintian checks its format).
check_eq "copyright: holder" "Copyright: $(sed -n 's/^Copyright (c) //p' "$SRC/LICENSE")" \
  "$(grep '^Copyright: ' "$d/share/doc/fenk/copyright")"
check_eq "copyright: license text" "$(sed -n '/^Permission /,$p' "$SRC/LICENSE")" \
  "$(sed -n '/^ Permission /,$p' "$d/share/doc/fenk/copyright" | sed 's/^ //; s/^\.$//')"

# lintian: no tag at all but the override, shown with the comment that gives
# its reason. Its standard error holds only its note on running as root.
# With --show-overrides an overridden tag counts for the exit status as if
# it were not: the override is a warning, so the status fails on errors
# alone, and a warning not overridden shows as a W: line.
lintian --show-overrides --fail-on error "$deb" >"$T/lintian" 2>"$T/lintian.err"
check_eq "lintian: exit status" 0 "$?"
if grep -E '^[EW]: ' "$T/lintian" "$T/lintian.err" >"$T/bad"; then
  fail "lintian: errors and warnings" "$(cat "$T/bad")"
else ok; fi
check_eq "lintian: the override, with its reason" \
  "$(grep -v '^#' "$SRC/pkg/lintian-overrides" | sed 's/^/O: /')" "$(grep -v '^N: ' "$T/lintian")"
check_eq "lintian: the reason" "$(sed -n 's/^# /N: /p' "$SRC/pkg/lintian-overrides")" \
  "$(grep '^N: ' "$T/lintian")"
check_eq "lintian: standard error" "" "$(grep -v 'running with root privileges' "$T/lintian.err")"

finish
