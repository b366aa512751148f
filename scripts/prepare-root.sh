#!/bin/sh
# Prepares the root folder that `make run` starts the program in: copies the shipped
# icons and styles into its Bmps and Styles folders, never over a user's own files.
set -e
root="$1"
here="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$root/Bmps" "$root/Styles" "$root/Files"
for kind in Bmps Styles; do
    for f in "$here/assets/$kind"/*; do
        [ -e "$f" ] || continue
        target="$root/$kind/$(basename "$f")"
        [ -e "$target" ] || cp "$f" "$target"
    done
done
