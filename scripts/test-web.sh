#!/usr/bin/env bash
# Runs the web page's browser tests: installs Playwright from npm (the browser
# is Debian's Chromium, so Playwright downloads none), builds the native side
# of the speed comparison, and runs every test against build-web/site.
# Expects `make all` (the command-line program) and `make web` to have run.
# Usage: test-web.sh [jobs] [playwright arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${1:-$(nproc)}
shift || true

cmake -S web -B build-web-native -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORVEL_WERROR="${QUORVEL_WERROR:-OFF}" >/dev/null
cmake --build build-web-native -j "$jobs"

cd web
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
npx playwright test "$@"
