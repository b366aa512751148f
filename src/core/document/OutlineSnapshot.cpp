/*
 * Flattens the item tree into rows in pre-order, so the row of a parent comes before those of its
 * sub-items.
 */
#include "document/OutlineSnapshot.h"

#include "document/OutlineItem.h"

#include <QtMath>

namespace {

// `level` is the level of the node's sub-items, so counting stops at MaxDepth just as
// OutlineWalk::visit() does, and the room reserved matches the rows added.
int countUnder(const OutlineItem &node, int level)
{
    int count = node.count();
    if (level < OutlineWalk::MaxDepth) {
        for (int i = 0; i < node.count(); ++i)
            count += countUnder(*node.child(i), level + 1);
    }
    return count;
}

} // namespace

OutlineSnapshot OutlineSnapshot::of(const OutlineItem &root)
{
    OutlineSnapshot snapshot;
    snapshot.m_rows.reserve(countUnder(root, 1));
    OutlineWalk::visit(root, [&snapshot](const OutlineItem &item, int level, const OutlineWalk::Path &path) {
        Row &row = snapshot.m_rows.emplace_back();
        row.name = item.name();
        row.description = item.description();
        row.comments = item.comments();
        row.link = item.link();
        row.photoPath = item.photoPath();
        row.photo = item.photo();
        row.created = item.created();
        row.recNo = item.Tag();
        row.iconType = item.iconType();
        // The item carries this position as a float; the record needs a whole number.
        row.parentIndex = qRound(item.TagFloat());
        row.level = level;
        for (int depth = 0; depth < level; ++depth)
            row.path[depth] = path[depth];
    });
    return snapshot;
}
