#include "document/ItemParts.h"

#include "document/ItemGeometry.h"
#include "document/OutlineItem.h"

namespace ItemParts {

namespace {

ItemPart label(ItemPart::Kind kind, const QRect &geometry, const QString &text)
{
    ItemPart part;
    part.kind = kind;
    part.geometry = geometry;
    part.text = text;
    part.TagString = text;
    return part;
}

bool hasComments(const OutlineItem &item)
{
    return item.partCount() > OutlineItem::CommentsPos &&
           item.part(OutlineItem::CommentsPos).kind == ItemPart::CommentsBox;
}

} // namespace

std::unique_ptr<OutlineItem> build(const ItemValue &value, const ItemStyle &style)
{
    auto item = std::make_unique<OutlineItem>();
    item->height = style.height;
    item->font = style.font;
    item->Tag = value.recNo;
    item->TagString = value.photoPath;
    item->created = value.created;

    ItemPart icon;
    icon.kind = ItemPart::IconImage;
    icon.geometry = ItemGeometry::icon();
    icon.TagString = value.link;
    icon.Tag = ItemStyle::shownIconType(value.iconType);
    icon.picture = style.icon(icon.Tag);
    item->parts.push_back(icon);
    item->parts.push_back(label(ItemPart::NameLabel, ItemGeometry::name(), value.name));
    item->parts.push_back(label(ItemPart::DescriptionLabel, ItemGeometry::description(), value.description));

    ItemPart thumbnail;
    thumbnail.kind = ItemPart::PhotoThumbnail;
    thumbnail.geometry = ItemGeometry::photo(style.height);
    thumbnail.picture = value.photo;
    item->parts.push_back(thumbnail);

    setComments(*item, value.comments, style);
    return item;
}

ItemValue valueOf(const OutlineItem &item)
{
    ItemValue value;
    value.name = name(item);
    value.description = description(item);
    value.comments = comments(item);
    value.link = link(item);
    value.photoPath = item.TagString;
    value.photo = photo(item);
    value.iconType = iconType(item);
    value.recNo = item.Tag;
    value.created = item.created;
    return value;
}

QString name(const OutlineItem &item)
{
    return item.part(OutlineItem::NamePos).TagString;
}

QString description(const OutlineItem &item)
{
    return item.part(OutlineItem::DescriptionPos).TagString;
}

QString comments(const OutlineItem &item)
{
    return hasComments(item) ? item.part(OutlineItem::CommentsPos).TagString : QString();
}

QString link(const OutlineItem &item)
{
    return item.part(OutlineItem::IconPos).TagString;
}

int iconType(const OutlineItem &item)
{
    return item.part(OutlineItem::IconPos).Tag;
}

ItemPicture photo(const OutlineItem &item)
{
    return item.part(OutlineItem::PhotoPos).picture;
}

void setName(OutlineItem &item, const QString &name)
{
    ItemPart &part = item.part(OutlineItem::NamePos);
    part.text = name;
    part.TagString = name;
}

void setDescription(OutlineItem &item, const QString &description)
{
    ItemPart &part = item.part(OutlineItem::DescriptionPos);
    part.text = description;
    part.TagString = description;
}

void setComments(OutlineItem &item, const QString &comments, const ItemStyle &style)
{
    if (comments.isEmpty()) {
        if (hasComments(item))
            item.parts.erase(item.parts.begin() + OutlineItem::CommentsPos);
        return;
    }
    ItemPart box = label(ItemPart::CommentsBox, ItemGeometry::comments(item.height, style.viewWidth), comments);
    if (hasComments(item))
        item.part(OutlineItem::CommentsPos) = box;
    else
        item.parts.push_back(box);
}

void setPhoto(OutlineItem &item, const ItemPicture &photo, const QString &photoPath)
{
    item.part(OutlineItem::PhotoPos).picture = photo;
    item.TagString = photoPath;
}

void setIcon(OutlineItem &item, int type, const ItemStyle &style)
{
    ItemPart &icon = item.part(OutlineItem::IconPos);
    icon.Tag = ItemStyle::shownIconType(type);
    icon.picture = style.icon(icon.Tag);
}

void setLink(OutlineItem &item, const QString &link)
{
    item.part(OutlineItem::IconPos).TagString = link;
}

} // namespace ItemParts
