#!/usr/bin/env bash
# Draws the PNG sizes of the program icon and of the document icon from their SVG drawings, into
# icons/hicolor/<size>x<size>/{apps,mimetypes}/. The PNGs are committed, so the build needs no SVG
# renderer; run this after changing a drawing (needs rsvg-convert, Debian package librsvg2-bin).
# 16 to 24 pixels come from the simplified drawing icons/mapvane-viewer-small.svg.
set -euo pipefail
cd "$(dirname "$0")/icons"
if ! command -v rsvg-convert >/dev/null; then
  echo "make-icons: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
  exit 1
fi
for size in 16 22 24 32 48 64 128 256; do
  dir="hicolor/${size}x${size}"
  mkdir -p "$dir/apps" "$dir/mimetypes"
  app=hicolor/scalable/apps/mapvane-viewer.svg
  if [ "$size" -le 24 ]; then app=mapvane-viewer-small.svg; fi
  rsvg-convert -w "$size" -h "$size" "$app" -o "$dir/apps/mapvane-viewer.png"
  rsvg-convert -w "$size" -h "$size" hicolor/scalable/mimetypes/application-x-mapvane-mvnx.svg \
    -o "$dir/mimetypes/application-x-mapvane-mvnx.png"
  echo "wrote $dir"
done
