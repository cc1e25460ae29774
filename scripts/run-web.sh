#!/usr/bin/env bash
# Builds the web preset (installing what it needs, see scripts/deps-web.sh) and serves the page on
# this machine; prints the address to open in a browser. Ctrl-C stops the server.
# Usage: scripts/run-web.sh [PORT]   (default 8080)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps-web.sh
bash scripts/build.sh web
exec /usr/bin/python3 tools/webcontent/serve.py build/web --port "${1:-8080}"
