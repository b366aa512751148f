#!/bin/sh
# Installs the Debian packages the build, the program and the tests need.
# Does nothing when every package is already present.
set -e
PACKAGES="g++ make cmake ninja-build pkg-config
qt6-base-dev qt6-image-formats-plugins libgl-dev
libsqlite3-dev sqlite3 libxml2-dev libcmark-dev libxxhash-dev
fonts-liberation xdg-utils poppler-utils
desktop-file-utils librsvg2-bin"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
