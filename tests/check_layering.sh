#!/bin/sh
# The core library needs no window: none of its files may include a widget or print-support
# header, or a header of the windows' library.
cd "$(dirname "$0")/../src/core" || exit 2
found=$(grep -rnE '#include *[<"](QtWidgets|QtPrintSupport|QWidget|QApplication|QPrinter|QDialog|gui/|\.\./)' . )
if [ -n "$found" ]; then
    echo "core code includes window code:"
    echo "$found"
    exit 1
fi
exit 0
