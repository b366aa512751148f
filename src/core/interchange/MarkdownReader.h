#pragma once

#include "interchange/OutlineEntry.h"

#include <QByteArray>
#include <QString>

// Reads Markdown (CommonMark) notes into an outline. Each list item is an item, nested as the
// lists nest: the first line of the item gives the name (text in bold or a link at its start,
// with the rest after a dash as the description; otherwise the whole line), a link there gives
// the item's link, and the item's other paragraphs, code and quotes become its comments. A
// picture alone in a paragraph is the item's photo. Headings are items too, holding what
// follows them up to the next heading of their level; a paragraph outside any list or heading
// is an item of its own.
namespace MarkdownReader {

// folder: where pictures named by relative paths are looked for (the Markdown file's folder).
ImportedOutline read(const QByteArray &bytes, const QString &folder);

} // namespace MarkdownReader
