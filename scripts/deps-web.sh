#!/usr/bin/env bash
# What the web build needs before CMake runs: the Debian packages of scripts/packages-web.txt, and
# the libraries of scripts/web-sources.txt built for WebAssembly. Each library comes from its Debian
# source package (apt-get source, through a deb-src line this script adds), is built with the
# Emscripten toolchain and installed into <deps dir>/prefix; header-only libraries are used as
# Debian installs them (linked into <deps dir>/prefix/include). A library whose stamp records the
# same version and recipe is not built again, so a warm run takes a second.
#
# Usage: scripts/deps-web.sh [--no-install] [DEPS_DIR]     (default DEPS_DIR: build/web-deps)
#   --no-install   check the packages instead of installing them (exit 3 when one is missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
install=1
if [ "${1:-}" = "--no-install" ]; then
  install=0
  shift
fi
deps=$(realpath -m "${1:-$root/build/web-deps}")
prefix=$deps/prefix
jobs=${ROADBRAWL_JOBS:-4}
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# --- packages ------------------------------------------------------------------------------------
mapfile -t wanted < <(grep -v '^\s*#' "$root/scripts/packages-web.txt" | sed 's/\s.*//' | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ $install -eq 0 ]; then
    echo "deps-web: not installed: ${missing[*]}" >&2
    exit 3
  fi
  echo "deps-web: installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- source packages -----------------------------------------------------------------------------
# Debian's own archive, as a deb-src line beside the deb lines the machine already has.
debsrc=/etc/apt/sources.list.d/roadbrawl-deb-src.sources
have_debsrc() { grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; }
if ! have_debsrc; then
  echo "deps-web: adding $debsrc"
  . /etc/os-release
  "${sudo[@]}" tee "$debsrc" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME $VERSION_CODENAME-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $VERSION_CODENAME-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo[@]}" apt-get update -qq
fi

toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
[ -f "$toolchain" ] || { echo "deps-web: $toolchain is missing (package emscripten)" >&2; exit 1; }
mkdir -p "$deps/src" "$prefix/include" "$prefix/lib"
# Every library gets the same code generation as the game (see cmake/WebDependencies.cmake).
export CFLAGS="-O2" CXXFLAGS="-O2"
# emcc runs JavaScript tools that need Debian's Node.js modules (node-acorn), wherever node came from.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Fetches source package $1 at the pinned version $2 into $deps/src; prints the source directory.
fetch() {
  local pkg=$1 pinned=$2 version=$2
  local upstream=${pinned%-*}
  local dir=$deps/src/$pkg-$upstream
  if [ -f "$dir/.fetched" ]; then
    echo "$dir"
    return
  fi
  local served
  served=$(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p')
  if ! grep -qxF -e "$pinned" <<<"$served"; then
    version=$(grep -F -e "$upstream-" <<<"$served" | grep -m1 "^$upstream-" || true)
    if [ -z "$version" ]; then
      echo "deps-web: the archive serves no $pkg $upstream (pinned $pinned in scripts/web-sources.txt;" \
        "it serves: $(echo $served))" >&2
      exit 1
    fi
    echo "deps-web: warning: $pkg $pinned is gone from the archive; using $version of the same upstream version" >&2
  fi
  rm -rf "$dir"
  (cd "$deps/src" && apt-get source -qq "$pkg=$version" >&2)
  [ -d "$dir" ] || { echo "deps-web: apt-get source did not unpack $dir" >&2; exit 1; }
  echo "$version" > "$dir/.fetched"
  echo "$dir"
}

# Builds a CMake project $2 for the web and installs it into $prefix; $1 names the build folder,
# the rest are cache settings.
cmake_build() {
  local name=$1 src=$2
  shift 2
  local log=$deps/build/$name.log status=0
  rm -rf "$deps/build/$name"
  mkdir -p "$deps/build"
  (cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
     -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$deps/build/$name" -j "$jobs" && cmake --install "$deps/build/$name") >"$log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    tail -n 30 "$log" >&2
    echo "deps-web: building $name failed; the whole log is $log" >&2
    exit 1
  fi
}

build_libsdl2() {
  cmake_build sdl2 "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}

build_freetype() {
  # Fonts are plain TrueType files: no compressed formats, no shaping library.
  cmake_build freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_bullet() {
  # As Debian builds its single-precision libraries, without the demos and extras.
  cmake_build bullet "$1" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF
}

build_sqlite3() {
  # The amalgamation is generated from the source tree by SQLite's own build on this machine (its
  # generators are host programs and Tcl scripts); our CMake project compiles it for the web.
  local gen=$deps/build/sqlite3-amalgamation status=0
  rm -rf "$gen"
  mkdir -p "$gen"
  (cd "$gen" && env -u CFLAGS -u CXXFLAGS "$1/configure" --disable-tcl &&
    make -j "$jobs" sqlite3.c sqlite3.h) >"$gen.log" 2>&1 || status=$?
  if [ $status -ne 0 ]; then
    tail -n 30 "$gen.log" >&2
    echo "deps-web: generating the SQLite amalgamation failed; the whole log is $gen.log" >&2
    exit 1
  fi
  cmake_build sqlite3 "$root/cmake/web/sqlite3" -DSQLITE_AMALGAMATION_DIR="$gen"
}

# The libraries each package must leave in $prefix/lib (cmake/WebDependencies.cmake links them).
products_of() {
  case $1 in
    bullet) echo libBulletDynamics.a libBulletCollision.a libLinearMath.a ;;
    libsdl2) echo libSDL2.a ;;
    freetype) echo libfreetype.a ;;
    sqlite3) echo libsqlite3.a ;;
  esac
}

