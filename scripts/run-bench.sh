#!/usr/bin/env bash
# Runs the benchmarks of the `bench` preset's build and prints the results as
# markdown tables: the engine benchmarks (Google Benchmark), the reader and the
# evaluator over the expression table, the plot's redraw, the worst cases
# (each in a fresh process, for its own peak memory), practice sets and
# command-line batches on one core, on every core against as many separate
# processes, and on two cores.
# Arguments are handed to engine_bench, e.g. --benchmark_filter=table.
# Nothing here judges a figure: the tables are for reading.
set -euo pipefail
cd "$(dirname "$0")/.."

build="build-bench"
bench=$build/bench
cli=$build/cli/quorvel-cli
for program in "$bench/engine_bench" "$bench/values_bench" "$bench/plot_bench" "$bench/worst_cases" \
  "$bench/simplify_times" "$bench/practice_times" "$bench/typeset_bench" "$bench/formula_bench" "$cli"; do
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
echo "## Typesetting: the expression table's results and long results"
echo
echo "Each result read, laid out in boxes and drawn, with fixed font metrics; MathML beside it."
echo "Raw results: $bench/typeset_bench.json."
echo
"$bench/typeset_bench" --markdown --benchmark_filter='table|scaling' \
  --benchmark_out="$bench/typeset_bench.json" --benchmark_out_format=json

echo
echo "## The details window's formulas: typeset with the window's fonts and painted"
echo
echo "QFontMetricsF of the STIX fonts, painted into an offscreen image; each row on its own"
echo "is in the raw results: $bench/formula_bench.json."
echo
"$bench/formula_bench" --markdown --benchmark_out="$bench/formula_bench.json" \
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
echo "## Practice sets: 20 problems of every topic and level"
echo
echo "The problems alone, and with their answers simplified with the window's budget (50 ms),"
echo "as a worksheet has them; 15 sets each after a warm-up."
echo
"$bench/practice_times"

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

# The million table lines of the sections below, and the same lines split
# into as many parts as --jobs 0 answers on.
lines=1000000
awk -v n=$lines '{ line[NR] = $0 } END { for (i = 0; i < n; i++) print line[i % NR + 1] }' \
  bench/table.txt >"$batch"
# Like quorvel-cli's --jobs 0: one core left to reading and writing on more than two.
answering() { if [ "$1" -gt 2 ]; then echo $(($1 - 1)); else echo "$1"; fi; }
split_batch() {
  rm -f "$bench"/cli-part-*
  split -n "l/$1" -d -a 3 "$batch" "$bench/cli-part-"
}

# One timed run: `run_batch LABEL OUT CPUS how`, how being "jobs N" (the whole
# batch through one process) or "processes" (one process per part, all at
# once, their outputs joined in order into OUT). CPUS, if not empty, is the
# taskset list the run is held to. Prints the row and sets $ns.
run_batch() {
  local label=$1 output=$2 cpus=$3 how=$4 jobs=${5:-}
  local pin=()
  [ -z "$cpus" ] || pin=(taskset -c "$cpus")
  local load start end user sys rss
  # Fresh files: truncating the last run's 72 MB would be timed with the one process.
  rm -f "$output" "$bench"/cli-part-???.out
  load=$(cut -d' ' -f1 /proc/loadavg)
  start=$(date +%s%N)
  if [ "$how" = jobs ]; then
    /usr/bin/time -f '%U %S %M' -o "$measures" "${pin[@]}" "$cli" --jobs "$jobs" <"$batch" \
      >"$output" || true
  else
    # shellcheck disable=SC2016 # expanded by the inner shell
    /usr/bin/time -f '%U %S %M' -o "$measures" "${pin[@]}" bash -c \
      'cli=$1; shift; for part; do "$cli" <"$part" >"$part.out" & done; wait' _ "$cli" \
      "$bench"/cli-part-??? || true
  fi
  end=$(date +%s%N)
  [ "$how" = jobs ] || cat "$bench"/cli-part-???.out >"$output"
  read -r user sys rss < <(tail -n 1 "$measures")
  ns=$((end - start))
  awk -v run="$run" -v label="$label" -v ns=$ns -v user="$user" -v sys="$sys" -v rss="$rss" \
    -v lines=$lines -v load="$load" 'BEGIN {
      printf "| %d | %s | %.3f | %.0f | %.2f | %.2f | %.1f | %s |\n",
        run, label, ns / 1e9, lines / (ns / 1e9), user, sys, rss / 1024, load }'
}

