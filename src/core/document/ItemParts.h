#pragma once

#include "document/ItemStyle.h"
#include "document/ItemValue.h"

#include <memory>

class OutlineItem;

// How an item is made from a value and the value it holds: an icon type other than 2 is shown
// (and kept) as 1; a photo is kept as its stored bytes. Only the document changes an item.
namespace ItemParts {

std::unique_ptr<OutlineItem> build(const ItemValue &value, const ItemStyle &style);
ItemValue valueOf(const OutlineItem &item);

QString name(const OutlineItem &item);
QString description(const OutlineItem &item);
QString comments(const OutlineItem &item);
QString link(const OutlineItem &item);
int iconType(const OutlineItem &item);
// The photo, decoded when first drawn.
ItemPicture photo(const OutlineItem &item);
// The bytes a picture is stored as: its own bytes when it has them, otherwise PNG.
QByteArray storedBytes(const ItemPicture &picture);

} // namespace ItemParts
