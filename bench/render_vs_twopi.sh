#!/usr/bin/env bash
# Rendering a whole generated map to a picture file, `mapvane render`, against Graphviz drawing
# the same topic tree with its radial layout (`twopi`, layout included), on generated maps of
# 10,000 and 100,000 topics (tools/mapgen, `mv_mapgen --dot` writes the tree for Graphviz):
#   PNG: mapvane render MAP.mvnx -o x.png   against   twopi -Tpng MAP.dot
#   SVG: mapvane render MAP.mvnx -o x.svg   against   twopi -Tsvg MAP.dot
#   PDF: mapvane render MAP.mvnx -o x.pdf   against   twopi -Tsvg MAP.dot
# Each pair runs in turns (one warm-up each, then RUNS counted runs of each, default 3) under GNU
# time; the table gives the medians of wall and CPU seconds and of peak memory, and the ratio of
# the median wall times (mapvane / twopi). Both sides are limited to MAX_SIZE pixels on the longer
# side of a PNG (default 8192; Graphviz by its size attribute at 96 dots per inch).
#   bash bench/render_vs_twopi.sh [SIZES...]      (default: 10000 100000)
# Graphviz and GNU time are installed when missing by scripts/install-bench-deps.sh: they serve the
# benchmarks only, so scripts/install-deps.sh does not install them. Builds in $MV_BUILD_DIR (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MV_BUILD_DIR:-build}
runs=${RUNS:-3}
max_size=${MAX_SIZE:-8192}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)

bash scripts/install-bench-deps.sh

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${MV_BUILD_TYPE:-RelWithDebInfo} >/dev/null
fi
cmake --build "$build_dir" --target mapvane mv_mapgen >/dev/null
mapvane="$build_dir/tools/mapvane/mapvane"
mapgen="$build_dir/tools/mapgen/mv_mapgen"
if ! "$mapvane" --help | grep -q '^  render '; then
  echo "render_vs_twopi: $mapvane has no 'render' command; build a version with the map painter's render command" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpi=96
inches=$(awk -v p="$max_size" -v d="$dpi" 'BEGIN { printf "%.3f", p / d }')

# One timed run of a command: appends "wall cpu peak_kib" to the file $1.
timed() {
  local out=$1
  shift
  /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" || {
    echo "failed: $*" >&2
    cat "$work/stderr.txt" >&2
    return 1
  }
  awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time.txt" >>"$out"
}

median() {  # column $2 of file $1
  sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-8s %-4s %-8s %10s %10s %12s %10s\n' topics fmt program wall_s cpu_s peak_MiB ratio

# compare TOPICS FORMAT "ours command" "twopi command"
compare() {
  local topics=$1 format=$2 a=$3 b=$4
  : >"$work/a.txt"
  : >"$work/b.txt"
  timed "$work/warm.txt" $a
  timed "$work/warm.txt" $b
  for ((i = 0; i < runs; ++i)); do
    timed "$work/a.txt" $a
    timed "$work/b.txt" $b
  done
  local wa wb
  wa=$(median "$work/a.txt" 1)
  wb=$(median "$work/b.txt" 1)
  for side in a b; do
    local name=mapvane ratio
    [ $side = b ] && name=twopi
    ratio=""
    [ $side = a ] && ratio=$(awk -v x="$wa" -v y="$wb" 'BEGIN { printf "%.2f", (y > 0 ? x / y : 0) }')
    printf '%-8s %-4s %-8s %10s %10s %12s %10s\n' "$topics" "$format" "$name" "$(median "$work/$side.txt" 1)" \
      "$(median "$work/$side.txt" 2)" "$(awk -v k="$(median "$work/$side.txt" 3)" 'BEGIN { printf "%.1f", k / 1024 }')" "$ratio"
  done
}

for topics in "${sizes[@]}"; do
  base="$work/map$topics"
  "$mapgen" --dot "$topics" "$base" >/dev/null
  compare "$topics" png "$mapvane render $base.mvnx -o $work/ours.png --max-size $max_size" \
    "twopi -Tpng -Gdpi=$dpi -Gsize=$inches,$inches $base.dot -o $work/twopi.png"
  # The two pictures need not be of one size (Graphviz may reduce a very large one on its own).
  echo "         png sizes: mapvane$(file -b "$work/ours.png" | cut -d, -f2), twopi$(file -b "$work/twopi.png" | cut -d, -f2)"
  compare "$topics" svg "$mapvane render $base.mvnx -o $work/ours.svg" "twopi -Tsvg $base.dot -o $work/twopi.svg"
  compare "$topics" pdf "$mapvane render $base.mvnx -o $work/ours.pdf" "twopi -Tsvg $base.dot -o $work/twopi.svg"
done
