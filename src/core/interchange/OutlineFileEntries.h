#pragma once

#include "interchange/OutlineEntry.h"

#include <QDateTime>
#include <QString>

class RecordTable;

// Outline files as entry trees, for the command line, which works on files without a window.
namespace OutlineFileEntries {

// Reads an outline file into entries, placing each record as a load places it: under the item its
// position path names, or at the top level when that cannot be found. The root's name is the
// file's title. Throws RecordTableError naming the file when it is missing or not an outline file.
ImportedOutline read(const QString &path);

// Appends the records of the entries, depth first, to an open, empty outline table: level,
// position path and name path as a save writes them; an entry without a date gets `now`.
void appendRecords(RecordTable &table, const OutlineEntry &root, const QDateTime &now);

// Writes the entries as a new outline file (atomically, as every outline file is written).
void write(const QString &path, const OutlineEntry &root, const QDateTime &now = QDateTime::currentDateTime());

} // namespace OutlineFileEntries
