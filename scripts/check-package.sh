#!/usr/bin/env bash
# Checks the Debian package that `make package` built: validates its desktop entry and
# AppStream metadata (screenshots and the release entry included), checks that `make run`
# installs what the package recommends, installs it, runs the installed command-line
# program, and fails on lintian errors and warnings.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
fail() { echo "check-package.sh: $*" >&2; exit 1; }

desktop=packaging/io.github.quorvel.Quorvel.desktop
metainfo=packaging/io.github.quorvel.Quorvel.metainfo.xml

# Hints count too: each one is something a desktop shows wrongly.
hints=$(desktop-file-validate "$desktop" 2>&1) || fail "$hints"
[ -z "$hints" ] || fail "$hints"
appstreamcli validate --no-net "$metainfo"

debs=(build-package/quorvel_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}

# Screenshots: direct links to the repository's docs/, each naming a file there of the
# size the metadata states.
screenshot_base=https://raw.githubusercontent.com/quorvel/quorvel/main/docs/
grep -q '<screenshot type="default">' "$metainfo" || fail "no default screenshot"
while read -r image; do
  url=${image#*>}
  url=${url%%<*}
  [[ $url == "$screenshot_base"* ]] || fail "screenshot outside docs/: $url"
  file=docs/${url#"$screenshot_base"}
  [ -f "$file" ] || fail "screenshot $url: no $file"
  width=$(sed -n 's/.* width="\([0-9]*\)".*/\1/p' <<<"$image")
  height=$(sed -n 's/.* height="\([0-9]*\)".*/\1/p' <<<"$image")
  file -b "$file" | grep -q "^PNG image data, $width x $height," ||
    fail "$file is not a $width x $height PNG: $(file -b "$file")"
done < <(grep -o '<image[^>]*>[^<]*</image>' "$metainfo")

# The release entry of the packaged version says what changed.
version=$(dpkg-deb -f "$deb" Version)
sed -n "/<release version=\"$version\"/,/<\/release>/p" "$metainfo" | grep -q '<description>' ||
  fail "no release entry with a description for $version"

# `make run` sets a machine up as the package's users are: one of each group it recommends.
run_set=$(scripts/install-deps.sh run --list)
IFS=',' read -ra recommends <<<"$(dpkg-deb -f "$deb" Recommends)"
for group in "${recommends[@]}"; do
  covered=false
  for alternative in ${group//|/ }; do
    grep -qx "$alternative" <<<"$run_set" && covered=true
  done
  $covered || fail "make run installs none of:$group"
done

# --reinstall: a package of the same version may be installed already, from an earlier build.
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends --reinstall "./$deb"

derivative=$(/usr/bin/quorvel-cli 'x^2')
[ "$derivative" = '2*x' ] || fail "quorvel-cli 'x^2' printed '$derivative'"
echo "quorvel-cli 'x^2' = $derivative"
installed_programs=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed -n 's|^\./usr/bin/\(.\)|\1|p')
# Every installed program has its manual page, whose Chinese shows in a UTF-8 locale and
# which troff formats without a warning in any locale (the page read as a file, as man-db
# formats it, past its cache of formatted pages).
for program in $installed_programs; do
  page=$(man -w "$program") || fail "no manual page for $program"
  for locale in C C.UTF-8 de_DE.UTF-8; do
    shown=$(LC_ALL=$locale MANWIDTH=80 man -l "$page" 2>&1 >/dev/null) || fail "man $program under $locale: $shown"
    [ -z "$shown" ] || fail "man $program under $locale warns: $(head -n 3 <<<"$shown")"
  done
  [[ $(LC_ALL=C.UTF-8 man -l "$page") == *求导* ]] || fail "man $program shows no Chinese under C.UTF-8"
done

# Debian's hardening: dpkg-buildflags' flags (all of its hardening features) and stack clash and
# control-flow protection, in the flags the package was built with ...
built_flags=" $(sed -n 's/^CMAKE_\(CXX_FLAGS\|EXE_LINKER_FLAGS\):STRING=//p' build-package/CMakeCache.txt | tr '\n' ' ') "
for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS; \
              DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS; \
              DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS) \
            -fstack-clash-protection -fcf-protection; do
  case $flag in -fstack-* | -D_FORTIFY_SOURCE=* | -fcf-* | -Wl,-z,*) ;; *) continue ;; esac
  [[ $built_flags == *" $flag "* ]] || fail "the package is built without $flag"
done
# ... and in the installed programs, as far as hardening-check can tell from a binary. Debian 12's
# C start files carry no IBT/SHSTK property, so no program linked there is marked for
# control-flow protection (Debian's own neither), and a program that imports no checked
# function has no call whose buffer size the compiler knows: for these two the flags
# checked above stand for the binaries.
for program in $installed_programs; do
  binary=/usr/bin/$program
  options=(--nocfprotection)
  checked=$(nm -D --undefined-only "$binary" | grep -v __stack_chk_fail | grep -c '_chk@' || true)
  [ "$checked" -gt 0 ] || options+=(--nofortify)
  hardening-check "${options[@]}" "$binary" || fail "$binary lacks some of Debian's hardening"
done

lintian --fail-on error,warning "$deb"
