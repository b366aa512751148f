#!/bin/sh
# Makes the README's screenshot: the main window at its default size and style with a real
# outline open (several levels, descriptions, comments, photos), rendered offscreen.
#   scripts/make-screenshot.sh [output file]     (default docs/screenshot.png)
set -e
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/docs/screenshot.png}"
build="${BUILD:-$here/build}"
"$here/scripts/install-deps.sh"
[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] || cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vantrel_shots -j1 >/dev/null
mkdir -p "$(dirname "$out")"
QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' "$build/shots/vantrel_shots" readme "$here/assets" "$out"