header='| run | how | wall (s) | lines per second | user (s) | system (s) | peak RSS (MiB) | load before |'
rows='|--:|---|--:|--:|--:|--:|--:|--:|'
rounds=5
min() { if [ -z "$1" ] || [ "$2" -lt "$1" ]; then echo "$2"; else echo "$1"; fi; }
same() { cmp -s "$1" "$2" && echo "the same bytes" || echo "DIFFERENT bytes"; }

echo
cores=$(nproc)
threads=$(answering "$cores")
echo "## Command line on every core: 1,000,000 table lines, --jobs 1, --jobs 0 and $threads processes"
echo
echo "The three runs alternate within each round: the whole batch on one thread, on every core"
echo "(--jobs 0: $threads threads answering), and split into $threads parts, one quorvel-cli process"
echo "per part, all at once (as GNU parallel runs them; their peak RSS is that of the largest)."
echo "The load is the 1-minute load average just before each run, since what a shared machine"
echo "has free bounds what the threads and the processes can gain."
echo
echo "$header"
echo "$rows"
split_batch "$threads"
best1="" best0="" bestp=""
for run in $(seq $rounds); do
  run_batch "--jobs 1" "$out.1" "" jobs 1
  best1=$(min "$best1" $ns)
  run_batch "--jobs 0" "$out.0" "" jobs 0
  best0=$(min "$best0" $ns)
  run_batch "$threads processes" "$out.p" "" processes
  bestp=$(min "$bestp" $ns)
done
echo
awk -v a="$best1" -v b="$best0" -v p="$bestp" -v cores="$cores" -v n="$threads" -v rounds=$rounds \
  -v same0="$(same "$out.1" "$out.0")" -v samep="$(same "$out.1" "$out.p")" 'BEGIN {
  printf "Best of %d: --jobs 0 (%d cores) is %.1f times as fast as --jobs 1, with %s, and runs", rounds, cores, a / b, same0
  printf " at %.0f %% of the speed of %d separate processes (%.3f s against %.3f s; joined, their", 100 * p / b, n, b / 1e9, p / 1e9
  printf " output is %s).\n", samep }'

if [ "$cores" -gt 2 ]; then
  echo
  echo "## Command line on two cores (taskset -c 0,1): --jobs 0 against 2 processes"
  echo
  echo "The same lines, every run held to two cores: --jobs 0 answers on two threads there,"
  echo "against the batch split in two, one process per half; the runs alternate."
  echo
  echo "$header"
  echo "$rows"
  split_batch 2
  best0="" bestp=""
  for run in $(seq $rounds); do
    run_batch "--jobs 0" "$out.0" 0,1 jobs 0
    best0=$(min "$best0" $ns)
    run_batch "2 processes" "$out.p" 0,1 processes
    bestp=$(min "$bestp" $ns)
  done
  echo
  awk -v b="$best0" -v p="$bestp" -v rounds=$rounds -v same0="$(same "$out.1" "$out.0")" \
    -v samep="$(same "$out.1" "$out.p")" 'BEGIN {
    printf "Best of %d: on two cores --jobs 0 runs at %.0f %% of the speed of 2 separate processes", rounds, 100 * p / b
    printf " (%.3f s against %.3f s), with %s as --jobs 1 (the processes: %s).\n", b / 1e9, p / 1e9, same0, samep }'
fi
rm -f "$batch" "$measures" "$out.1" "$out.0" "$out.p" "$bench"/cli-part-*
