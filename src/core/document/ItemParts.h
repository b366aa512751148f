#pragma once

#include "document/ItemStyle.h"
#include "document/ItemValue.h"

#include <memory>

class OutlineItem;

// The rules of an item's parts: how an item is built from a value, and how each part changes.
// Parts keep their positions: 2 icon, 3 name, 4 description, 5 photo thumbnail (always there,
// empty without a photo), 6 comments box (only while the item has comments).
namespace ItemParts {

std::unique_ptr<OutlineItem> build(const ItemValue &value, const ItemStyle &style);
ItemValue valueOf(const OutlineItem &item);

QString name(const OutlineItem &item);
QString description(const OutlineItem &item);
QString comments(const OutlineItem &item);
QString link(const OutlineItem &item);
int iconType(const OutlineItem &item);
ItemPicture photo(const OutlineItem &item);

void setName(OutlineItem &item, const QString &name);
void setDescription(OutlineItem &item, const QString &description);
// An empty text removes the comments box; the thumbnail always keeps its place.
void setComments(OutlineItem &item, const QString &comments, const ItemStyle &style);
void setPhoto(OutlineItem &item, const ItemPicture &photo, const QString &photoPath);
void setIcon(OutlineItem &item, int type, const ItemStyle &style);
void setLink(OutlineItem &item, const QString &link);

} // namespace ItemParts
