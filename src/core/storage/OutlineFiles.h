#pragma once

#include <QString>

class RecordTable;

// Reading outline files into a table, and writing the open outline back to its own file.
namespace OutlineFiles {

// Reads the outline file at path completely into the closed table `into`; a path without a
// file gives a new, empty outline bound to it. Throws RecordTableError naming the file when it
// cannot be read or is not an outline file; `into` then stays closed.
void read(const QString &path, RecordTable &into);

// Writes the unwritten changes of an open outline table to its own file (also when that file
// does not exist yet); the table stays open, on the same record and in the same mode.
void writeBack(RecordTable &table);

// Whether two paths name the same file.
bool samePath(const QString &a, const QString &b);

} // namespace OutlineFiles
