#!/usr/bin/env bash
# Builds the tests that use threads with ThreadSanitizer into build-tsan/ (or $MV_TSAN_BUILD_DIR)
# and runs them; any report fails the run. The tests: opening documents on several threads
# (document_loading_tests), the loader's worker thread and the main window that uses it
# (document_loader_tests, main_window_tests), and the viewer (viewer_tests). Suppressions, each
# with its reason, are in .ci/tsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MV_TSAN_BUILD_DIR:-build-tsan}
targets=(document_loading_tests document_loader_tests main_window_tests viewer_tests)
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Warnings are not fatal here, as in the AddressSanitizer build: the warning gate is the plain build.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DMV_TSAN=ON -DMV_WERROR=OFF -DMV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target "${targets[@]}" -j"${MV_TSAN_JOBS:-$(nproc)}"
export TSAN_OPTIONS="halt_on_error=1 abort_on_error=0 exitcode=66 second_deadlock_stack=1 suppressions=$PWD/.ci/tsan.supp ${TSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# GLib's slice allocator hands memory between threads under its own locks, which ThreadSanitizer
# cannot see; with plain malloc it sees every hand-over.
export G_SLICE=always-malloc
for test in engine/document_loading_tests app/document_loader_tests app/main_window_tests viewer/viewer_tests; do
  echo "== $test"
  "$build_dir/tests/$test" --gtest_brief=1 "$@"
done
