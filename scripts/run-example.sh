#!/usr/bin/env bash
# Installs the dependencies, builds the command-line program and opens the bundled example map,
# the native archive resources/examples/showcase.mvnx: its outline is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${MV_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${MV_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build_dir" --target mapvane >/dev/null
exec "$build_dir/tools/mapvane/mapvane" outline resources/examples/showcase.mvnx