recipe_of() { sed -n "/^build_$1() {/,/^}/p" "$0"; declare -p CFLAGS CXXFLAGS; }

# A second level of cache outside the build tree, like ccache's: a fresh clone (CI's) on a machine
# that has built these libraries before copies them instead of building them again. It holds one
# set, keyed by every library's stamp and the compiler.
cache_root=${ROADBRAWL_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/roadbrawl/web-deps}
wanted_stamps() {
  while read -r pkg pinned <&4; do
    case "$pkg" in '' | \#*) continue ;; esac
    echo "$pkg $pinned $(recipe_of "$pkg" | cksum | cut -d' ' -f1)"
  done 4< "$root/scripts/web-sources.txt"
  emcc --version | head -n 1
}
cache_key=$(wanted_stamps | cksum | cut -d' ' -f1)
restore_from_cache() {
  local cached=$cache_root/$cache_key
  [ -f "$cached/complete" ] || return 1
  rm -rf "$prefix"
  mkdir -p "$deps"
  cp -a "$cached/prefix" "$prefix"
  cp "$cached"/*.stamp "$deps/"
  echo "deps-web: the web libraries came from $cached"
}
all_current() {
  while read -r pkg pinned <&4; do
    case "$pkg" in '' | \#*) continue ;; esac
    [ "$(cat "$deps/$pkg.stamp" 2>/dev/null)" = "$pkg $pinned $(recipe_of "$pkg" | cksum | cut -d' ' -f1)" ] || return 1
  done 4< "$root/scripts/web-sources.txt"
}
all_current || restore_from_cache || true

while read -r pkg pinned <&3; do
  case "$pkg" in '' | \#*) continue ;; esac
  stamp=$deps/$pkg.stamp
  want="$pkg $pinned $(recipe_of "$pkg" | cksum | cut -d' ' -f1)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then continue; fi
  src=$(fetch "$pkg" "$pinned")
  echo "deps-web: building $pkg $(cat "$src/.fetched") for the web"
  "build_${pkg}" "$src"
  for lib in $(products_of "$pkg"); do
    [ -f "$prefix/lib/$lib" ] || { echo "deps-web: building $pkg made no $prefix/lib/$lib" >&2; exit 1; }
  done
  echo "$want" > "$stamp"
done 3< "$root/scripts/web-sources.txt"
if [ ! -f "$cache_root/$cache_key/complete" ] && mkdir -p "$cache_root" 2>/dev/null; then
  rm -rf "${cache_root:?}"/*
  mkdir -p "$cache_root/$cache_key"
  cp -a "$prefix" "$cache_root/$cache_key/prefix"
  cp "$deps"/*.stamp "$cache_root/$cache_key/"
  touch "$cache_root/$cache_key/complete"
fi

# Header-only libraries, as installed.
for dir in fmt spdlog nlohmann stb; do
  [ -d "/usr/include/$dir" ] || { echo "deps-web: /usr/include/$dir is missing (scripts/packages.txt)" >&2; exit 1; }
  ln -sfn "/usr/include/$dir" "$prefix/include/$dir"
done
