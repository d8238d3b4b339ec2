#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, when they are missing.
# Usage: install-deps.sh build|run|test|sanitize|bench|package|web|web-test|ginac-wasm [--list]
# With --list it only prints the packages of the set, one a line, and installs nothing.
set -euo pipefail

build_packages=(cmake ninja-build g++ make pkg-config googletest libgtest-dev libgmock-dev
                qt6-base-dev libqt6svg6 qt6-svg-dev nlohmann-json3-dev libcli11-dev libginac-dev
                locales)

case "${1:-build}" in
  build) packages=("${build_packages[@]}") ;;
  # Qt's own texts (buttons, context menus) in Chinese, like the window's; STIX for the typeset formulas.
  run) packages=(libqt6svg6 fontconfig qt6-translations-l10n fonts-stix) ;;
  # The window's tests: its fonts, as for `run`, and pdftotext, which reads the worksheets back.
  test) packages=(fontconfig fonts-stix poppler-utils) ;;
  # llvm-14 holds llvm-symbolizer-14, which the sanitizers' runtime runs to name the frames of a
  # report and of the leak checker's suppressions; clang-14 only recommends it.
  sanitize) packages=(cmake ninja-build clang-14 libclang-rt-14-dev llvm-14 googletest libgtest-dev
                      nlohmann-json3-dev libcli11-dev pkg-config libginac-dev) ;;
  bench) packages=(cmake ninja-build g++ libbenchmark-dev nlohmann-json3-dev libcli11-dev time
                   qt6-base-dev qt6-svg-dev fonts-wqy-microhei fonts-stix pkg-config libginac-dev) ;;
  # devscripts: hardening-check, which the package's check runs on the installed programs.
  package) packages=("${build_packages[@]}" dpkg-dev desktop-file-utils appstream lintian file devscripts) ;;
  # The web page: Debian's emscripten (which brings binaryen and the node modules it runs on),
  # nlohmann-json's headers, what CLN and GiNaC for WebAssembly are built with, and
  # rsvg-convert and pngquant for the manifest's PNG icons.
  web) packages=(cmake ninja-build emscripten nlohmann-json3-dev pkg-config make dpkg-dev bzip2 xz-utils
    librsvg2-bin pngquant) ;;
  # Its browser tests: Chromium driven by Playwright from npm, a CJK font for the
  # screenshots, and the native compiler for the speed comparison.
  web-test) packages=(cmake ninja-build g++ chromium fonts-wqy-microhei) ;;
  # CLN and GiNaC for WebAssembly, from Debian's source packages.
  ginac-wasm) packages=(emscripten make dpkg-dev bzip2 xz-utils) ;;
  *) echo "install-deps.sh: unknown set '$1'" >&2; exit 2 ;;
esac

# The font that `run` and `test` install when fontconfig knows no CJK font.
cjk_font=fonts-wqy-microhei

if [ "${2:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  [ "$1" != run ] && [ "$1" != test ] || echo "$cjk_font"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# node and npm may come from outside Debian (NodeSource's nodejs carries its own npm).
if [ "$1" = web ] || [ "$1" = web-test ] || [ "$1" = ginac-wasm ]; then
  command -v node >/dev/null || missing+=(nodejs)
fi
# The page's build copies KaTeX from npm, the browser tests run Playwright from it.
if [ "$1" = web ] || [ "$1" = web-test ]; then
  command -v npm >/dev/null || missing+=(npm)
fi

# The window's texts are Chinese: without a CJK font they show as boxes.
if { [ "$1" = run ] || [ "$1" = test ]; } && ! fc-list :lang=zh-cn family 2>/dev/null | grep -q .; then
  missing+=("$cjk_font")
fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests check that numbers never take a comma decimal point from the locale.
if [ "$1" = build ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
