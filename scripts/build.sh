#!/usr/bin/env bash
# Configures and builds the project into build/ (or $MV_BUILD_DIR). Extra arguments go to cmake.
# With ccache installed (scripts/install-deps.sh installs it), compiles go through it; the cache
# lives outside the clone (~/.ccache), and paths are taken relative to the clone, so every clone
# on the machine shares it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MV_BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${MV_BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" "$@" >/dev/null
cmake --build "$build_dir"
