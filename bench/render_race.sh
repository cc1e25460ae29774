#!/usr/bin/env bash
# The rendered race: the windowed game at 1280x720 under a virtual X server with Mesa's software
# OpenGL (llvmpipe), the autopilot racing levels of seed 7 at a fixed step (racing only: no home
# screen between the races), no vsync. Runs each graphics quality pinned to 1 core and to 4 cores
# (llvmpipe's threads set to match), each several times, and prints the game's own end-of-run line
# of the median run (by frames per second): frames actually presented (swapped) per second, draw
# calls and triangles per frame, the time of our render code per frame on the wall clock and in CPU
# of the render thread, our culling/sorting/batching alone, the time spent in the swap, and the
# CPU time of the whole run per frame. The machine's load average is printed before and after: on
# a shared machine the frame rates are only as good as the cores are free.
#   bench/render_race.sh [build dir, default build/release] [frames, default 1200] [runs, default 3]
set -uo pipefail  # the autopilot reports unfinished races as a failure; only the figures count
build=${1:-build/release}
frames=${2:-1200}
runs=${3:-3}
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for quality in low high; do
  for cores in 1 4; do
    cpus=$(seq -s, 0 $((cores - 1)))
    lines=()
    for _ in $(seq "$runs"); do
      data=$(mktemp -d)
      # The CPU time of the whole run (the game, llvmpipe's threads and the X server), which a busy
      # machine does not inflate the way it does the wall clock.
      TIMEFORMAT='%U %S'
      { time LP_NUM_THREADS=$cores taskset -c "$cpus" xvfb-run -a -s "-screen 0 1920x1080x24" \
        "$build/roadbrawl" --data-dir "$data" --window 1280x720 --no-vsync --quality "$quality" --autoplay \
        --races-only --levels 3 --dt 0.0166667 --seed 7 --frames "$frames" > "$data/out.txt" 2>&1; } 2> "$data/cpu.txt"
      cpu=$(awk -v n="$frames" '{printf "%.2f", ($1 + $2) * 1000 / n}' "$data/cpu.txt")
      lines+=("$(grep 'window:' "$data/out.txt" | sed 's/.*window: //'); CPU of the whole run $cpu ms per frame")
      rm -rf "$data"
    done
    median=$(printf '%s\n' "${lines[@]}" | sed -n 's/.*(\([0-9.]*\) fps).*/\1 &/p' | sort -n |
      sed -n "$(((runs + 1) / 2))p" | cut -d' ' -f2-)
    echo "$quality, $cores core(s), median of $runs: $median"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
