/*
 * Walks an item tree to list its links, and finds an entry's item again later, when the tree may
 * have changed. collect() records for each link the names and positions from the top level down.
 * itemOf() tries the positions first, which is quick and tells twins apart, then searches the
 * whole tree by names and link.
 */
#include "links/OutlineLinks.h"

#include "document/ItemStyle.h"
#include "document/OutlineItem.h"
#include "document/OutlineTreeReader.h"

#include <QDir>
#include <QFileInfo>

namespace {

using OutlineLinks::fieldsOf;

void collectUnder(const OutlineItem &parent, LinkEntry &place, std::vector<LinkEntry> &entries)
{
    for (int i = 0; i < parent.count(); ++i) {
        const OutlineItem &item = *parent.child(i);
        const OutlineLinks::ItemFields fields = fieldsOf(item);
        place.names.append(fields.name);
        place.positions.append(i);
        // A link of blanks counts as none, but a kept link stays untrimmed, since standsFor()
        // compares it exactly.
        if (!fields.link.trimmed().isEmpty()) {
            entries.push_back(place);
            entries.back().link = fields.link;
        }
        collectUnder(item, place, entries);
        // The recursion shares place, so what this item appended comes off before its next
        // sibling.
        place.names.removeLast();
        place.positions.removeLast();
    }
}

const OutlineItem *itemAtPositions(const OutlineItem &root, const QList<int> &positions)
{
    // Positions {1, 0} give the first child of the second top-level item; an empty list gives
    // nullptr, not the root.
    const OutlineItem *item = nullptr;
    const OutlineItem *parent = &root;
    for (int position : positions) {
        if (position < 0 || position >= parent->count())
            return nullptr;
        item = parent->child(position);
        parent = item;
    }
    return item;
}

bool standsFor(const OutlineItem *item, const LinkEntry &entry)
{
    if (!item || fieldsOf(*item).link != entry.link)
        return false;
    // Names are compared from the item upwards, and parent() must give nullptr just as they run
    // out, so the same names deeper down do not match.
    for (qsizetype i = entry.names.size() - 1; i >= 0; --i, item = item->parent()) {
        if (!item || fieldsOf(*item).name != entry.names[i])
            return false;
    }
    return item == nullptr;
}

const OutlineItem *findUnder(const OutlineItem &parent, const LinkEntry &entry)
{
    for (int i = 0; i < parent.count(); ++i) {
        const OutlineItem *item = parent.child(i);
        if (standsFor(item, entry))
            return item;
        if (const OutlineItem *found = findUnder(*item, entry))
            return found;
    }
    return nullptr;
}

} // namespace

namespace OutlineLinks {

ItemFields fieldsOf(const OutlineItem &item)
{
    return {item.name(), item.link()};
}

const OutlineItem *itemOf(const OutlineItem &root, const LinkEntry &entry)
{
    if (const OutlineItem *item = itemAtPositions(root, entry.positions); standsFor(item, entry))
        return item;
    return findUnder(root, entry);
}

std::vector<LinkEntry> collect(const OutlineItem &root, const QString &outline)
{
    std::vector<LinkEntry> entries;
    LinkEntry place;
    place.outline = outline;
    collectUnder(root, place, entries);
    return entries;
}

std::vector<LinkEntry> read(const QString &outlineFile)
{
    OutlineTreeReader reader{ItemStyle()};
    reader.read(outlineFile);
    const auto root = reader.takeRoot();
    return collect(*root, outlineKey(outlineFile));
}

QString outlineKey(const QString &outlineFile)
{
    if (outlineFile.isEmpty())
        return QString();
    // Symbolic links are not resolved: a file reached by two paths has two keys.
    return QDir::cleanPath(QFileInfo(outlineFile).absoluteFilePath());
}

} // namespace OutlineLinks
