#!/usr/bin/env bash
# Renders the bundled example map and every gallery document (tests/data/gallery/*.xml) to PNG
# with `mapvane render`, into OUTDIR (default: <build dir>/gallery), and prints what it wrote.
#   bash scripts/gallery.sh [OUTDIR]
# The build folder is $MV_BUILD_DIR (default build/); it is configured when it is not yet, and the
# command-line program is brought up to date. A gallery document that shows pictures of its own
# (tests/data/gallery/pictures/*.png, named in the document) is packed into a native archive
# first, since plain XML carries no pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${MV_BUILD_DIR:-build}
out_dir=${1:-$build_dir/gallery}
gallery=tests/data/gallery

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${MV_BUILD_TYPE:-RelWithDebInfo} >/dev/null
fi
cmake --build "$build_dir" --target mapvane >/dev/null
mapvane="$build_dir/tools/mapvane/mapvane"

if ! "$mapvane" --help | grep -q '^  render '; then
  echo "gallery: $mapvane has no 'render' command; build a version with the map painter's render command" >&2
  exit 1
fi

mkdir -p "$out_dir/archives"
written=()
failed=()

# render SOURCE NAME: SOURCE to OUT_DIR/NAME.png.
render() {
  local target="$out_dir/$2.png"
  if "$mapvane" render "$1" -o "$target"; then
    written+=("$target")
  else
    failed+=("$1")
  fi
}

render resources/examples/showcase.mvnx showcase

for doc in "$gallery"/*.xml; do
  name=$(basename "$doc" .xml)
  pictures=()
  for png in "$gallery"/pictures/*.png; do
    [ -e "$png" ] || continue
    stem=$(basename "$png" .png)
    if grep -q -e "name=\"$stem\"" -e "\"#$stem\"" "$doc"; then pictures+=("$png"); fi
  done
  if [ ${#pictures[@]} -gt 0 ]; then
    archive="$out_dir/archives/$name.mvnx"
    if ! "$mapvane" pack "$archive" "$doc" "${pictures[@]}"; then
      failed+=("$doc")
      continue
    fi
    render "$archive" "$name"
  else
    render "$doc" "$name"
  fi
done

for f in "${written[@]}"; do echo "wrote $f"; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "gallery: ${#failed[@]} document(s) failed: ${failed[*]}" >&2
  exit 1
fi
echo "gallery: ${#written[@]} pictures in $out_dir"
