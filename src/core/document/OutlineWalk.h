#pragma once

#include "storage/OutlineSchema.h"

#include <array>
#include <functional>

class OutlineItem;

// The depth-first walk over an outline tree in which a save writes its records.
class OutlineWalk
{
public:
    static constexpr int MaxDepth = OutlineSchema::MaxLevels;
    // 0-based positions among the siblings at each depth, top first; entries past the level are stale.
    using Path = std::array<int, MaxDepth>;
    using Visitor = std::function<void(const OutlineItem &item, int level, const Path &path)>;

    // Visits the items under root (whose sub-items are the top level) in pre-order, twelve levels
    // deep: items at depth 13 and below are not visited.
    static void visit(const OutlineItem &root, const Visitor &visitor);

    // The item that the position path names (positions[0] among the top-level items, and so on), or
    // nullptr when a position is outside the items there.
    static const OutlineItem *itemAtPath(const OutlineItem &root, const int *positions, int count);

private:
    // Only the document and its reader change items.
    friend class OutlineDocument;
    friend class OutlineTreeReader;
    using WritableVisitor = std::function<void(OutlineItem &item, int level, const Path &path)>;
    static void visitWritable(OutlineItem &root, const WritableVisitor &visitor);
    static OutlineItem *writableAtPath(OutlineItem &root, const int *positions, int count);
    // Every item of the branch, itself included, however deep (without recursion).
    static void eachWritable(OutlineItem &branch, const std::function<void(OutlineItem &)> &visit);
    // The items under root, not root itself.
    static void eachWritableUnder(OutlineItem &root, const std::function<void(OutlineItem &)> &visit);
    // Gives the items a save writes the record numbers 1 to N in walk order, and every deeper item
    // a number above N. Returns the highest number given.
    static int renumber(OutlineItem &root);
};
