#!/usr/bin/env bash
# Regenerates docs/screenshots/: a race in every theme and the end window's moment, from the windowed
# game at a fixed step with the autopilot (the same pictures every run on the same Mesa). Needs a
# display or xvfb-run.
#   tools/screenshots/screenshots.sh [build dir, default build/release]
set -uo pipefail  # the autopilot reports unfinished races as a failure; only the pictures count
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
out=$root/docs/screenshots
mkdir -p "$out"
run() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
# A save that starts in theme N (0-based): the archive reads the theme index from the preference store.
save_in_theme() {
  python3 - "$1/prefs.sqlite" "$2" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)")
db.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES ('themeIndex', ?)", (int(sys.argv[2]),))
db.commit()
PY
}
themes=(city desert snow forest neon volcano)
for i in "${!themes[@]}"; do
  data=$(mktemp -d)
  save_in_theme "$data" "$i"
  run "$build/roadbrawl" --data-dir "$data" --window 360x640 --quality high --autoplay --dt 0.0166667 --seed 7 \
    --frames 1400 --screenshot "$out/race_${themes[$i]}.png" > /dev/null 2>&1
  rm -rf "$data"
  echo "race_${themes[$i]}.png"
done
# The end window: the first race played to its finish (coarser steps to get there sooner).
data=$(mktemp -d)
run "$build/roadbrawl" --data-dir "$data" --window 360x640 --quality high --autoplay --dt 0.05 --seed 7 \
  --seconds 75 --screenshot "$out/end_window.png" > /dev/null 2>&1
rm -rf "$data"
echo end_window.png
