#!/usr/bin/env bash
# Builds the web page into build-web/site/: the engine compiled to WebAssembly
# with Debian's emscripten, the page's own files from web/site/, the usage note
# and version history generated from the window's source, the icon, and the
# service worker's list of files to keep offline.
# Usage: build-web.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
build=build-web
site=$build/site
# Debian's emcc runs its JavaScript parts with the machine's node, which finds
# Debian's shared modules (acorn among them) only when told where they are.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# emcmake announces its configure command on standard error; the rest stays visible.
emcmake cmake -S web -B $build -G Ninja -DQUORVEL_WERROR="${QUORVEL_WERROR:-OFF}" >/dev/null \
  2> >(grep -v '^configure: ' >&2)
cmake --build $build -j "$jobs"

rm -rf $site
mkdir -p $site
cp web/site/*.html web/site/*.js web/site/*.css web/site/*.webmanifest $site/
cp $build/quorvel-engine.js $build/quorvel-engine.wasm $site/
cp ui/quorvel.svg $site/
node web/tools/help-texts.mjs ui/help_texts.cpp $site/help-texts.js

# The cache is named after the content, so every changed build replaces it.
files=$(cd $site && ls | grep -v '^sw\.js$' | sort)
version=$(cd $site && cat $files | sha256sum | cut -c1-16)
list=$(printf '"./"'; printf ', "%s"' $files)
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[$list]|" web/site/sw.js > $site/sw.js

echo "build-web.sh: the page is in $site ($(cat $site/* | gzip -9 | wc -c) bytes gzip)"
