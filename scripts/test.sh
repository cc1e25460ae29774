#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs every test. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
# The rendering tests need a display: without one, the whole run goes through a virtual X server
# (Mesa's software OpenGL draws into it); with none available they skip.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset release -j "$jobs"
else
  ctest --preset release -j "$jobs"
fi
