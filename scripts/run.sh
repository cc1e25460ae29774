#!/usr/bin/env bash
# Installs what is missing, builds the game with its content and tools (no tests, no benchmarks) and
# runs it: a window when a display is available, otherwise the headless simulator. Arguments are
# passed to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
bash scripts/build.sh release roadbrawl
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/roadbrawl "$@"
else
  exec build/release/roadbrawl --headless "$@"
fi
