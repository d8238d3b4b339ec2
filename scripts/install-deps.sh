#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, when they are missing.
# Usage: install-deps.sh build|run|sanitize|bench|package|web|web-test|ginac-wasm
set -euo pipefail

build_packages=(cmake ninja-build g++ make pkg-config googletest libgtest-dev libgmock-dev
                qt6-base-dev libqt6svg6 nlohmann-json3-dev libcli11-dev locales)

case "${1:-build}" in
  build) packages=("${build_packages[@]}") ;;
  run) packages=(libqt6svg6 fontconfig) ;;
  sanitize) packages=(cmake ninja-build clang-14 libclang-rt-14-dev googletest libgtest-dev
                      nlohmann-json3-dev libcli11-dev) ;;
  bench) packages=(cmake ninja-build g++ libbenchmark-dev nlohmann-json3-dev libcli11-dev time) ;;
  package) packages=("${build_packages[@]}" dpkg-dev desktop-file-utils appstream lintian file) ;;
  # The web page: Debian's emscripten (which brings binaryen and the node modules it runs on).
  web) packages=(cmake ninja-build emscripten) ;;
  # Its browser tests: Chromium driven by Playwright from npm, a CJK font for the
  # screenshots, and the native compiler for the speed comparison.
  web-test) packages=(cmake ninja-build g++ chromium fonts-wqy-microhei) ;;
  # CLN and GiNaC for WebAssembly, from Debian's source packages.
  ginac-wasm) packages=(emscripten make dpkg-dev bzip2 xz-utils) ;;
  *) echo "install-deps.sh: unknown set '$1'" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# node and npm may come from outside Debian (NodeSource's nodejs carries its own npm).
if [ "$1" = web ] || [ "$1" = web-test ] || [ "$1" = ginac-wasm ]; then
  command -v node >/dev/null || missing+=(nodejs)
fi
if [ "$1" = web-test ]; then
  command -v npm >/dev/null || missing+=(npm)
fi

# The window's texts are Chinese: without a CJK font they show as boxes.
if [ "$1" = run ] && ! fc-list :lang=zh-cn family 2>/dev/null | grep -q .; then
  missing+=(fonts-wqy-microhei)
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
