#!/usr/bin/env bash
# Installs the dependencies, checks the floors' includes, builds everything with warnings as errors and runs all tests,
# then builds the fuzz targets with clang and runs each briefly over its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# No include may reach up from a lower floor of the program to a higher one.
bash scripts/check-floors.sh
MV_BUILD_DIR=${MV_BUILD_DIR:-build} bash scripts/build.sh -DMV_WERROR=ON
ctest --test-dir "${MV_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
if [ -f fuzz/CMakeLists.txt ] && [ "${MV_SKIP_FUZZ:-0}" != 1 ]; then
  MV_BUILD_DIR=build-fuzz CC=clang CXX=clang++ bash scripts/build.sh -DMV_BUILD_FUZZ=ON -DMV_WERROR=ON
  ctest --test-dir build-fuzz --output-on-failure
fi
