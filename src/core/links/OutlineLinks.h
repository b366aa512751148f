#pragma once

#include "links/LinkEntry.h"

#include <QString>
#include <vector>

class OutlineItem;

// The links of the items of an outline, in the tree's order (depth first).
namespace OutlineLinks {

// What the check reads of an item.
struct ItemFields
{
    QString name;
    QString link;
};
// The one place that reads an item's own fields.
ItemFields fieldsOf(const OutlineItem &item);

// The items under root (whose sub-items are the top level) that have a link.
std::vector<LinkEntry> collect(const OutlineItem &root, const QString &outline);
// Reads the outline file through the program's reader, which never writes it. Throws
// RecordTableError naming the file when it cannot be read.
std::vector<LinkEntry> read(const QString &outlineFile);
// The item of the tree under root that entry stands for: the item at its positions when that
// still has the entry's name path and link, otherwise the first item that has both; nullptr
// when no item has them any more.
const OutlineItem *itemOf(const OutlineItem &root, const LinkEntry &entry);
// The outline's key in the kept results: its absolute, clean path.
QString outlineKey(const QString &outlineFile);

} // namespace OutlineLinks
