#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for a bounded time (seconds, default 20) from its
# seed corpus, and replays the kept crash regressions. Fails when a target finds a crash.
# TAVOLLE_JOBS targets run at the same time (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
jobs=${TAVOLLE_JOBS:-$(nproc)}
shopt -s nullglob

# Runs one target; its report goes to <work>/report, its status is the script's.
run_target() {
  local target=$1 work=$2
  local name=${target##*/fuzz_}
  local seeds="$root/fuzz/corpus/$name"
  local corpus=("$work/corpus")
  mkdir -p "$work/corpus"
  [[ -d "$seeds" ]] && corpus+=("$seeds")
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" "${corpus[@]}" >"$work/log" 2>&1; then
    {
      echo "fuzz_$name found a problem:"
      tail -n 40 "$work/log"
      for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-*; do echo "  input kept at $crash"; done
    } >"$work/report"
    return 1
  fi
  { echo "-- fuzz_$name (${seconds}s)"; grep -E '^Done|stat::number_of_executed_units' "$work/log" | tail -n 1 || true; } >"$work/report"
}

targets=()
for target in "$root"/build/fuzz/fuzz/fuzz_*; do [[ -x "$target" ]] && targets+=("$target"); done

status=0
works=()
pids=()
for target in "${targets[@]}"; do
  # At most $jobs at once: wait for the oldest before starting another.
  if (( ${#pids[@]} >= jobs )); then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
  work=$(mktemp -d)
  works+=("$work")
  run_target "$target" "$work" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

for work in "${works[@]}"; do
  cat "$work/report"
  # Keep the work folder of a target that failed: its crash input is there.
  grep -q "found a problem" "$work/report" || rm -rf "$work"
done
exit $status
