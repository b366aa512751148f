#!/bin/sh
# Renders the main window with an outline twelve levels deep (photos, long comments) at several
# item heights, font sizes and window sizes to PNG files and one contact sheet, offscreen.
# The pictures are written outside the repository: /tmp/vantrel-rows unless a folder is given.
#   scripts/render-rows.sh [output folder]
set -e
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-/tmp/vantrel-rows}"
build="${BUILD:-$here/build}"
"$here/scripts/install-deps.sh"
[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] || cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vantrel_shots -j1 >/dev/null
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' "$build/shots/vantrel_shots" rows "$here/assets" "$out"
