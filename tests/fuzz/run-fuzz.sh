#!/bin/sh
# Runs each fuzzer of a libFuzzer build for SECONDS, starting from its seed
# corpus in tests/fuzz/corpus/<name>/. New inputs go to BUILD/corpus/<name>/,
# crashes to BUILD/finds/<name>/, the output to BUILD/logs/<name>.log; a
# summary line per fuzzer ends the run, which fails if any fuzzer found a crash.
# Usage: tests/fuzz/run-fuzz.sh BUILD SECONDS [NAME...]   (default: every target)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
names=${*:-$(ls "$root/tests/fuzz/corpus")}

failed=""
for name in $names; do
  mkdir -p "$build/corpus/$name" "$build/finds/$name" "$build/logs"
  log="$build/logs/$name.log"
  echo "fuzzing $name for $seconds s (log: $log)"
  if ! "$build/tests/fuzz/$name" "$build/corpus/$name" "$root/tests/fuzz/corpus/$name" \
       -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
       -artifact_prefix="$build/finds/$name/" >"$log" 2>&1; then
    failed="$failed $name"
  fi
done

for name in $names; do
  log="$build/logs/$name.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | sed 's/^#[0-9]* *[A-Z]* *//')
  echo "$name: $execs execs; $last"
done
if [ -n "$failed" ]; then
  echo "crashes found by:$failed (inputs in $build/finds/)" >&2
  exit 1
fi
