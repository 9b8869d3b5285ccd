#!/usr/bin/env bash
# Installs what is missing, builds the game and the demo game, and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" release
game="$root/build/release/game"
mkdir -p "$game"
cd "$game"
exec "$root/build/release/tavolle" "$@"
