#!/usr/bin/env bash
# Regenerates docs/screenshots/: a race in every theme, the end window's moment and the garage, from
# the windowed game at a fixed step with the autopilot (the same pictures every run on the same Mesa).
# Each picture is taken at a moment of the game (--screenshot-on), not at a frame count: the home
# visit before a race takes as long as the autopilot's choices make it. Needs a display or xvfb-run.
#   tools/screenshots/screenshots.sh [build dir, default build/release]
set -uo pipefail  # the autopilot reports unfinished races as a failure; only the pictures count
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
out=$root/docs/screenshots
mkdir -p "$out"
run() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
# A save that has reached theme N (0-based) with car CAR at level LEVEL (0-based), selected: the
# archive reads these from the preference store. A later theme raced with the starting car would
# show its wreck within seconds.
save() {
  python3 - "$1/prefs.sqlite" "$2" "$3" "$4" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)")
theme, car, level = (int(a) for a in sys.argv[2:5])
for key, value in [("themeIndex", theme), ("havacar_%d" % car, 1), ("selectCar", car),
                   ("car_level_%d" % car, level), ("car_gl_level_%d" % car, level // 3)]:
    db.execute("INSERT OR REPLACE INTO prefs (key, value) VALUES (?, ?)", (key, value))
db.commit()
PY
}
# shoot NAME THEME CAR LEVEL MOMENT [ARGS...]: one run of the game that quits once its picture is
# taken.
shoot() {
  local name=$1 data shots
  data=$(mktemp -d)
  shots=$(mktemp -d)
  save "$data" "$2" "$3" "$4"
  run "$build/roadbrawl" --data-dir "$data" --window 360x640 --quality high --no-vsync --autoplay --dt 0.0166667 \
    --seed 7 --seconds 400 --screenshot-on "$5=$shots/$name.png" "${@:6}" > "$shots/log.txt" 2>&1
  if [ -f "$shots/$name.png" ]; then
    cp "$shots/$name.png" "$out/$name.png"
    echo "$name.png"
  else
    echo "$name.png: not taken (see the log below)" >&2
    tail -5 "$shots/log.txt" >&2
  fi
  rm -rf "$data" "$shots"
}
# Eight seconds into the first race of each theme, each save with a car of its own (the autopilot
# only races, so it keeps the save's car, unless the level offers a car to try out and it takes it).
shoot race_city 0 101 2 BattleWindow@8 --races-only &
shoot race_desert 1 102 7 BattleWindow@8 --races-only &
shoot race_snow 2 103 10 BattleWindow@8 --races-only &
wait
shoot race_forest 3 104 16 BattleWindow@8 --races-only &
shoot race_neon 4 105 16 BattleWindow@8 --races-only &
shoot race_volcano 5 108 19 BattleWindow@8 --races-only &
wait
# The end window of a won first race, and the garage on the autopilot's home visit.
shoot end_window 0 101 2 EndWindow@0.2 --races-only &
shoot garage 0 101 2 MainWindow:car@0.4 --levels 3 &
wait
