#pragma once

#include <QString>

class QFile;

// Only regular files are read as outlines, settings, photos and shortcuts. A named pipe would
// make a read wait for a writer that never comes, a device may never end, and a folder or a
// socket holds no contents: each is refused, with the reason, before it is opened for reading.
namespace RegularFile {

// Why the path cannot be read as a file ("it is a folder", "it is a named pipe", …), or "" for a
// regular file or a link to one.
QString problem(const QString &path);

// Opens the file for reading when it is a regular file; otherwise leaves `file` closed and puts
// the reason into `why`. The test is made again on the opened file, which was opened without
// waiting, so a file replaced by a pipe in between is refused as well.
bool open(QFile &file, const QString &path, QString &why);

} // namespace RegularFile
