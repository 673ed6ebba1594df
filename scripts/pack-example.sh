#!/usr/bin/env bash
# Packs the bundled example archive resources/examples/showcase.mvnx from showcase.xml and the
# pictures it shows. The archive is committed; run this after changing either. The same input
# always gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MV_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${MV_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build_dir" --target mapvane >/dev/null
"$build_dir/tools/mapvane/mapvane" pack resources/examples/showcase.mvnx resources/examples/showcase.xml \
  resources/examples/pictures/chart.png resources/examples/pictures/sun.png
