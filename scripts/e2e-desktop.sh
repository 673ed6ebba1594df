#!/usr/bin/env bash
# Runs the real desktop program under Xvfb, as a new user would meet it, and keeps screenshots:
#   1-language.png   the first start asks for the language (Enter takes the preselected one and
#                    the program starts itself again)
#   2-showcase.png   the main window on the bundled showcase
#   3-menu.png       the View menu open, before "Hide Inspector" is chosen
#   4-no-inspector.png  after the menu command
#   5-opened.png     after Ctrl+O, typing a FreeMind file's path and Enter
#   6-search.png     after Ctrl+1 (the outline) and Ctrl+F with "Pack" typed into the search bar
# Usage: scripts/e2e-desktop.sh [BUILD_DIR] [OUT_DIR]. Needs xvfb, xdotool and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-build/e2e}
viewer="$build/app/mapvane-viewer"
[ -x "$viewer" ] || { echo "no $viewer: build first (scripts/build.sh)" >&2; exit 1; }
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install xvfb xdotool imagemagick)" >&2; exit 1; }
done
mkdir -p "$out"
out=$(realpath "$out")
rm -f "$out"/*.png
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# Inside the X server: every step waits for what it needs and fails loudly.
cat >"$home/session.sh" <<'SESSION'
set -euo pipefail
viewer=$1 out=$2 showcase=$3 freemind=$4
shot() { sleep 1; import -window root "$out/$1"; }
wait_window() {  # waits until a window whose name matches $1 is mapped
  for _ in $(seq 1 60); do
    if xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; then return 0; fi
    sleep 0.5
  done
  echo "no window named '$1' appeared" >&2; return 1
}
"$viewer" "$showcase" &
wait_window "Mapvane Viewer"
shot 1-language.png
xdotool mousemove 200 150 key Return
# The first instance ends; the one it started shows the main window.
wait_window "MapvaneViewer - "
shot 2-showcase.png
xdotool mousemove 300 300 click 1
sleep 0.5
xdotool mousemove 133 9 click 1  # the View menu
shot 3-menu.png
# Its fourth entry (after a separator) is "Hide Inspector".
xdotool mousemove 180 82 click 1
shot 4-no-inspector.png
xdotool mousemove 300 300 click 1 key ctrl+o
wait_window "Open Mind Map"
sleep 1
xdotool type --delay 15 "$freemind"
xdotool key Return
wait_window "richcontent.mm"
shot 5-opened.png
xdotool mousemove 300 300 click 1 key ctrl+1
sleep 0.5
xdotool key ctrl+f
sleep 1
xdotool type --delay 30 "Pack"
shot 6-search.png
pkill -x mapvane-viewer || true
SESSION

HOME="$home" XDG_CONFIG_HOME="$home/.config" LANG=en_US.UTF-8 \
  xvfb-run -a -s "-screen 0 1100x760x24" \
  bash "$home/session.sh" "$PWD/$viewer" "$out" "$PWD/resources/examples/showcase.mvnx" \
  "$PWD/tests/data/importers/richcontent.mm"
grep -q "Language=lanEN" "$home/.config/Orbwright/MapvaneViewer.conf" || {
  echo "the language choice was not stored" >&2; exit 1; }
echo "screenshots in $out:"
ls "$out"
