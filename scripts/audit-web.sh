#!/usr/bin/env bash
# Lighthouse's accessibility audit of the built page (build-web/site, from
# `make web`), served on 127.0.0.1 and loaded in Debian's Chromium, once as a
# phone (touch, so with the keypad showing) and once as a desktop. Lighthouse
# comes from npm (web/audit/package.json). Prints each score and what did not
# pass; exits 1 when a score is below 100. The reports stay in build-web/audit/.
# Usage: audit-web.sh [port]
set -euo pipefail
cd "$(dirname "$0")/.."

port=${1:-8019}
reports=build-web/audit
(cd web/audit && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
mkdir -p $reports

node web/serve.mjs build-web/site "$port" >/dev/null &
server=$!
trap 'kill $server' EXIT
until (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do sleep 0.1; done

for form in mobile desktop; do
  preset=()
  [ $form = mobile ] || preset=(--preset=desktop)
  # As root, Chromium runs only without its sandbox.
  CHROME_PATH=${CHROMIUM:-/usr/bin/chromium} web/audit/node_modules/.bin/lighthouse \
    "http://127.0.0.1:$port/" "${preset[@]}" --only-categories=accessibility --locale=zh \
    --output=json --output-path=$reports/$form.json --quiet \
    --chrome-flags="--headless=new --no-sandbox --lang=zh-CN"
done
node web/audit/report.mjs $reports/mobile.json $reports/desktop.json
