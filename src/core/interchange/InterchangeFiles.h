#pragma once

#include "interchange/InterchangeFormat.h"
#include "interchange/OutlineEntry.h"

#include <QString>

// Reading and writing the files of the interchange formats (all but the PDF report). Errors are
// InterchangeError with one sentence that names the file.
namespace InterchangeFiles {

// A file larger than this is refused before it is read.
constexpr qint64 MaxImportBytes = 64 * 1024 * 1024;

// Reads a file of an importable format. Refuses an empty or too large file, a file that is not
// of the format, and one without any item.
ImportedOutline read(const QString &path, InterchangeFormat format);

// Writes the outline (root's sub-items are the top level, its name the title) to a new file, or
// over an existing one only when `replace` is set; the file is written whole to a temporary file
// first and then renamed, so a write that fails leaves the target as it was. A Markdown file's
// photos go into its photo folder first. Returns what the format could not hold (ExportLosses).
QStringList write(const QString &path, InterchangeFormat format, const OutlineEntry &root, bool replace);

// Writes bytes to a file atomically; throws InterchangeError naming it.
void writeAtomically(const QString &path, const QByteArray &bytes);
// Throws InterchangeError when the file exists and may not be replaced.
void requireWritable(const QString &path, bool replace);

} // namespace InterchangeFiles
