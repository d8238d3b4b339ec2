#!/usr/bin/env bash
# Fuzzes for the given number of seconds in all (default 60), shared between
# the targets: Differentiate (one half), the reader with the evaluator (one
# quarter) and the simplified forms (one quarter), each with FUZZ_JOBS
# processes side by side (default 1), starting from the committed seeds; new
# inputs go to build-fuzz/corpus, build-fuzz/corpus-read and
# build-fuzz/corpus-simplify, crashes to build-fuzz/artifacts.
# Inputs are of up to FUZZ_MAX_LEN bytes (default 256): long inputs build
# texts of up to a MiB each and would take most of a short run, so the worst
# cases of long inputs are left to the tests and the bench. Among the inputs
# kept, the fast ones are mutated more often (up to thirty times as often as the
# slowest): a few inputs such as "x^^^...^" take a hundred times as long as a
# typical one and would otherwise fill most of the run. The dictionary holds
# the words of the input language.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${FUZZ_JOBS:-1}
max_len=${FUZZ_MAX_LEN:-256}
mkdir -p build-fuzz/corpus build-fuzz/corpus-read build-fuzz/corpus-simplify build-fuzz/artifacts
cd build-fuzz

# With long inputs, texts of up to a MiB each, freed by the thousand, would sit in
# ASan's quarantine and allocator caches, and the recursion's ever new call
# stacks in its record of where each block was allocated, until the process
# reached the memory limit, long before anything leaked. A small quarantine
# given back to the system and shorter allocation stacks keep it low.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32:allocator_release_to_os_interval_ms=500:malloc_context_size=10}"
parallel=()  # side by side, each process writes its own fuzz-N.log
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
reader_seconds=$((seconds / 4))
simplify_seconds=$((seconds / 4))
run() {  # target, seconds, corpus
  "fuzz/$1" -max_total_time="$2" "${parallel[@]}" \
    -max_len="$max_len" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -entropic_scale_per_exec_time=1 -dict=../fuzz/quorvel.dict \
    -artifact_prefix=artifacts/ "$3" ../fuzz/corpus
}
run differentiate_fuzz $((seconds - reader_seconds - simplify_seconds)) corpus
run read_fuzz "$reader_seconds" corpus-read
run simplify_fuzz "$simplify_seconds" corpus-simplify
