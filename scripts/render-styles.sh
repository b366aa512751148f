#!/bin/sh
# Renders the main window, with a real outline open, in every shipped style to PNG files and
# puts them side by side in one contact sheet. No display is needed (Qt's offscreen platform).
# The pictures are written outside the repository: /tmp/vantrel-styles unless a folder is given.
#   scripts/render-styles.sh [output folder]
set -e
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-/tmp/vantrel-styles}"
build="${BUILD:-$here/build}"
"$here/scripts/install-deps.sh"
[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] || cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vantrel_shots -j1 >/dev/null
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' "$build/shots/vantrel_shots" styles "$here/assets" "$out"
