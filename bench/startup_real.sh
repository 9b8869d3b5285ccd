#!/usr/bin/env bash
# The real game program's start on the demo game under a virtual display: from starting the
# program to its loading picture and to its first frame (the opening movie's; the title
# screen comes one frame after a click ends the movie, bench_startup's
# BM_StartUpToTheTitlesFirstFrame), the best and the median of several starts, on one core.
#
#   bench/startup_real.sh [build folder, default build/release] [starts, default 10]
#
# Without a display it starts its own virtual one (xvfb-run). Each start runs in a fresh copy of
# the demo game's folder (so it also writes the default configuration, as a first start does),
# pinned to one processor (TAVOLLE_BENCH_CPU, default 2). A probe loaded with LD_PRELOAD notes
# when frames are presented (bench/support/present_probe.cpp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
starts=${2:-10}
cpu=${TAVOLLE_BENCH_CPU:-2}
if [[ -z "${DISPLAY:-}" && -z "${TAVOLLE_BENCH_INNER:-}" ]]; then
  exec env TAVOLLE_BENCH_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$starts"
fi
probe="$build/bench/present_probe.so"
if [[ ! -x "$build/tavolle" || ! -f "$build/game/System.pac" || ! -f "$probe" ]]; then
  echo "startup_real.sh: build the game, the demo game and the probe first (tavolle, demo_game, tavolle_present_probe)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" && chmod 700 "$work/run"
loading=() first=()
for ((i = 0; i < starts; ++i)); do
  rm -rf "$work/game" && mkdir "$work/game"
  for pac in "$build"/game/*.pac; do ln -s "$pac" "$work/game/"; done
  rm -f "$work/presents"
  (
    cd "$work/game"
    start=$(date +%s%N)
    echo "$start" >"$work/start"
    exec env XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy \
      TAVOLLE_PRESENT_PROBE="$work/presents" LD_PRELOAD="$probe" taskset -c "$cpu" "$build/tavolle"
  ) >"$work/log" 2>&1 &
  pid=$!
  for ((wait = 0; wait < 300; ++wait)); do
    [[ -f "$work/presents" && $(wc -l <"$work/presents") -ge 2 ]] && break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [[ ! -f "$work/presents" || $(wc -l <"$work/presents") -lt 2 ]]; then
    echo "startup_real.sh: the game showed no frame:" >&2
    cat "$work/log" >&2
    exit 1
  fi
  start=$(cat "$work/start")
  loading+=($(( ($(sed -n 1p "$work/presents") - start) / 1000 )))
  first+=($(( ($(sed -n 2p "$work/presents") - start) / 1000 )))
done
summary() { # <what> <microseconds>...
  local what=$1
  shift
  printf '%s\n' "$@" | sort -n | awk -v what="$what" '{ v[NR] = $1 }
    END { printf "%-40s best %6.1f ms, median %6.1f ms\n", what, v[1] / 1000, v[int((NR + 1) / 2)] / 1000 }'
}
echo "the real program on the demo game, $starts starts on processor $cpu:"
summary "start to the loading picture" "${loading[@]}"
summary "start to the first frame (goal 150 ms)" "${first[@]}"
