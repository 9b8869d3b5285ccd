#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the optimised build,
# the sanitizer build, the tests of threaded code under ThreadSanitizer, and a short run of
# every fuzz target. Ends with one summary line: passed and failed tests, and the skipped
# ones apart when there are any.
# Without a display it starts a virtual one (Xvfb) for the tests that open a window.
# TAVOLLE_JOBS bounds the parallel jobs (default: every core); TAVOLLE_FUZZ_SECONDS sets
# how long each fuzz target runs (default 20).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The run restarted under the virtual display has its packages already.
[[ -n "${TAVOLLE_UNDER_XVFB:-}" ]] || "$root/scripts/install-deps.sh"

if [[ -z "${DISPLAY:-}" && -z "${TAVOLLE_UNDER_XVFB:-}" ]]; then
  export TAVOLLE_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export SDL_AUDIODRIVER=dummy

jobs=${TAVOLLE_JOBS:-$(nproc)}
export TAVOLLE_JOBS=$jobs
# A heading with the time since the start, so slow steps show in the log.
phase() { printf '== %s (at %dm%02ds)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }
status=0
summary=()
phase "formatting"
format="clean"
"$root/scripts/check-format.sh" || { status=1; format="NOT FORMATTED"; }

passed=0
failed=0
skipped=0
for kind in release debug tsan; do
  phase "$kind build"
  "$root/scripts/build.sh" "$kind" -j "$jobs"
  if [[ $kind == release ]]; then
    phase "demo game check"
    "$root/build/release/tavolle-kit" check "$root/build/release/game" \
      --sources "$root/demo/scripts" -I "$root/demo/scripts/include" || status=1
  fi
  phase "$kind tests"
  log="$root/build/$kind/ctest.log"
  (cd "$root/build/$kind" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$log" || status=1
  line=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1 || true)
  summary+=("$kind: ${line:-no test summary}")
  # ctest counts a skipped test as passed; its list of tests that did not run names them.
  skips=$(grep -cE '^[[:space:]]+[0-9]+ - .+ \(Skipped\)$' "$log" || true)
  if [[ $line =~ ([0-9]+)\ tests\ failed\ out\ of\ ([0-9]+) ]]; then
    failed=$((failed + BASH_REMATCH[1]))
    passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1] - skips))
    skipped=$((skipped + skips))
  else
    status=1
  fi
done

phase "fuzz targets"
"$root/scripts/build.sh" fuzz -j "$jobs" --target fuzz_targets
fuzz="passed"
"$root/scripts/fuzz.sh" "${TAVOLLE_FUZZ_SECONDS:-20}" || { status=1; fuzz="FAILED"; }

phase "summary"
printf '%s\n' "${summary[@]}"
echo "formatting: $format"
echo "fuzz: $fuzz"
if ((skipped > 0)); then
  echo "$passed passed, $failed failed, $skipped skipped"
else
  echo "$passed passed, $failed failed"
fi
exit $status
