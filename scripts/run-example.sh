#!/usr/bin/env bash
# Installs the dependencies, builds the programs and opens the bundled example map, the native
# archive resources/examples/showcase.mvnx: with a display ($DISPLAY or $WAYLAND_DISPLAY) in the
# desktop viewer; without one its outline is printed and the map is laid out and painted into a
# picture, <build dir>/showcase.png, with the command line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${MV_BUILD_DIR:-build}
example=resources/examples/showcase.mvnx
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${MV_BUILD_TYPE:-RelWithDebInfo} >/dev/null
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$build_dir" --target mapvane-viewer >/dev/null
  echo "Opening $example in the desktop viewer"
  exec "$build_dir/app/mapvane-viewer" "$example"
fi
echo "No display found: rendering the showcase instead"
cmake --build "$build_dir" --target mapvane >/dev/null
"$build_dir/tools/mapvane/mapvane" outline "$example"
"$build_dir/tools/mapvane/mapvane" render "$example" -o "$build_dir/showcase.png"
echo "picture of the map: $build_dir/showcase.png"
