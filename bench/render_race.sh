#!/usr/bin/env bash
# The rendered race: the windowed game at 1280x720 under a virtual X server with Mesa's software
# OpenGL (llvmpipe), the autopilot driving levels of seed 7 at a fixed step, no vsync. Runs each
# graphics quality pinned to 1 core and to 4 cores (llvmpipe's threads set to match) and prints the
# game's own end-of-run line: frames actually presented (swapped) per second, draw calls and
# triangles per frame, and the CPU time per frame of our render code.
#   bench/render_race.sh [build dir, default build/release] [frames, default 1200]
set -uo pipefail  # the autopilot reports unfinished races as a failure; only the figures count
build=${1:-build/release}
frames=${2:-1200}
for quality in low high; do
  for cores in 1 4; do
    data=$(mktemp -d)
    cpus=$(seq -s, 0 $((cores - 1)))
    line=$(LP_NUM_THREADS=$cores taskset -c "$cpus" xvfb-run -a -s "-screen 0 1920x1080x24" \
      "$build/roadbrawl" --data-dir "$data" --window 1280x720 --no-vsync --quality "$quality" --autoplay --levels 3 \
      --dt 0.0166667 --seed 7 --frames "$frames" 2>&1 | grep 'window:' | sed 's/.*window: //')
    echo "$quality, $cores core(s): $line"
    rm -rf "$data"
  done
done
