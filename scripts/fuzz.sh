#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for a bounded time (seconds, default 20) from its
# seed corpus, and replays the kept crash regressions. Fails when a target finds a crash.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
status=0
shopt -s nullglob
for target in "$root"/build/fuzz/fuzz/fuzz_*; do
  [[ -x "$target" ]] || continue
  name=${target##*/fuzz_}
  seeds="$root/fuzz/corpus/$name"
  work=$(mktemp -d)
  echo "-- fuzz_$name (${seconds}s)"
  corpus=("$work")
  [[ -d "$seeds" ]] && corpus+=("$seeds")
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" "${corpus[@]}" >"$work/log" 2>&1; then
    echo "fuzz_$name found a problem:"; tail -n 40 "$work/log"
    for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-*; do echo "  input kept at $crash"; done
    status=1
    continue
  fi
  grep -E '^Done|stat::number_of_executed_units' "$work/log" | tail -n 1 || true
  rm -rf "$work"
done
exit $status
