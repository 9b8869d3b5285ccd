# Shared by the benchmark scripts that run the real game program (sourced, not run): the check
# that the game and the demo game are built, a private work folder with a lock folder of its
# own, and the game process ended and the folder removed when the script exits.
#
#   real_game_prepare <script name> <build folder>   sets work; game_pid is for the caller

real_game_prepare() {
  local name=$1 build=$2
  if [[ ! -x "$build/tavolle" || ! -f "$build/game/System.pac" ]]; then
    echo "$name: build the game and the demo game first ($build/tavolle, $build/game)" >&2
    exit 1
  fi
  work=$(mktemp -d)
  game_pid=
  trap real_game_cleanup EXIT
  mkdir -p "$work/run" && chmod 700 "$work/run"
}

real_game_cleanup() {
  if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
