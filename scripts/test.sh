#!/usr/bin/env bash
# Installs what is missing, builds a preset with its tests and runs every test. Exits non-zero on any
# failure. The release preset also builds the benchmarks, so a change that breaks one shows here.
# Usage: scripts/test.sh [--preset release|debug|asan] [--no-bench]
#   --no-bench  leave the benchmark programs unbuilt (CI: no test runs them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=release
bench=yes
while [ $# -gt 0 ]; do
  case $1 in
    --preset) preset=${2:?--preset takes a name}; shift 2 ;;
    --no-bench) bench=no; shift ;;
    *) echo "test.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
bash scripts/deps.sh
# The folders of src/game include each other one way only (tools/depcheck/README.md).
python3 tools/depcheck/depcheck.py
jobs=${ROADBRAWL_JOBS:-$(nproc)}
targets=(all)
[ "$bench" = yes ] && [ "$preset" = release ] && targets+=(benchmarks)
start=$SECONDS
bash scripts/build.sh "$preset" "${targets[@]}"
echo "test.sh: built $preset in $((SECONDS - start)) s"
if [ "$preset" = asan ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
fi
start=$SECONDS
# The rendering tests need a display: without one, the whole run goes through a virtual X server
# (Mesa's software OpenGL draws into it); with none available they skip. The sanitizer build runs
# without it: the session bus and Mesa keep allocations that LeakSanitizer reports as leaks, some
# from modules already unloaded, which no suppression can name.
if [ "$preset" != asan ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset "$preset" -j "$jobs"
else
  ctest --preset "$preset" -j "$jobs"
fi
echo "test.sh: ran the $preset tests in $((SECONDS - start)) s"
