#!/usr/bin/env bash
# Where the render thread's CPU time goes, sampled with Linux perf (call stacks by DWARF unwinding)
# and split by bench/render_split.py into our code and the OpenGL driver's work on the same thread.
# Two scenes, under Xvfb with Mesa's llvmpipe at 1280x720:
#   game       the rendered race of bench/render_race.sh (the game, seed 7, races only, UI included)
#   full-race  bench_race's BM_RaceRendered: the host and 12 computer cars firing, 600 frames
#   bench/render_split.sh game|full-race [build dir, default build/release] [quality low|high, default
#                         low] [cores, default 1] [frames of the game run, default 1200]
set -uo pipefail
scene=${1:?game or full-race}
build=${2:-build/release}
quality=${3:-low}
cores=${4:-1}
frames=${5:-1200}
hz=997
here=$(dirname "$0")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
case $scene in
  game)
    exe=roadbrawl
    command=("$build/roadbrawl" --data-dir "$data/save" --window 1280x720 --no-vsync --quality "$quality"
      --autoplay --races-only --levels 3 --dt 0.0166667 --seed 7 --frames "$frames")
    ;;
  full-race)
    exe=bench_race
    frames=600
    command=("$build/bench/bench_race" "--benchmark_filter=BM_RaceRendered/$([ "$quality" = high ] && echo 1 || echo 0)/")
    ;;
  *) echo "unknown scene $scene (game or full-race)" >&2; exit 2 ;;
esac
LP_NUM_THREADS=$cores taskset -c "0-$((cores - 1))" xvfb-run -a -s "-screen 0 1920x1080x24" \
  perf record -q -F $hz --call-graph dwarf,16384 -o "$data/perf.data" -- "${command[@]}" > "$data/out.txt" 2>&1
grep -E 'window:|BM_RaceRendered' "$data/out.txt" | sed 's/.*window: //'
perf script -i "$data/perf.data" -F tid,pid,comm,ip,sym,dso 2> /dev/null |
  python3 "$here/render_split.py" --exe "$exe" --hz $hz --frames "$frames"
