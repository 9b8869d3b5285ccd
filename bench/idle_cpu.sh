#!/usr/bin/env bash
# The game's idle cost: the real program on the demo game, left alone on its title screen,
# measured in processor time per second of wall time (1.00 = one whole core), user and system
# time together, as the kernel counts them for the process and all its threads.
#
#   bench/idle_cpu.sh [build folder, default build/release] [seconds measured, default 10]
#
# Without a display it starts its own virtual one (xvfb-run). The game runs in a copy of the
# demo game's folder with a lock of its own, so it neither touches the build's game folder nor
# meets another copy of the game running on the machine. The first seconds (start-up and the
# title's opening) are not measured. TAVOLLE_IDLE_SETTLE=<seconds> changes that wait.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
seconds=${2:-10}
settle=${TAVOLLE_IDLE_SETTLE:-4}
if [[ -z "${DISPLAY:-}" && -z "${TAVOLLE_IDLE_INNER:-}" ]]; then
  exec env TAVOLLE_IDLE_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$seconds"
fi
# shellcheck source=support/real_game.sh
source "$root/bench/support/real_game.sh"
real_game_prepare idle_cpu.sh "$build"
cp -r "$build/game" "$work/game"

cd "$work/game"
XDG_RUNTIME_DIR="$work/run" "$build/tavolle" >"$work/log" 2>&1 &
game_pid=$!

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of the process (fields 14 and 15 of /proc/<pid>/stat, after the name).
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game_pid/stat"; }

sleep "$settle"
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "idle_cpu.sh: the game ended during start-up:" >&2
  cat "$work/log" >&2
  exit 1
fi
start_ticks=$(cpu_ticks)
start_ns=$(date +%s%N)
sleep "$seconds"
[[ -n "${TAVOLLE_IDLE_LOG:-}" ]] && cat "$work/log" >&2
# TAVOLLE_IDLE_SHOT=<file.png> keeps a picture of the display (ImageMagick), to see the screen.
[[ -n "${TAVOLLE_IDLE_SHOT:-}" ]] && import -window root "$TAVOLLE_IDLE_SHOT"
end_ticks=$(cpu_ticks)
end_ns=$(date +%s%N)
awk -v t=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" -v ns=$((end_ns - start_ns)) \
  'BEGIN { cpu = t / hz; wall = ns / 1e9;
           printf "idle on the title screen: %.3f s of processor time in %.2f s, %.1f %% of a core (goal: at most 10 %%)\n",
                  cpu, wall, 100 * cpu / wall }'
