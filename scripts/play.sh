#!/usr/bin/env bash
# Installs what is missing, builds the game, its companion programs and the demo game, and
# starts the game in the game folder that the build made (build/release/game).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Only what playing needs: the game program, its two companion programs and the demo game (the
# tests and benchmarks are test.sh's to build).
"$root/scripts/build.sh" release --target tavolle settings font demo_game
game="$root/build/release/game"
if [[ ! -f "$game/System.pac" ]]; then
  echo "play.sh: the build made no game folder at $game" >&2
  exit 1
fi
cd "$game"
exec "$root/build/release/tavolle" "$@"
