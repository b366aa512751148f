#pragma once

#include <QString>

// Reading the web address out of an Internet shortcut file (a text file named *.URL).
namespace ShortcutReader {

// Lines longer than this many bytes are skipped unread, so any file is read in bounded memory.
constexpr qint64 kMaxLineLength = 64 * 1024;

// The extension of a path's last segment: from its last "." to the end, "." included, in upper
// case; "" when the last segment has no "." (a folder path ends with the delimiter, so has none).
QString extensionOf(const QString &path);

// Whether the path names an Internet shortcut file by its extension (any letter case).
bool isShortcutPath(const QString &path);

// The value of the first line that begins with "URL" or "BASEURL" (case-sensitive, from the
// line's first character): the trimmed line after its first "=", or the whole trimmed line
// when it has none. "" when the path is not a shortcut file, cannot be read (a named pipe, a device
// or a folder is not read at all), or has no such line.
QString ReadShortcutUrl(const QString &path);

} // namespace ShortcutReader
