#pragma once

#include "storage/FieldDef.h"

#include <QString>

class RecordTable;

// Reading outline files into a table.
namespace OutlineFiles {

// Reads the outline file at path completely into the closed table `into`; a path without a
// file gives a new, empty outline bound to it. Throws RecordTableError naming the file when it
// cannot be read or is not an outline file; `into` then stays closed.
void read(const QString &path, RecordTable &into);
// Throws RecordTableError naming the file at path when the schema is not that of an outline.
void requireOutlineSchema(const Schema &schema, const QString &path);

// Whether two paths name the same file.
bool samePath(const QString &a, const QString &b);

} // namespace OutlineFiles
