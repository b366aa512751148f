#include "document/ItemParts.h"

#include "document/OutlineItem.h"
#include "document/PhotoFile.h"

namespace ItemParts {

std::unique_ptr<OutlineItem> build(const ItemValue &value, const ItemStyle &style)
{
    auto item = std::make_unique<OutlineItem>();
    item->height = style.height;
    item->font = style.font.get();
    item->Tag = value.recNo;
    item->photoPath = value.photoPath;
    item->created = value.created;
    item->name = value.name;
    item->description = value.description;
    item->comments = value.comments;
    item->link = value.link;
    item->iconType = ItemStyle::shownIconType(value.iconType);
    item->photo = storedBytes(value.photo);
    return item;
}

ItemValue valueOf(const OutlineItem &item)
{
    ItemValue value;
    value.name = item.name;
    value.description = item.description;
    value.comments = item.comments;
    value.link = item.link;
    value.photoPath = item.photoPath;
    value.photo = photo(item);
    value.iconType = item.iconType;
    value.recNo = item.Tag;
    value.created = item.created;
    return value;
}

QString name(const OutlineItem &item)
{
    return item.name;
}

QString description(const OutlineItem &item)
{
    return item.description;
}

QString comments(const OutlineItem &item)
{
    return item.comments;
}

QString link(const OutlineItem &item)
{
    return item.link;
}

int iconType(const OutlineItem &item)
{
    return item.iconType;
}

ItemPicture photo(const OutlineItem &item)
{
    return ItemPicture::fromEncoded(item.photo);
}

QByteArray storedBytes(const ItemPicture &picture)
{
    if (picture.isEmpty())
        return {};
    if (const QByteArray encoded = picture.encoded(); !encoded.isEmpty())
        return encoded;
    const QImage image = picture.image();
    return image.isNull() ? QByteArray() : PhotoFile::encodePng(image);
}

void setName(OutlineItem &item, const QString &name)
{
    item.name = name;
}

void setDescription(OutlineItem &item, const QString &description)
{
    item.description = description;
}

void setComments(OutlineItem &item, const QString &comments)
{
    item.comments = comments;
}

void setPhoto(OutlineItem &item, const ItemPicture &photo, const QString &photoPath)
{
    item.photo = storedBytes(photo);
    item.photoPath = photoPath;
}

void setIcon(OutlineItem &item, int type)
{
    item.iconType = ItemStyle::shownIconType(type);
}

void setLink(OutlineItem &item, const QString &link)
{
    item.link = link;
}

} // namespace ItemParts
