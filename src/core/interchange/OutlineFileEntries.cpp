/*
 * Copies items between outline documents and plain entry trees, recursively and in both
 * directions. Reading loads a file into a temporary document and walks its items; writing fills a
 * temporary document from the entries and saves it. Photos leave a document as PNG bytes and are
 * wrapped again as encoded bytes when entries are added.
 */
#include "interchange/OutlineFileEntries.h"

#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "interchange/PhotoBytes.h"
#include "storage/RecordTableError.h"

#include "storage/PictureCodec.h"
#include <QDir>
#include <QFileInfo>

namespace OutlineFileEntries {

namespace {

QByteArray photoBytes(const ItemPicture &photo)
{
    if (photo.isEmpty())
        return {};
    // Stored bytes come before the decoded image, so PNG data passes through unchanged. When they
    // exist but do not decode, the result is empty; the image is not tried.
    const QByteArray encoded = photo.encoded();
    if (!encoded.isEmpty())
        return PhotoBytes::toPng(encoded);
    return PictureCodec::encodePng(photo.image());
}

OutlineEntry entryOf(const OutlineItem &item)
{
    const ItemValue value = ItemParts::valueOf(item);
    OutlineEntry entry;
    entry.name = value.name;
    entry.description = value.description;
    entry.comments = value.comments;
    entry.link = value.link;
    entry.iconType = ItemStyle::shownIconType(value.iconType);
    entry.created = value.created;
    entry.photo = photoBytes(value.photo);
    for (int i = 0; i < item.count(); ++i)
        entry.children.push_back(entryOf(*item.child(i)));
    return entry;
}

ItemValue valueOf(const OutlineEntry &entry)
{
    ItemValue value;
    value.name = entry.name;
    value.description = entry.description;
    value.comments = entry.comments;
    value.link = entry.link;
    value.iconType = ItemStyle::shownIconType(entry.iconType);
    value.created = entry.created;
    if (!entry.photo.isEmpty())
        value.photo = ItemPicture::fromEncoded(entry.photo);
    return value;
}

} // namespace

OutlineEntry entriesOf(const OutlineDocument &document, const OutlineItem *parent)
{
    const OutlineItem *from = parent ? parent : document.model()->root();
    OutlineEntry root;
    for (int i = 0; i < from->count(); ++i)
        root.children.push_back(entryOf(*from->child(i)));
    return root;
}

void addEntries(OutlineDocument &document, const OutlineEntry &root, const OutlineItem *parent)
{
    // An entry that yields no item is skipped with its sub-items: with a null parent they would
    // land at the top level. Its siblings still follow.
    for (const OutlineEntry &entry : root.children)
        if (const OutlineItem *added = document.addItem(valueOf(entry), parent))
            addEntries(document, entry, added);
}

ImportedOutline read(const QString &path)
{
    const QFileInfo file(path);
    // Tested first, because isFile() is false for a folder too and the message would say that it
    // does not exist.
    if (file.isDir())
        throw RecordTableError(QStringLiteral("Cannot read \"%1\": it is a folder, not an outline file.")
                                   .arg(QDir::toNativeSeparators(path)));
    if (!file.isFile())
        throw RecordTableError(QStringLiteral("Cannot read \"%1\": the file does not exist.")
                                   .arg(QDir::toNativeSeparators(path)));
    OutlineDocument document;
    document.load(path);
    ImportedOutline outline;
    outline.root = entriesOf(document);
    // Only the last suffix goes: "trip.old.abc" gives "trip.old".
    outline.root.name = QFileInfo(path).completeBaseName();
    return outline;
}

void write(const QString &path, const OutlineEntry &root)
{
    OutlineDocument document;
    // Only the sub-items are added; the root's own name is not written.
    addEntries(document, root, nullptr);
    document.save(path);
}

} // namespace OutlineFileEntries
