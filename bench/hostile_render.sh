#!/usr/bin/env bash
# Times the command line's render of each hostile document (bench/hostile_bench.cpp writes them)
# to PNG (at the default maximum size), SVG and PDF: wall seconds, peak memory, exit status and
# what the command said. Usage: bench/hostile_render.sh [BUILD_DIR] [FILTER]
# Each render is cut off after MV_RENDER_TIMEOUT seconds (default 600).
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
filter=${2:-.}
bash scripts/install-bench-deps.sh >/dev/null
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
MV_HOSTILE_WRITE=$folder "$build/bench/hostile_bench" --benchmark_filter="$filter" >/dev/null 2>&1
printf '| case | kind | status | wall s | peak MiB | output |\n|---|---|---|---|---|---|\n'
for doc in "$folder"/*.xml; do
  name=$(basename "$doc" .xml)
  for kind in png svg pdf; do
    out="$folder/$name.$kind"
    /usr/bin/time -f '%e %M' -o "$folder/time" timeout "${MV_RENDER_TIMEOUT:-600}" \
      "$build/tools/mapvane/mapvane" render "$doc" -o "$out" >/dev/null 2>"$folder/err"
    status=$?
    read -r wall kib < <(tail -n 1 "$folder/time") || true
    said=$(tr '\n' ' ' <"$folder/err" | cut -c1-80)
    size=$([ -f "$out" ] && stat -c %s "$out" || echo 0)
    printf '| %s | %s | %s | %s | %s | %s bytes; %s |\n' "$name" "$kind" "$status" "$wall" "$((${kib:-0} / 1024))" "$size" "$said"
    rm -f "$out"
  done
done
