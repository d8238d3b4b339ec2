#!/usr/bin/env bash
# Builds a configure preset with a profile-guided engine and command line
# (GCC): first an instrumented quorvel-cli, which differentiates a training set
# (the expression table, also as JSON, traced and with its steps; long inputs
# of every family the bench measures; its worst cases, shorter; and random
# lines), then the whole build, those two compiled with that profile. Within a
# function the training ran, code it never reached is taken as cold, so every
# kind of input is in it.
# Usage: build-pgo.sh PRESET BUILD_DIR JOBS [CMAKE_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1 dir=$2 jobs=$3
shift 3

# A chain of n copies of a term joined by an operator.
chain() { awk -v t="$1" -v op="$2" -v n="$3" 'BEGIN {
  s = t; for (i = 1; i < n; i++) s = s op t; print s }'; }
# x wrapped n times in a prefix and ")", the prefixes taken in turn.
wrapped() { awk -v n="$2" -v prefixes="$1" 'BEGIN {
  k = split(prefixes, p, " "); s = "x"
  for (i = 0; i < n; i++) s = p[i % k + 1] s ")"; print s }'; }
# A polynomial of signed terms c*x^e, about n characters long.
polynomial() { awk -v n="$1" 'BEGIN {
  srand(7); s = "3*x^2+2*x+1+5*x^3"
  while (length(s) < n) s = s (rand() < 1 / 3 ? "-" : "+") int(1 + 99 * rand()) "*x^" int(41 * rand())
  print s }'; }

# Lines of n characters drawn from a set, as a user who mistypes might give them.
random_lines() { awk -v lines="$1" -v n="$2" -v set="$3" 'BEGIN {
  srand(11); k = length(set)
  for (l = 0; l < lines; l++) {
    s = ""; for (i = 0; i < n; i++) s = s substr(set, int(k * rand()) + 1, 1); print s } }'; }

training() {
  for _ in $(seq 100); do cat bench/table.txt; done
  for n in 1000 4000 32000; do
    polynomial $n
    chain x + $((n / 2))
    chain x - $((n / 2))
  done
  chain x '*' 500
  chain x / 500
  chain x '^' 150
  echo "x$(chain '^' '' 200)"
  echo "x$(chain '*' '' 1000)"
  wrapped "sin( cos(" 150
  wrapped "(" 8000
  wrapped "-(" 500
  wrapped "sin(" 200 | tr -d ')'
  random_lines 50 1000 " !#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_abcdefghijklmnopqrstuvwxyz{|}~"
  random_lines 50 300 "+-*/^()0123456789x."
}

rm -rf "${dir:?}/pgo"
cmake --preset "$preset" -DQUORVEL_PGO=generate "$@"
cmake --build "$dir" -j "$jobs" --target quorvel-cli
cli=$dir/cli/quorvel-cli
training | "$cli" >/dev/null 2>&1
"$cli" --json <bench/table.txt >/dev/null 2>&1
"$cli" --json --trace <bench/table.txt >/dev/null 2>&1
"$cli" --steps <bench/table.txt >/dev/null 2>&1
cmake --preset "$preset" -DQUORVEL_PGO=use "$@"
cmake --build "$dir" -j "$jobs"
