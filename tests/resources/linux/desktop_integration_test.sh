#!/usr/bin/env bash
# desktop_integration_test.sh SOURCE_DIR MAPVANE: checks the files of resources/linux/ as the
# desktop would use them. Prints one line per failed check and "N passed, N failed" at the end.
set -uo pipefail
src=$1
mapvane=$2
linux="$src/resources/linux"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...: counts the command's success
  local what=$1
  shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $what"; fi
}
key() {  # key FILE NAME: the value of NAME= in a desktop-style file
  sed -n "s/^$2=//p" "$1" | head -n 1
}

# The desktop entry.
desktop="$linux/mapvane-viewer.desktop"
check "desktop-file-validate accepts the desktop entry" desktop-file-validate "$desktop"
check "the entry starts the installed program with one file" test "$(key "$desktop" Exec)" = "mapvane-viewer --open %f"
check "the entry's name is the product's" test "$(key "$desktop" Name)" = "Mapvane Viewer"

# The MIME database as a desktop builds it: the system's types and ours.
mime="$scratch/mime"
mkdir -p "$mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$mime/packages/"
cp "$linux/mapvane-viewer-mime.xml" "$mime/packages/mapvane-viewer.xml"
update_mime() {  # quiet unless it fails (it notes that the folder is not one desktops search)
  local said
  said=$(update-mime-database "$mime" 2>&1) || { echo "$said"; return 1; }
}
check "update-mime-database reads our types" update_mime
printf '#import <Foundation/Foundation.h>\n@implementation Thing\n@end\n' >"$scratch/thing.mm"
printf '<map>\n<node TEXT="Plans"/>\n</map>\n' >"$scratch/bare.mm"
printf 'Plans\n\tpaint\n' >"$scratch/plans.otl"
printf 'Home:\n\t- paint @done\n' >"$scratch/home.taskpaper"
type_of() {
  XDG_DATA_HOME="$scratch" XDG_DATA_DIRS="$scratch" gio info -a standard::content-type "$1" |
    sed -n 's/^ *standard::content-type: //p'
}
while read -r file expected; do
  got=$(type_of "$file")
  check "$file is $expected (got $got)" test "$got" = "$expected"
done <<LIST
$src/resources/examples/showcase.mvnx application/x-mapvane-mvnx
$src/tests/data/corpus/mm/freemind-1.0.1-doc-2013.mm application/x-freemind
$src/tests/data/corpus/mm/freeplane-1.9-functions-demo.mm application/x-freemind
$scratch/bare.mm application/x-freemind
$scratch/thing.mm text/x-objc++src
$scratch/plans.otl text/x-otl
$scratch/home.taskpaper text/x-taskpaper
$src/tests/data/corpus/opml/opml2-example-states-iso8859-1.opml text/x-opml+xml
LIST
# Every type the entry and the thumbnailer name is one the database knows.
for type in $(key "$desktop" MimeType | tr ';' ' ') $(key "$linux/mapvane.thumbnailer" MimeType | tr ';' ' '); do
  check "the database knows $type" grep -qx "$type" "$mime/types"
done

# Icons: the program's and the document's, as SVG and in every PNG size, each PNG of its size.
icons="$linux/icons/hicolor"
icon=$(key "$desktop" Icon)
check "the program icon is drawn as SVG" test -s "$icons/scalable/apps/$icon.svg"
check "the document icon is drawn as SVG" test -s "$icons/scalable/mimetypes/application-x-mapvane-mvnx.svg"
png_size() {  # the width and height in a PNG's header
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'
}
for size in 16 22 24 32 48 64 128 256; do
  for png in "apps/$icon.png" "mimetypes/application-x-mapvane-mvnx.png"; do
    file="$icons/${size}x${size}/$png"
    check "$file is a ${size}x${size} PNG" test "$(png_size "$file" 2>/dev/null)" = "${size}x${size}"
  done
done

# The thumbnailer: its command line, with the names a thumbnailing service hands over (an output
# name of its own, not ending in .png), makes a PNG no larger than the size asked.
thumbnailer="$linux/mapvane.thumbnailer"
check "the thumbnailer runs the command line" test "$(key "$thumbnailer" TryExec)" = mapvane
out="$scratch/thumbnail-output"
read -r -a argv <<<"$(key "$thumbnailer" Exec)"
for i in "${!argv[@]}"; do
  case ${argv[i]} in
    %i) argv[i]=$src/resources/examples/showcase.mvnx ;;
    %o) argv[i]=$out ;;
    %s) argv[i]=128 ;;
  esac
done
check "the thumbnailer's program is mapvane" test "${argv[0]}" = mapvane
check "the thumbnailer's command succeeds" "$mapvane" "${argv[@]:1}"
check "the thumbnail is a PNG" test "$(head -c 8 "$out" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a
size=$(png_size "$out" 2>/dev/null)
check "the thumbnail ($size) is at most 128 pixels a side" test "${size%x*}" -le 128 -a "${size#*x}" -le 128 -a \
  "$([ "${size%x*}" -eq 128 ] || [ "${size#*x}" -eq 128 ] && echo y)" = y

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
