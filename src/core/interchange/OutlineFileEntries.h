#pragma once

#include "interchange/OutlineEntry.h"

#include <QString>

class OutlineDocument;
class OutlineItem;

// Outline documents as entry trees: what an export writes and what an import adds. The command
// line works on outline files through a document of its own, with no window.
namespace OutlineFileEntries {

// The items of the document (from parent down; nullptr: the whole outline) as entries.
OutlineEntry entriesOf(const OutlineDocument &document, const OutlineItem *parent = nullptr);
// Adds the entries under parent (nullptr: the top level), in order, through the document.
void addEntries(OutlineDocument &document, const OutlineEntry &root, const OutlineItem *parent);

// Loads an outline file into a document and gives its items; the root's name is the file's title.
// Throws RecordTableError naming the file when it is missing or not an outline file.
ImportedOutline read(const QString &path);
// Writes the entries as an outline file through a document's save (atomically).
void write(const QString &path, const OutlineEntry &root);

} // namespace OutlineFileEntries
