#!/usr/bin/env bash
# The real game program's memory after a play of the demo game: started under a virtual
# display, its opening movie clicked away, a new game started from the title with Return, then
# clicked on (and now and then the wheel turned to the backlog and back) for a while, as a
# player reads. Reports the peak resident memory (VmHWM) and the resident memory at the end
# (VmRSS) from /proc (goal: under 150 MB).
#
#   bench/memory.sh [build folder, default build/release] [seconds of play, default 60]
#
# Without a display it starts its own virtual one (xvfb-run). Needs xdotool. The game runs in a
# copy of the demo game's folder with a lock of its own. TAVOLLE_BENCH_SHOT=<file.png> keeps a
# picture of the display at the end, to see where the play got to.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
seconds=${2:-60}
if [[ -z "${DISPLAY:-}" && -z "${TAVOLLE_BENCH_INNER:-}" ]]; then
  exec env TAVOLLE_BENCH_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$seconds"
fi
command -v xdotool >/dev/null || { echo "memory.sh: needs xdotool" >&2; exit 1; }

# shellcheck source=support/real_game.sh
source "$root/bench/support/real_game.sh"
real_game_prepare memory.sh "$build"
mkdir -p "$work/game"
for pac in "$build"/game/*.pac; do ln -s "$pac" "$work/game/"; done

cd "$work/game"
XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy \
  "$build/tavolle" >"$work/log" 2>&1 &
game_pid=$!
window=
for ((i = 0; i < 200; ++i)); do
  window=$(xdotool search --onlyvisible --pid "$game_pid" --name Tavolle 2>/dev/null | head -1) || true
  [[ -n "$window" ]] && break
  sleep 0.1
done
if [[ -z "$window" ]]; then
  echo "memory.sh: the game opened no window:" >&2
  cat "$work/log" >&2
  exit 1
fi
status() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$game_pid/status"; }

xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
sleep 2
xdotool mousemove --window "$window" 400 300 click 1 # the opening movie ends
sleep 3
title_rss=$(status VmRSS)
xdotool key --window "$window" Return # new game, from the title's first item
sleep 2
end=$(($(date +%s) + seconds))
clicks=0
while (($(date +%s) < end)); do
  kill -0 "$game_pid" 2>/dev/null || { echo "memory.sh: the game ended during the play:" >&2; cat "$work/log" >&2; exit 1; }
  xdotool mousemove --window "$window" 400 500 click 1
  clicks=$((clicks + 1))
  if ((clicks % 40 == 0)); then # the backlog, up and away again
    xdotool click 4 && sleep 0.5 && xdotool click 3
  fi
  sleep 0.15
done
# TAVOLLE_BENCH_SHOT=<file.png> keeps a picture of the display at the end (ImageMagick).
[[ -n "${TAVOLLE_BENCH_SHOT:-}" ]] && import -window root "$TAVOLLE_BENCH_SHOT"
hwm=$(status VmHWM)
rss=$(status VmRSS)
awk -v hwm="$hwm" -v rss="$rss" -v title="$title_rss" -v s="$seconds" -v c="$clicks" 'BEGIN {
  printf "on the title screen: resident %.1f MB (VmRSS)\n", title / 1024
  printf "after %d s of play (%d clicks): peak resident %.1f MB (VmHWM), resident now %.1f MB (VmRSS); goal: under 150 MB\n",
         s, c, hwm / 1024, rss / 1024 }'
