#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the optimised build,
# the sanitizer build, and a short run of every fuzz target.
# Without a display it starts a virtual one (Xvfb) for the tests that open a window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

if [[ -z "${DISPLAY:-}" && -z "${TAVOLLE_UNDER_XVFB:-}" ]]; then
  export TAVOLLE_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
export SDL_AUDIODRIVER=dummy

jobs=$(nproc)
status=0
for kind in release debug; do
  echo "== $kind build"
  "$root/scripts/build.sh" "$kind"
  echo "== $kind tests"
  (cd "$root/build/$kind" && ctest --output-on-failure -j "$jobs") || status=1
done

echo "== fuzz targets"
"$root/scripts/build.sh" fuzz
"$root/scripts/fuzz.sh" "${TAVOLLE_FUZZ_SECONDS:-20}" || status=1
exit $status
