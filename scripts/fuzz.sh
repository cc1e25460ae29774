#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build (the asan preset) for a while, starting from its seed
# corpus under tests/fuzz/corpus/, a few targets at a time. Prints each target's coverage (libFuzzer's
# `cov:` and `ft:` at the end of its run); an input that fails a target is kept under
# <build dir>/fuzz-artifacts/ and the script exits non-zero.
# Usage: scripts/fuzz.sh <build dir> [seconds per target] [target name]...
#   ROADBRAWL_JOBS sets how many targets run at once (default: the cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build dir}" && pwd)
seconds=${2:-20}
shift $(($# < 2 ? $# : 2))
jobs=${ROADBRAWL_JOBS:-$(nproc)}
# Targets that draw text open fontconfig, whose process-long caches LeakSanitizer would report.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("$build/tests/fuzz/$name"); done
else
  for target in "$build"/tests/fuzz/fuzz_*; do [ -x "$target" ] && targets+=("$target"); done
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no fuzz targets in $build/tests/fuzz (build the asan preset)"; exit 2; }

# One target: its seeds copied into a scratch corpus, then libFuzzer until the time is up. A slow
# input (over 10 s) counts as a failure, as a crash or a sanitizer report does.
run_one() {
  local target=$1 name corpus
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  [ -d "$root/tests/fuzz/corpus/$name" ] && cp -r "$root/tests/fuzz/corpus/$name/." "$corpus/"
  if (cd "$work" && "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=0 \
        -artifact_prefix="$artifacts/$name-" "$corpus" >"$work/$name.log" 2>&1); then
    echo "fuzz: $name ok $(grep -o 'cov: [0-9]* ft: [0-9]*' "$work/$name.log" | tail -1)"
  else
    echo "fuzz: $name FAILED (inputs in $artifacts)"
    tail -40 "$work/$name.log"
    return 1
  fi
}

echo "fuzz: ${#targets[@]} targets, ${seconds}s each, $jobs at a time"
failed=0
running=0
for target in "${targets[@]}"; do
  if [ $running -ge "$jobs" ]; then
    wait -n || failed=$((failed + 1))
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
while [ $running -gt 0 ]; do
  wait -n || failed=$((failed + 1))
  running=$((running - 1))
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ $failed -eq 0 ]
