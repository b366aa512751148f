#!/bin/sh
# Renders the application icon assets/icons/vantrel.svg to the usual PNG sizes of the icon
# theme (assets/icons/hicolor/<size>x<size>/apps/vantrel.png). Run after changing the SVG;
# the PNGs are kept in the repository, so building needs no SVG renderer.
set -e
here="$(cd "$(dirname "$0")/.." && pwd)"
command -v rsvg-convert >/dev/null || "$here/scripts/install-deps.sh"
for size in 16 22 24 32 48 64 128 256; do
    folder="$here/assets/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$folder"
    rsvg-convert -w "$size" -h "$size" "$here/assets/icons/vantrel.svg" -o "$folder/vantrel.png"
done
echo "icons written to $here/assets/icons/hicolor"
