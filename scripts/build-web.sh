#!/usr/bin/env bash
# Builds the web page into build-web/site/: the engine compiled to WebAssembly
# with Debian's emscripten, the second module with GiNaC (over CLN and GiNaC
# for WebAssembly from build-ginac-wasm.sh, built once and cached outside the
# clone), the page's own files from web/site/ with the texts it shares with
# the window (texts/texts.json, filled in by web/CMakeLists.txt), their scripts
# and style sheet minified by esbuild from npm, the icon (and PNG copies of it
# for the phone browsers that add a page to the home screen only from PNG),
# KaTeX from npm (web/package.json) with its style sheet and fonts, and the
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

ginac_prefix=$(scripts/build-ginac-wasm.sh "$jobs")

# emcmake announces its configure command on standard error; the rest stays visible.
emcmake cmake -S web -B $build -G Ninja -DQUORVEL_WERROR="${QUORVEL_WERROR:-OFF}" \
  -DQUORVEL_GINAC_PREFIX="$ginac_prefix" >/dev/null 2> >(grep -v '^configure: ' >&2)
cmake --build $build -j "$jobs"

(cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
# esbuild from npm minifies the page's scripts and style sheet one file at a
# time, never bundled: they import one another by name, the workers load
# theirs with importScripts and the service worker lists them. Non-ASCII text
# stays as written (the files are served as UTF-8).
minify() { web/node_modules/.bin/esbuild --minify --charset=utf8 --log-level=warning "$@"; }

rm -rf $site
mkdir -p $site
cp web/site/*.js web/site/*.css $build/texts/* $site/
# The service worker is minified once its list of files is filled in, below.
rm $site/sw.js
minify --allow-overwrite --outdir=$site $site/*.js $site/*.css
# emcc strips the whitespace from the modules' glue but keeps its long local
# names; esbuild shortens those and leaves the properties the workers use.
minify --outdir=$site $build/quorvel-engine.js $build/quorvel-ginac.js
cp $build/quorvel-engine.wasm $build/quorvel-ginac.wasm $site/
cp ui/quorvel.svg $site/

# KaTeX as the page serves it: its script, its style sheet and the WOFF2 fonts,
# which every browser that runs the page's WebAssembly reads, so the style
# sheet names no other format.
katex=web/node_modules/katex/dist
mkdir -p $site/katex/fonts
cp $katex/katex.min.js $site/katex/
cp $katex/fonts/*.woff2 $site/katex/fonts/
sed -E 's/,url\([^)]*\.(woff|ttf)\) format\("(woff|truetype)"\)//g' $katex/katex.min.css > $site/katex/katex.min.css
# The icons in 256 colours: the install prompt fetches both with the page, and
# a palette halves them with no difference to be seen at their sizes.
for size in 192 512; do
  rsvg-convert -w $size -h $size ui/quorvel.svg |
    pngquant --quality 90-100 --speed 1 --strip - > $site/quorvel-$size.png
done

# The cache is named after the content, so every changed build replaces it.
# GiNaC's module, and 练习's script, of no use without it, are kept once a tab
# has loaded them, not fetched in advance. KaTeX's files are kept in
# advance too: a font is fetched only when a formula first needs it, which may
# be offline.
on_demand=(quorvel-ginac.js quorvel-ginac.wasm practice-tab.js)
files=$(cd $site && find . -type f ! -name sw.js ! -name 'quorvel-ginac.*' ! -name practice-tab.js \
  -printf '%P\n' | LC_ALL=C sort)
version=$(cd $site && cat $files "${on_demand[@]}" | sha256sum | cut -c1-16)
list=$(printf '"./"'; printf ', "%s"' $files)
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[$list]|" web/site/sw.js | minify --loader=js > $site/sw.js

gzip_size() { cat "$@" | gzip -9 | wc -c; }
page=$(cd $site && ls -p | grep -v -e / -e '^quorvel-ginac\.' -e '^practice-tab\.js$')
echo "build-web.sh: the page is in $site ($(cd $site && gzip_size $page) bytes gzip," \
  "KaTeX with its fonts $(cd $site && gzip_size $(find katex -type f)) bytes gzip more for the formulas," \
  "GiNaC's module $(cd $site && gzip_size quorvel-ginac.*) and 练习's script" \
  "$(cd $site && gzip_size practice-tab.js) bytes gzip more)"
