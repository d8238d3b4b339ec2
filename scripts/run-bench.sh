#!/usr/bin/env bash
# Runs the benchmarks of the `bench` preset's build and prints the results as
# markdown tables: the engine benchmarks (Google Benchmark), the reader and the
# evaluator over the expression table, the plot's redraw, the worst cases
# (each in a fresh process, for its own peak memory) and command-line batches on one core and
# on every core.
# Arguments are handed to engine_bench, e.g. --benchmark_filter=table.
# Nothing here judges a figure: the tables are for reading.
set -euo pipefail
cd "$(dirname "$0")/.."

build="build-bench"
bench=$build/bench
cli=$build/cli/quorvel-cli
for program in "$bench/engine_bench" "$bench/values_bench" "$bench/plot_bench" "$bench/worst_cases" \
  "$bench/simplify_times" "$cli"; do
  if [ ! -x "$program" ]; then
    echo "run-bench.sh: $program is missing; run 'make bench' first" >&2
    exit 1
  fi
done

echo "## Machine"
echo
cpu=$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)
compiler=$(awk -F= '/^CMAKE_CXX_COMPILER:/ { print $2 }' $build/CMakeCache.txt)
echo "- CPU: ${cpu:-unknown}, $(nproc) logical CPUs (nproc)"
echo "- Memory: $(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)"
echo "- System: $(uname -sr)"
echo "- Compiler: $("$compiler" --version | head -n 1), build type $(awk -F= \
  '/^CMAKE_BUILD_TYPE:/ { print $2 }' $build/CMakeCache.txt)"
echo "- Engine compiled with a profile of its own runs (QUORVEL_PGO): $(awk -F= \
  '/^QUORVEL_PGO:/ { print ($2 == "use" ? "yes" : "no") }' $build/CMakeCache.txt)"
echo "- Commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)$(git diff --quiet \
  HEAD -- engine 2>/dev/null || echo ' with uncommitted engine changes')"

echo
echo "## Engine: expression table and long inputs (trace off unless stated)"
echo
echo "Raw results: $bench/engine_bench.json."
echo
"$bench/engine_bench" --markdown --benchmark_out="$bench/engine_bench.json" \
  --benchmark_out_format=json "$@"

echo
echo "## Reader and evaluator: the expression table"
echo
echo "Reading with its warnings against the differentiation, and per expression the value at"
echo "one point (compiled) and what a plot does: read f and f′, compile both, 2,000 points each."
echo "Raw results: $bench/values_bench.json."
echo
"$bench/values_bench" --markdown --benchmark_out="$bench/values_bench.json" \
  --benchmark_out_format=json

echo
echo "## Plot: redraw after a pan or a zoom, on one core"
echo
echo "Sampling f and f' for the moved view and painting them into an offscreen image (mean"
echo "wall-clock time). Raw results: $bench/plot_bench.json."
echo
taskset -c 0 "$bench/plot_bench" --markdown --benchmark_out="$bench/plot_bench.json" \
  --benchmark_out_format=json

echo
echo "## Worst cases, one fresh process each"
echo
echo "One call each; the peak is getrusage's ru_maxrss for the whole process, and the growth"
echo "is the part added during the call. 512 KiB: called on a thread with that stack."
echo
"$bench/worst_cases" --header
for name in $("$bench/worst_cases" --list); do
  for length in 1000 32767; do
    for stack in "" --small-stack; do
      status=0
      where=${stack:+512 KiB}
      row=$(timeout 120 "$bench/worst_cases" "$name" "$length" $stack) || status=$?
      if [ $status -eq 0 ]; then
        echo "$row"
      elif [ $status -eq 124 ]; then
        echo "| $name | $length | | ${where:-main} | timed out after 120 s | | | | | |"
      else
        echo "| $name | $length | | ${where:-main} | failed with status $status | | | | | |"
      fi
    done
  done
done

