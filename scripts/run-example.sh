#!/usr/bin/env bash
# Installs the dependencies, builds the command-line program and opens the bundled example map.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
MV_BUILD_DIR=${MV_BUILD_DIR:-build} bash scripts/build.sh --target mapvane >/dev/null
exec "${MV_BUILD_DIR:-build}/tools/mapvane/mapvane" --help
