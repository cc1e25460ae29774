#!/usr/bin/env bash
# Configures a CMake preset and builds the given targets (all of the preset's default targets when
# none are named). Compiles through ccache when it is installed: the cache lives outside the clone
# (CCACHE_DIR, else $XDG_CACHE_HOME/roadbrawl/ccache) and paths are hashed relative to the clone's
# root, so every clone on the machine, CI's fresh ones included, reuses the last build's objects.
# Usage: scripts/build.sh <preset> [target]...   (ROADBRAWL_JOBS sets the parallel jobs; default: cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=${1:?preset (release, debug, asan)}
shift
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/roadbrawl/ccache}
  export CCACHE_BASEDIR=$root
  export CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset "$preset" "${launcher[@]}" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build --preset "$preset" -j "${ROADBRAWL_JOBS:-$(nproc)}" "${targets[@]}"
