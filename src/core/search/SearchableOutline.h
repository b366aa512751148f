#pragma once

#include "search/ItemTexts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

class OutlineItem;

// One item as a search sees it: its texts, folded and as they are, and where it stands.
struct SearchableItem
{
    ItemTexts texts;
    FoldedTexts folded;
    QStringList path;       // the names from the top-level item down to this one
    QList<int> position;    // its position among its siblings at each depth, top first
};

// The items of one outline in outline order (each item before its sub-items).
class SearchableOutline
{
public:
    // The items under root, the tree's invisible root.
    static SearchableOutline fromTree(const OutlineItem &root);
    // The items of an outline file, read as the program loads it; never writes the file. Throws
    // RecordTableError naming the file when it cannot be read.
    static SearchableOutline fromFile(const QString &path);

    std::vector<SearchableItem> items;

    // "0.3.1": a position as the index keeps it, and back.
    static QString positionText(const QList<int> &position);
    static QList<int> positionFromText(const QString &text);
    // Whether position lies in the branch that starts at `branch` (also the item itself).
    static bool isWithin(const QList<int> &position, const QList<int> &branch);
    // The position of an item of a tree.
    static QList<int> positionOf(const OutlineItem &item);

private:
    void add(const OutlineItem &item, const SearchableItem *parent);
};
