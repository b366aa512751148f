/*
 * Converts both ways between a plain ItemValue and a live OutlineItem. build writes the item's
 * members directly and valueOf reads them back through its accessors, so a field added to one must
 * be added to the other. Photos cross as bytes: storedBytes picks them on the way in, and photo
 * wraps them again, undecoded, on the way out.
 */
#include "document/ItemParts.h"

#include "document/OutlineItem.h"
#include "document/PhotoFile.h"

namespace ItemParts {

std::unique_ptr<OutlineItem> build(const ItemValue &value, const ItemStyle &style)
{
    auto item = std::make_unique<OutlineItem>();
    item->m_height = style.height;
    // The item keeps a bare pointer, so the font must outlive it; the document holds on to each
    // font its styles bring.
    item->m_font = style.font.get();
    item->m_tag = value.recNo;
    item->m_photoPath = value.photoPath;
    item->m_created = value.created;
    item->m_name = value.name;
    item->m_description = value.description;
    item->m_comments = value.comments;
    item->m_link = value.link;
    item->m_iconType = ItemStyle::shownIconType(value.iconType);
    item->m_photo = storedBytes(value.photo);
    return item;
}

ItemValue valueOf(const OutlineItem &item)
{
    ItemValue value;
    value.name = item.name();
    value.description = item.description();
    value.comments = item.comments();
    value.link = item.link();
    value.photoPath = item.photoPath();
    value.photo = photo(item);
    value.iconType = item.iconType();
    value.recNo = item.Tag();
    value.created = item.created();
    return value;
}

QString name(const OutlineItem &item)
{
    return item.name();
}

QString description(const OutlineItem &item)
{
    return item.description();
}

QString comments(const OutlineItem &item)
{
    return item.comments();
}

QString link(const OutlineItem &item)
{
    return item.link();
}

int iconType(const OutlineItem &item)
{
    return item.iconType();
}

ItemPicture photo(const OutlineItem &item)
{
    return ItemPicture::fromEncoded(item.photo());
}

QByteArray storedBytes(const ItemPicture &picture)
{
    if (picture.isEmpty())
        return {};
    // A picture's own bytes win, so a stored photo is neither decoded nor compressed again, and
    // bytes that do not decode are still kept.
    if (const QByteArray encoded = picture.encoded(); !encoded.isEmpty())
        return encoded;
    const QImage image = picture.image();
    return image.isNull() ? QByteArray() : PhotoFile::encodePng(image);
}

} // namespace ItemParts
