/*
 * Provides the walks and path lookups over the item tree. The numbered walk recurses and stops at
 * MaxDepth, which bounds its recursion; the walks that reach every depth use their own stack
 * instead. The read-only and the writable versions share one template each and differ only in how
 * they fetch a sub-item.
 */
#include "document/OutlineWalk.h"

#include "document/OutlineItem.h"

#include <utility>
#include <vector>

namespace {

// One walk for both kinds of item: Node is OutlineItem or const OutlineItem, Child gets a sub-item.
template<typename Node, typename Visit, typename Child>
void visitLevel(Node &parent, int level, OutlineWalk::Path &path, const Visit &visitor, const Child &child)
{
    // The count is taken once, so a visitor must not add or remove siblings of the item it is
    // given.
    const int count = parent.count();
    for (int i = 0; i < count; ++i) {
        Node &node = *child(parent, i);
        // One path array serves the whole walk and is overwritten as it goes, so a visitor that
        // wants to keep the positions has to copy them.
        path[level - 1] = i;
        visitor(node, level, path);
        if (level < OutlineWalk::MaxDepth)
            visitLevel(node, level + 1, path, visitor, child);
    }
}

template<typename Node, typename Child>
Node *atPath(Node &root, const int *positions, int count, const Child &child)
{
    Node *node = &root;
    for (int i = 0; i < count; ++i) {
        if (positions[i] < 0 || positions[i] >= node->count())
            return nullptr;
        node = child(*node, positions[i]);
    }
    // With a count of 0 no step is taken, and the root is not an item to hand out.
    return node == &root ? nullptr : node;
}

} // namespace

void OutlineWalk::visit(const OutlineItem &root, const Visitor &visitor)
{
    Path path{};
    visitLevel(root, 1, path, visitor, [](const OutlineItem &node, int i) { return node.child(i); });
}

const OutlineItem *OutlineWalk::itemAtPath(const OutlineItem &root, const int *positions, int count)
{
    return atPath(root, positions, count, [](const OutlineItem &node, int i) { return node.child(i); });
}

void OutlineWalk::visitWritable(OutlineItem &root, const WritableVisitor &visitor)
{
    Path path{};
    visitLevel(root, 1, path, visitor, [](OutlineItem &node, int i) { return node.writableChild(i); });
}

OutlineItem *OutlineWalk::writableAtPath(OutlineItem &root, const int *positions, int count)
{
    return atPath(root, positions, count, [](OutlineItem &node, int i) { return node.writableChild(i); });
}

void OutlineWalk::eachWritable(OutlineItem &branch, const std::function<void(OutlineItem &)> &visit)
{
    std::vector<OutlineItem *> stack{&branch};
    while (!stack.empty()) {
        OutlineItem *item = stack.back();
        stack.pop_back();
        // The item is visited before its sub-items are looked up, so parents come before children.
        visit(*item);
        // Pushing in reverse makes the first sub-item the next one popped, which keeps pre-order.
        for (int i = item->count() - 1; i >= 0; --i)
            stack.push_back(item->writableChild(i));
    }
}

void OutlineWalk::eachWritableUnder(OutlineItem &root, const std::function<void(OutlineItem &)> &visit)
{
    for (int i = 0; i < root.count(); ++i)
        eachWritable(*root.writableChild(i), visit);
}

// Numbers in two passes, so that the items with records get an unbroken run from 1. In a single
// chain of 14 nested items the first pass gives 1 to 12 and the second gives 13 and 14.
int OutlineWalk::renumber(OutlineItem &root)
{
    int number = 0;
    visitWritable(root, [&number](OutlineItem &item, int, const Path &) { item.m_tag = ++number; });

    // Items below the deepest saved level have no record; the tree may nest them without limit,
    // so they are found without recursion.
    std::vector<std::pair<OutlineItem *, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        for (int i = 0; i < node->count(); ++i) {
            OutlineItem *child = node->writableChild(i);
            // The root has depth 0, so depth + 1 is the child's level; children up to MaxDepth
            // already have their number and are only passed through.
            if (depth + 1 > MaxDepth)
                child->m_tag = ++number;
            stack.emplace_back(child, depth + 1);
        }
    }
    return number;
}
