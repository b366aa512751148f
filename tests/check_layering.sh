#!/bin/sh
# The layers of the source tree:
# - the core library needs no window: none of its files may include a widget or print-support
#   header, or a header of the windows' library;
# - the main window (src/gui/app) stands above every other window: no file outside src/gui/app
#   includes one of its headers; the other windows reach it through the interface in src/gui/host.
cd "$(dirname "$0")/../src" || exit 2
status=0
found=$(cd core && grep -rnE '#include *[<"](QtWidgets|QtPrintSupport|QWidget|QApplication|QPrinter|QDialog|gui/|\.\./)' .)
if [ -n "$found" ]; then
    echo "core code includes window code:"
    echo "$found"
    status=1
fi
found=$(grep -rnE '#include *[<"](\.\./)*(gui/)?app/' --include='*.h' --include='*.cpp' . | grep -v '^\./gui/app/')
if [ -n "$found" ]; then
    echo "code outside src/gui/app includes the main window's headers:"
    echo "$found"
    status=1
fi
exit $status
