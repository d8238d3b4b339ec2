#!/usr/bin/env bash
# Fuzzes Differentiate for the given number of seconds (default 60), starting
# from the committed seeds; new inputs go to build-fuzz/corpus, crashes to
# build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
mkdir -p build-fuzz/corpus build-fuzz/artifacts
build-fuzz/fuzz/differentiate_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=30 \
  -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/ \
  build-fuzz/corpus fuzz/corpus
