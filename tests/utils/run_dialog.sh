#!/bin/sh
# Runs a dialog program on a virtual display of its own, waits for its window, gives it the
# keyboard focus and types the keys given (xdotool's key names); then waits for the program
# to end. Exits with the program's status, or 1 when its window never showed or it did not end.
# usage: run_dialog.sh PROGRAM KEY...
set -u
program=$1
shift
work=$(mktemp -d)
xvfb=
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes its display number once it accepts clients.
Xvfb -displayfd 9 -nolisten tcp -screen 0 800x600x24 9>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  grep -q . "$work/display" 2>/dev/null && break
  sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

"$program" &
app=$!
class=$(basename "$program")
window=$(timeout 20 xdotool search --sync --onlyvisible --class "$class" | head -n 1)
if [ -z "$window" ]; then
  echo "run_dialog.sh: no window of $class showed" >&2
  exit 1
fi
timeout 10 xdotool windowfocus --sync "$window"
sleep 0.3 # let the toolkit take the focus in before the keys arrive
xdotool key --delay 100 "$@"

for _ in $(seq 200); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
  echo "run_dialog.sh: $class did not end after the keys $*" >&2
  exit 1
fi
wait "$app"
status=$?
app=
exit $status
