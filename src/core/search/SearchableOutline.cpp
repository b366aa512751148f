/*
 * Flattens a tree of outline items into one list, parents before children, where each item extends
 * the names and sibling positions of its parent. A file is first loaded into a tree and then
 * flattened the same way. Positions can also be written as text, read back and tested against a
 * branch.
 */
#include "search/SearchableOutline.h"

#include "document/ItemStyle.h"
#include "document/OutlineItem.h"
#include "document/OutlineTreeReader.h"

#include <QStringList>

SearchableOutline SearchableOutline::fromTree(const OutlineItem &root)
{
    SearchableOutline outline;
    for (int i = 0; i < root.count(); ++i)
        outline.add(*root.child(i), nullptr);
    return outline;
}

SearchableOutline SearchableOutline::fromFile(const QString &path)
{
    OutlineTreeReader reader{ItemStyle()};
    reader.read(path);
    const std::unique_ptr<OutlineItem> root = reader.takeRoot();
    return fromTree(*root);
}

void SearchableOutline::add(const OutlineItem &item, const SearchableItem *parent)
{
    SearchableItem searchable;
    searchable.texts = ItemTexts::of(item);
    searchable.folded = FoldedTexts::of(searchable.texts);
    if (parent) {
        searchable.path = parent->path;
        searchable.position = parent->position;
    }
    searchable.path.append(searchable.texts.name);
    searchable.position.append(item.Index());
    items.push_back(std::move(searchable));
    // The vector may grow below: the parent's path is taken before.
    const size_t self = items.size() - 1;
    // The parent's address is taken anew for each child, since the call before may have moved the
    // vector's storage.
    for (int i = 0; i < item.count(); ++i)
        add(*item.child(i), &items[self]);
}

QString SearchableOutline::positionText(const QList<int> &position)
{
    QStringList parts;
    for (int index : position)
        parts << QString::number(index);
    return parts.join(QLatin1Char('.'));
}

QList<int> SearchableOutline::positionFromText(const QString &text)
{
    QList<int> position;
    // An empty text gives an empty position, and a part that is not a number reads as 0.
    for (const QString &part : text.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        position.append(part.toInt());
    return position;
}

bool SearchableOutline::isWithin(const QList<int> &position, const QList<int> &branch)
{
    // Comparing whole numbers keeps 0.30 out of branch 0.3, which a text prefix would let in.
    return position.size() >= branch.size() && position.mid(0, branch.size()) == branch;
}

QList<int> SearchableOutline::positionOf(const OutlineItem &item)
{
    QList<int> position;
    for (const OutlineItem *at = &item; at; at = at->parent())
        position.prepend(at->Index());
    return position;
}
