#include "document/OutlineRecordWriter.h"

#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "document/PhotoFile.h"
#include "platform/Paths.h"
#include "storage/OutlineFieldPos.h"
#include "storage/RecordTable.h"

#include <QDir>

namespace {

const QString kPhotoField = QStringLiteral("Photo");

[[noreturn]] void failPicture(const QString &file, const QString &item, const QString &reason)
{
    throw RecordTableError(QStringLiteral("The picture \"%1\" of the item \"%2\" cannot be read: %3.")
                               .arg(QDir::toNativeSeparators(file), item, reason));
}

// The picture file as stored (PNG, at most PhotoFile::kMaxSide on its longer side).
QByteArray pictureFileAsPng(const QString &file, const QString &item)
{
    QString why;
    const QByteArray png = PhotoFile::png(file, why);
    if (png.isEmpty())
        failPicture(file, item, why);
    return png;
}

// The picture the item's thumbnail shows, as stored bytes ("" when it shows none). Bytes loaded
// from an outline file are kept as they are.
QByteArray shownPicture(const OutlineItem &item)
{
    if (item.partCount() <= OutlineItem::PhotoPos)
        return {};
    const ItemPart &thumbnail = item.part(OutlineItem::PhotoPos);
    if (thumbnail.kind != ItemPart::PhotoThumbnail || thumbnail.picture.isEmpty())
        return {};
    const QByteArray encoded = thumbnail.picture.encoded();
    if (!encoded.isEmpty())
        return encoded;
    const QImage image = thumbnail.picture.image();
    return image.isNull() ? QByteArray() : PhotoFile::encodePng(image);
}

// An empty text is stored as the empty state, as a record table always has: an item without
// comments must not come back with an empty comments box.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

OutlineRecordWriter::OutlineRecordWriter(RecordTable &table, const QDateTime &now, Items items)
    : m_table(table), m_now(now), m_items(items)
{
}

void OutlineRecordWriter::write(OutlineItem &root)
{
    OutlineWalk::visit(root, [this](OutlineItem &item, int level, const OutlineWalk::Path &path) {
        writeRecord(item, level, path);
    });
}

void OutlineRecordWriter::writeRecord(OutlineItem &item, int level, const OutlineWalk::Path &path)
{
    const QString name = item.part(OutlineItem::NamePos).TagString;
    m_names[level - 1] = name;
    m_table.append();
    try {
        const QString fullPath = writeFields(item, level, path);
        if (m_items == Items::Marked) {
            item.TagString = fullPath;
            if (!item.created.isValid())
                item.created = m_now;
        }
    } catch (const RangeError &error) {
        throw RecordTableError(QStringLiteral("The item \"%1\" cannot be saved: %2").arg(name, error.message()));
    }
    m_table.post();
}

QString OutlineRecordWriter::writeFields(const OutlineItem &item, int level, const OutlineWalk::Path &path)
{
    namespace F = OutlineFieldPos;
    const ItemPart &icon = item.part(OutlineItem::IconPos);
    const QString &name = m_names[level - 1];

    QString fullPath = name;
    for (int depth = level - 2; depth >= 0; --depth)
        fullPath.prepend(m_names[depth] + QLatin1Char('^'));
    QByteArray photo;
    if (m_items == Items::Untouched) {
        // The picture the item shows, whatever its file holds by now.
        if (Paths::isExistingFile(item.TagString))
            fullPath = item.TagString;
        photo = shownPicture(item);
    } else if (Paths::isExistingFile(item.TagString)) {
        fullPath = item.TagString;
        photo = pictureFileAsPng(item.TagString, name);
    } else {
        // The item still shows a picture whose file is gone (or that came from the outline file).
        photo = shownPicture(item);
    }

    m_table.setValue(F::Name, textOrNull(name));
    m_table.setValue(F::FullPath, textOrNull(fullPath));
    m_table.setValue(F::UrlPath, textOrNull(icon.TagString));
    m_table.setValue(F::ParentFldrID, qRound(item.TagFloat));
    m_table.setValue(F::ParentRecNo, item.Tag);
    m_table.setValue(F::Description, textOrNull(item.part(OutlineItem::DescriptionPos).TagString));
    m_table.setValue(F::Comments, textOrNull(ItemParts::comments(item)));
    if (!photo.isEmpty())
        m_table.setPictureBytes(kPhotoField, photo);
    m_table.setValue(F::Type, QString::number(icon.Tag));
    m_table.setValue(F::Level, level);
    m_table.setValue(F::Index, item.Index());
    for (int depth = 0; depth < level; ++depth)
        m_table.setValue(F::Index1 + depth, path[depth]);
    m_table.setValue(F::DateCreated, item.created.isValid() ? item.created : m_now);
    return fullPath;
}
