#!/usr/bin/env bash
# The web build and its end-to-end test in a real browser: builds the web preset (its libraries made
# by scripts/deps-web.sh and cached in build/web-deps; the content tools from build/release) and runs
# tests/web/page_test.py in headless Chromium. Without the emscripten or the chromium package it
# skips with one line and exits 0, so CI can always call it.
# Usage: scripts/test-web.sh [--shots DIR]   (DIR keeps the test's screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for pair in emcc:emscripten chromium:chromium; do
  if ! command -v "${pair%%:*}" >/dev/null 2>&1; then
    echo "test-web.sh: skipped: the ${pair#*:} package is not installed"
    exit 0
  fi
done
start=$SECONDS
bash scripts/deps-web.sh
bash scripts/build.sh web all web_requests
echo "test-web.sh: built the web preset in $((SECONDS - start)) s"
# Debian's python3 has the protocol client (python3-websocket) and the font tools.
/usr/bin/python3 tests/web/page_test.py build/web "$@"
