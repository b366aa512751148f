#!/bin/sh
# Installs the built program into a temporary prefix and checks what a desktop needs of it:
# the program, a valid desktop entry, the icons, the shipped icons and styles; then starts it
# as the desktop entry does (it must work in ~/Vantrel, seeded, never over the user's files)
# and as a terminal does (it must work in the working directory).
#   tests/check_install.sh <build folder>
set -e
build="$1"
tmp="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/vantrel share/applications/vantrel.desktop share/icons/hicolor/scalable/apps/vantrel.svg \
         share/vantrel/Bmps/Open.png share/vantrel/Bmps/DocText.png share/vantrel/Styles/Air.Style; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/vantrel" ] || fail "bin/vantrel is not executable"
for size in 16 22 24 32 48 64 128 256; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/vantrel.png" ] || fail "no ${size}x${size} icon"
done
[ "$(ls "$prefix/share/vantrel/Styles" | wc -l)" -eq 36 ] || fail "not every style is installed"

entry="$prefix/share/applications/vantrel.desktop"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
grep -qx 'Icon=vantrel' "$entry" || fail "the desktop entry names another icon"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"

# Waits until a file exists (the program has started and read its options), then stops it.
wait_for() {
    i=0
    while [ ! -e "$1" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
    [ -e "$1" ] || fail "$2"
}

# From the desktop entry: ~/Vantrel, seeded; the user's own style file stays as it is.
home="$tmp/home"
mkdir -p "$home/Vantrel/Styles" "$tmp/elsewhere"
echo "my own style" > "$home/Vantrel/Styles/Air.Style"
(cd "$tmp/elsewhere" && HOME="$home" PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES='qt.qpa.*=false' exec $exec_line) >/dev/null 2>&1 &
pid=$!
wait_for "$home/Vantrel/Options.cds" "started from the desktop entry, the program did not work in ~/Vantrel"
[ "$(cat "$home/Vantrel/Styles/Air.Style")" = "my own style" ] || fail "a user's style file was replaced"
[ -s "$home/Vantrel/Styles/Dark.style" ] || fail "the styles were not seeded"
[ -s "$home/Vantrel/Bmps/Open.png" ] || fail "the icons were not seeded"
[ -d "$home/Vantrel/Files" ] || fail "no Files folder in ~/Vantrel"
[ ! -e "$tmp/elsewhere/Files" ] || fail "the desktop start worked in the working directory"

# From a terminal: the working directory, as always; ~/Vantrel is not made.
home2="$tmp/home2"
mkdir -p "$home2" "$tmp/work"
(cd "$tmp/work" && HOME="$home2" QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES='qt.qpa.*=false' \
    exec "$prefix/bin/vantrel") >/dev/null 2>&1 &
pid=$!
wait_for "$tmp/work/Options.cds" "started from a terminal, the program did not work in the working directory"
[ ! -e "$home2/Vantrel" ] || fail "a terminal start made ~/Vantrel"
[ -s "$tmp/work/Styles/Dark.style" ] || fail "a terminal start in an empty folder got no styles"
[ -s "$tmp/work/Bmps/Open.png" ] || fail "a terminal start in an empty folder got no icons"

# From the desktop entry with a home where ~/Vantrel cannot be made: a message, and nothing is
# written in the folder it was started from. The message waits for an answer, so the program is
# stopped after a while unless it wrote something first.
echo "not a folder" > "$tmp/home3"
mkdir -p "$tmp/root3"
(cd "$tmp/root3" && HOME="$tmp/home3" PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES='qt.qpa.*=false' exec $exec_line) >/dev/null 2>&1 &
pid=$!
i=0
while [ -z "$(ls -A "$tmp/root3")" ] && kill -0 "$pid" 2>/dev/null && [ $i -lt 30 ]; do sleep 0.1; i=$((i + 1)); done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
[ -z "$(ls -A "$tmp/root3")" ] || fail "a desktop start without its folder wrote into the folder it was started from"
echo "install: 1 passed, 0 failed"
