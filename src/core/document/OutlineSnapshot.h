#pragma once

#include "document/OutlineWalk.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

class OutlineItem;

// The items of an outline tree as the records a save writes, in walk order (depth first, twelve
// levels deep). Taking one costs little on the window's thread: texts and photos are shared with
// the items, not copied. It holds no pointer into the tree, so it can be written on any thread
// while the tree goes on changing.
class OutlineSnapshot
{
public:
    struct Row
    {
        QString name;
        QString description;
        QString comments;
        QString link;
        QString photoPath;
        QByteArray photo;
        QDateTime created;
        int recNo = 0;
        int iconType = 1;
        int parentIndex = 0;   // the position of the item it was added under (ParentFldrID)
        int level = 1;
        std::array<int, OutlineWalk::MaxDepth> path{};   // positions among the siblings, top first
    };

    static OutlineSnapshot of(const OutlineItem &root);

    const std::vector<Row> &rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }

private:
    std::vector<Row> m_rows;
};
