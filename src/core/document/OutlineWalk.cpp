#include "document/OutlineWalk.h"

#include "document/OutlineItem.h"

#include <utility>
#include <vector>

namespace OutlineWalk {

namespace {

void visitLevel(OutlineItem &parent, int level, Path &path, const Visitor &visitor)
{
    const int count = parent.count();
    for (int i = 0; i < count; ++i) {
        OutlineItem &child = *parent.child(i);
        path[level - 1] = i;
        visitor(child, level, path);
        if (level < MaxDepth)
            visitLevel(child, level + 1, path, visitor);
    }
}

} // namespace

void visit(OutlineItem &root, const Visitor &visitor)
{
    Path path{};
    visitLevel(root, 1, path, visitor);
}

OutlineItem *itemAtPath(const OutlineItem &root, const int *positions, int count)
{
    const OutlineItem *node = &root;
    for (int i = 0; i < count; ++i) {
        if (positions[i] < 0 || positions[i] >= node->count())
            return nullptr;
        node = node->child(positions[i]);
    }
    return node == &root ? nullptr : const_cast<OutlineItem *>(node);
}

int renumber(OutlineItem &root)
{
    int number = 0;
    visit(root, [&number](OutlineItem &item, int, const Path &) { item.Tag = ++number; });

    // Items below the deepest saved level have no record; the tree may nest them without limit,
    // so they are found without recursion.
    std::vector<std::pair<OutlineItem *, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        for (int i = 0; i < node->count(); ++i) {
            OutlineItem *child = node->child(i);
            if (depth + 1 > MaxDepth)
                child->Tag = ++number;
            stack.emplace_back(child, depth + 1);
        }
    }
    return number;
}

} // namespace OutlineWalk