echo
echo "## Simplified forms: the result of every table line, and three expensive inputs"
echo
echo "Simplify with the window's budget (50 ms), 25 calls per result after a warm-up."
echo
"$bench/simplify_times"

echo
echo "## Command line: 100,000 lines of the expression table through quorvel-cli"
echo
lines=100000
batch=$bench/cli-batch.txt
awk -v n=$lines '{ line[NR] = $0 } END { for (i = 0; i < n; i++) print line[i % NR + 1] }' \
  bench/table.txt >"$batch"
echo "Whole-process times (wall from date, user, system and peak RSS from /usr/bin/time)."
echo
echo "| run | options | wall (s) | per line (µs) | user (s) | system (s) | peak RSS (MiB) | lines out |"
echo "|--:|---|--:|--:|--:|--:|--:|--:|"
measures=$bench/cli-batch.time
out=$bench/cli-batch.out
for options in "" --json; do
  for run in 1 2 3; do
    start=$(date +%s%N)
    # shellcheck disable=SC2086 # no options must give no argument
    /usr/bin/time -f '%U %S %M' -o "$measures" "$cli" $options <"$batch" >"$out" 2>/dev/null ||
      true
    end=$(date +%s%N)
    # A failing command puts a line of its own before the measures.
    read -r user sys rss < <(tail -n 1 "$measures")
    awk -v run=$run -v options="${options:-plain}" -v ns=$((end - start)) -v user="$user" \
      -v sys="$sys" -v rss="$rss" -v lines=$lines -v out="$(wc -l <"$out")" 'BEGIN {
        printf "| %d | %s | %.3f | %.2f | %.2f | %.2f | %.1f | %d |\n",
          run, options, ns / 1e9, ns / 1e3 / lines, user, sys, rss / 1024, out }'
  done
done
rm -f "$batch" "$measures" "$out"

echo
echo "## Command line on every core: 1,000,000 table lines, --jobs 1 against --jobs 0"
echo
lines=1000000
awk -v n=$lines '{ line[NR] = $0 } END { for (i = 0; i < n; i++) print line[i % NR + 1] }' \
  bench/table.txt >"$batch"
echo "The runs alternate; the load is the 1-minute load average just before each run, since"
echo "what a shared machine has free bounds what --jobs 0 can gain."
echo
echo "| run | --jobs | wall (s) | lines per second | user (s) | system (s) | peak RSS (MiB) | load before |"
echo "|--:|--:|--:|--:|--:|--:|--:|--:|"
best1="" best0=""
for run in 1 2 3; do
  for jobs in 1 0; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S %M' -o "$measures" "$cli" --jobs $jobs <"$batch" >"$out.$jobs" ||
      true
    end=$(date +%s%N)
    read -r user sys rss < <(tail -n 1 "$measures")
    ns=$((end - start))
    if [ $jobs -eq 1 ]; then
      [ -z "$best1" ] || [ $ns -lt "$best1" ] && best1=$ns
    else
      [ -z "$best0" ] || [ $ns -lt "$best0" ] && best0=$ns
    fi
    awk -v run=$run -v jobs=$jobs -v ns=$ns -v user="$user" -v sys="$sys" -v rss="$rss" \
      -v lines=$lines -v load="$load" 'BEGIN {
        printf "| %d | %d | %.3f | %.0f | %.2f | %.2f | %.1f | %s |\n",
          run, jobs, ns / 1e9, lines / (ns / 1e9), user, sys, rss / 1024, load }'
  done
done
echo
same=$(cmp -s "$out.1" "$out.0" && echo "the same bytes" || echo "DIFFERENT bytes")
awk -v a="$best1" -v b="$best0" -v same="$same" -v cores="$(nproc)" 'BEGIN {
  printf "Best of three: --jobs 0 (%d cores) is %.1f times as fast as --jobs 1, with %s.\n",
    cores, a / b, same }'
rm -f "$batch" "$measures" "$out.1" "$out.0"
