#!/usr/bin/env bash
# Builds CLN and GiNaC for WebAssembly with Debian's emscripten, from Debian's
# own source packages, into a cache outside the clone (static libraries and
# headers) for the page's 化简 and 核对 tabs, and prints the prefix. The cache
# is named after the versions of the sources, of emscripten and of the flags,
# so every clone and every later build reuses it. Every step leaves a stamp, so
# a second run only redoes what is missing; remove the folder to start over.
# Usage: build-ginac-wasm.sh [jobs]
set -euo pipefail
# Standard output carries only the prefix; the steps' own output goes to standard error.
exec 3>&1 1>&2
cd "$(dirname "$0")/.."
web=$PWD/web

jobs=${1:-$(nproc)}
cln_version=1.3.6-4
ginac_version=1.8.6-1
flags="-O3 -fwasm-exceptions"
emcc_version=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')
key=$(echo "$flags" | sha256sum | cut -c1-8)
root=${XDG_CACHE_HOME:-$HOME/.cache}/quorvel/ginac-wasm-cln$cln_version-ginac$ginac_version-emcc$emcc_version-$key
prefix=$root/prefix
mkdir -p "$root"
cd "$root"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

step() { [ -e "$root/.$1" ]; }
done_step() { touch "$root/.$1"; }

# The machine's own Debian mirrors for this release's main suite, as apt reads them
# from either format of its sources, each as a deb-src entry signed by Debian's keys.
debian_source_entries() {
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' 'Target-Of: deb' |
    sort -u | awk -v release="$codename" '$2 == release && $3 == "main" {
      print "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] " $1 " " $2 " main" }'
}

# The sources, through an apt configuration of our own, so the machine's apt
# sources stay as they are; apt checks them against the signed index.
if ! step fetched; then
  mkdir -p apt/lists/partial apt/cache sources
  debian_source_entries > apt/sources.list
  [ -s apt/sources.list ] || { echo "build-ginac-wasm.sh: no Debian mirror of this release in the apt sources" >&2; exit 1; }
  apt_options=(-o Dir::Etc::SourceList="$root/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
               -o Dir::State::Lists="$root/apt/lists" -o Dir::Cache="$root/apt/cache")
  apt-get "${apt_options[@]}" update -qq
  (cd sources && apt-get "${apt_options[@]}" source --download-only cln=$cln_version ginac=$ginac_version)
  done_step fetched
fi

if ! step unpacked; then
  rm -rf cln ginac
  dpkg-source --no-check -x sources/cln_$cln_version.dsc cln >/dev/null
  dpkg-source --no-check -x sources/ginac_$ginac_version.dsc ginac >/dev/null
  # CLN tells pointers from immediate numbers by the alignment of a word,
  # which its header knows for every CPU but wasm32 (4 bytes, as on i386).
  sed -i 's/^#if defined(__i386__) || (defined(__mips__)/#if defined(__i386__) || defined(__wasm32__) || (defined(__mips__)/' \
    cln/include/cln/object.h
  grep -q '__wasm32__' cln/include/cln/object.h
  done_step unpacked
fi

if ! step cln; then
  rm -rf cln-build && mkdir cln-build
  # The timing functions divide clock ticks by HZ, which emscripten's
  # <sys/times.h> leaves out; musl counts 100 ticks a second.
  (cd cln-build && emconfigure ../cln/configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --disable-shared --enable-static --without-gmp CPPFLAGS=-DHZ=100 CXXFLAGS="$flags" CFLAGS=-O0 \
    >configure.log 2>&1)
  # The configure probe that measures integer widths runs optimised under
  # node and reports one bit short for the signed types (31 and 63), which
  # the header then rejects; wasm32 is ILP32 with a 64-bit long long.
  sed -i -e 's/bitsize 31$/bitsize 32/' -e 's/bitsize 63$/bitsize 64/' -e '/^#error/d' \
    cln-build/include/cln/intparam.h
  emmake make -C cln-build/src -j "$jobs" >cln-build/make.log 2>&1
  emmake make -C cln-build install-data >/dev/null 2>&1
  emmake make -C cln-build/src install >/dev/null 2>&1
  done_step cln
fi

if ! step ginac; then
  rm -rf ginac-build && mkdir ginac-build
  # Only the library: ginsh and the tools want readline and a compiler at run time.
  (cd ginac-build && emconfigure ../ginac/configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
    --disable-shared --enable-static --disable-excompiler CLN_CFLAGS="-I$prefix/include" \
    CLN_LIBS="-L$prefix/lib -lcln" CXXFLAGS="$flags" >configure.log 2>&1)
  emmake make -C ginac-build/ginac -j "$jobs" >ginac-build/make.log 2>&1
  emmake make -C ginac-build/ginac install >/dev/null 2>&1
  # Its pkg-config file, which the library's own install leaves to the top level.
  install -m 644 ginac-build/ginac.pc "$prefix/lib/pkgconfig/"
  done_step ginac
fi

# A check that the two libraries work together in WebAssembly under node.
if ! step checked; then
  em++ -std=c++17 $flags -I"$prefix/include" "$web/src/ginac_check.cpp" -L"$prefix/lib" -lginac -lcln \
    -sALLOW_MEMORY_GROWTH=1 -o ginac-check.js
  node --no-experimental-fetch ginac-check.js >&2
  done_step checked
fi
echo "$prefix" >&3
