#!/usr/bin/env bash
# Configures and builds one kind of build under build/<kind>:
#   release  optimised, what the player runs (default)
#   debug    with AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz     clang, sanitizers and the libFuzzer targets
#   tsan     with ThreadSanitizer: only the test programs of threaded code
# Extra arguments go to the build tool (for example a target name).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true

case "$kind" in
  release) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug)   args=(-DCMAKE_BUILD_TYPE=Debug -DTAVOLLE_SANITIZE=ON -DTAVOLLE_BENCH=OFF) ;;
  fuzz)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLLE_FUZZ=ON -DTAVOLLE_TESTS=OFF -DTAVOLLE_BENCH=OFF
                 -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  tsan)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVOLLE_TSAN=ON -DTAVOLLE_BENCH=OFF) ;;
  *) echo "build.sh: unknown build kind '$kind' (release, debug, fuzz, tsan)" >&2; exit 2 ;;
esac

cmake -S "$root" -B "$root/build/$kind" -G Ninja "${args[@]}" >/dev/null
targets=()
[[ $kind == tsan ]] && targets=(--target thread_tests)
cmake --build "$root/build/$kind" "${targets[@]}" "$@"
