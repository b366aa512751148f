/*
 * Builds the item tree from the records of an outline file. Batches arrive through takeBatch(),
 * and addRecord() finds each record's parent among the items added so far, fills a new item and
 * appends it there. Parents therefore have to be read before their sub-items. After read(),
 * takeRoot() hands over the tree, while the record numbers stay with the reader.
 */
#include "document/OutlineTreeReader.h"

#include "document/OutlineItem.h"
#include "document/OutlineWalk.h"
#include "document/RecordNumbers.h"
#include "storage/RecordTableError.h"
#include "storage/OutlineFieldPos.h"
#include "storage/OutlineFiles.h"

#include <QDir>
#include <QLocale>
#include <algorithm>
#include <array>

namespace F = OutlineFieldPos;

namespace {

constexpr int kBatchRows = 1024;

// Whether `fullPath` is the item's names from the top down joined by "^", as a save writes it for
// an item without a photo file. Such a path says nothing the tree does not, so it is not kept.
bool isNamePath(QStringView fullPath, const QString &name, const OutlineItem *parent)
{
    // Works from the end with the known names instead of splitting at "^", since a name may
    // contain that character itself. For D under BC under A, "A^BC^D" shrinks to "A^BC^", then to
    // "A^", then to nothing.
    if (!fullPath.endsWith(name))
        return false;
    fullPath.chop(name.size());
    for (const OutlineItem *above = parent; above; above = above->parent()) {
        if (!fullPath.endsWith(QLatin1Char('^')))
            return false;
        fullPath.chop(1);
        if (!fullPath.endsWith(above->name()))
            return false;
        fullPath.chop(above->name().size());
    }
    // Text left over means that the path has more in front than the item's ancestors, so it is
    // kept as a photo path.
    return fullPath.isEmpty();
}

} // namespace

OutlineTreeReader::OutlineTreeReader(const ItemStyle &style) : m_style(style), m_root(std::make_unique<OutlineItem>())
{
}

OutlineTreeReader::~OutlineTreeReader() = default;

void OutlineTreeReader::read(const QString &path)
{
    m_path = path;
    RecordFile::readInBatches(
        path, QStringLiteral("ID"), kBatchRows,
        [&path](const Schema &schema) { OutlineFiles::requireOutlineSchema(schema, path); },
        [this](const RecordFile::Batch &batch) { takeBatch(batch); },
        [this] {
            // Drops the tree and the numbers together, so that a reading which starts again does
            // not add items twice.
            m_root = std::make_unique<OutlineItem>();
            m_recNos.clear();
        });
    // Records without an ID come first in the order read; the numbers are looked up in order.
    std::sort(m_recNos.begin(), m_recNos.end());
}

std::unique_ptr<OutlineItem> OutlineTreeReader::takeRoot()
{
    // Leaves an empty root behind, so m_root is not null if the reader is used again.
    return std::exchange(m_root, std::make_unique<OutlineItem>());
}

void OutlineTreeReader::takeBatch(const RecordFile::Batch &batch)
{
    for (int row = 0; row < batch.count; ++row)
        addRecord(batch.columns, row);
}

void OutlineTreeReader::addRecord(const std::vector<RecordColumn> &columns, int row)
{
    // Each item's record number goes into a small-integer field when the outline is saved.
    if (int(m_recNos.size()) >= RecordNumbers::Max)
        throw RecordTableError(QStringLiteral("Cannot read \"%1\": it holds more than %2 items, the most an outline "
                                              "holds.")
                                   .arg(QDir::toNativeSeparators(m_path),
                                        QLocale(QLocale::English).toString(RecordNumbers::Max)));
    // Looked up before the item is appended, so a record cannot become its own parent.
    OutlineItem *parent = parentOf(columns, row);
    auto item = std::make_unique<OutlineItem>();
    item->m_height = m_style.height;
    item->m_font = m_style.font.get();
    item->m_name = columns[F::Name].text(row);
    item->m_description = columns[F::Description].text(row);
    item->m_comments = columns[F::Comments].text(row);
    item->m_link = columns[F::UrlPath].text(row);
    if (!columns[F::FullPath].isNull(row)) {
        const QByteArrayView fullPath = columns[F::FullPath].utf8(row);
        const QString text = QString::fromUtf8(fullPath);
        if (!isNamePath(text, item->m_name, parent))
            item->m_photoPath = text;
    }
    if (!columns[F::Photo].isNull(row))
        item->m_photo = columns[F::Photo].bytes(row);
    const QString type = columns[F::Type].text(row);
    // Text that is not a number becomes 0 here, and shownIconType() decides which icon that gives.
    item->m_iconType = ItemStyle::shownIconType(type.trimmed().toInt());
    item->m_tag = columns[F::ID].isNull(row) ? 0 : int(columns[F::ID].number(row));
    if (!columns[F::DateCreated].isNull(row))
        item->m_created = RecordColumn::unpackDateTime(columns[F::DateCreated].number(row));
    // A top-level item gets 0, the same value as an item whose parent is at position 0.
    item->m_tagFloat = parent ? float(parent->Index()) : 0;
    // Noted while `item` still owns the object; the next statement moves it into the tree. A
    // record without an ID adds a 0 to the list.
    m_recNos.push_back(item->m_tag);
    (parent ? parent : m_root.get())->appendChild(std::move(item));
}

// Follows all positions but the record's own. A record of level 3 with positions 0, 2, 1 looks up
// 0, 2 and is then appended there, so its final place comes from the reading order and not from
// the 1.
OutlineItem *OutlineTreeReader::parentOf(const std::vector<RecordColumn> &columns, int row) const
{
    const RecordColumn &levelColumn = columns[F::Level];
    const qint64 level = levelColumn.isNull(row) ? 0 : levelColumn.number(row);
    // Levels 2 to MaxDepth alone have a parent to look for; a missing level counts as 0 and so
    // ends up at the top.
    if (level < 2 || level > OutlineWalk::MaxDepth)
        return nullptr;
    std::array<int, OutlineWalk::MaxDepth> positions{};
    for (int depth = 0; depth < level - 1; ++depth) {
        const RecordColumn &position = columns[F::Index1 + depth];
        if (position.isNull(row))
            return nullptr;
        positions[depth] = int(position.number(row));
    }
    // Gives nullptr when a position is not filled yet, which sends the record to the top level.
    return OutlineWalk::writableAtPath(*m_root, positions.data(), int(level) - 1);
}
