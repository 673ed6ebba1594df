#!/usr/bin/env bash
# Installs the dependencies, builds the command-line program and opens the bundled example map,
# the native archive resources/examples/showcase.mvnx: its outline is printed, and the map is laid
# out and painted into a picture, build/showcase.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${MV_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${MV_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build_dir" --target mapvane >/dev/null
"$build_dir/tools/mapvane/mapvane" outline resources/examples/showcase.mvnx
"$build_dir/tools/mapvane/mapvane" render resources/examples/showcase.mvnx -o "$build_dir/showcase.png"
echo "picture of the map: $build_dir/showcase.png"
