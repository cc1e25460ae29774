#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs the game: a window when a display is
# available, otherwise the headless simulator. Arguments are passed to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/roadbrawl "$@"
else
  exec build/release/roadbrawl --headless "$@"
fi
