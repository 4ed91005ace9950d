#!/usr/bin/env bash
# Runs every fuzz target at once for FUZZ_SECONDS each, then prints one line per target.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS TARGET...
# Each target starts from its seeds in tests/corpus/<target>/ and grows a working corpus in
# BUILD_DIR/corpus/<target>/ (the seeds stay as they are); a crashing input lands in
# BUILD_DIR/findings/<target>/, the fuzzer's output in BUILD_DIR/logs/<target>.log.
set -uo pipefail
build=$1 seconds=$2
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# A zone with summer time and, before 1909, an offset in seconds: local date-times meet both.
export TZ=${FUZZ_TZ:-Europe/Amsterdam}

pids=()
for t in "$@"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs"
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t/" "$build/corpus/$t" "$here/tests/corpus/$t" \
    >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
done

printf '%-14s %8s %14s %8s %9s\n' target seconds executions corpus findings
for t in "$@"; do
  log="$build/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  secs=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  units=$(find "$build/corpus/$t" -type f | wc -l)
  found=$(find "$build/findings/$t" -type f | wc -l)
  printf '%-14s %8s %14s %8s %9s\n' "$t" "${secs:-?}" "${runs:-?}" "$units" "$found"
  [ "$found" -eq 0 ] || failed=1
done
[ "$failed" -eq 0 ] || echo "fuzz: findings or a failed run; see $build/findings and $build/logs" >&2
exit "$failed"
