#!/usr/bin/env bash
# Installs what is missing, builds the game and the demo game, and starts it in the game
# folder that the build made (build/release/game).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release
game="$root/build/release/game"
if [[ ! -f "$game/System.pac" ]]; then
  echo "play.sh: the build made no game folder at $game" >&2
  exit 1
fi
cd "$game"
exec "$root/build/release/tavolle" "$@"
