/*
 * Rebuilds the outline tree from each record's level and position path, then reads it from the top
 * into a flat list of record positions. Both steps share one table of child lists, with an extra
 * last entry for the root.
 */
#include "print/ReportOrder.h"

#include <algorithm>
#include <numeric>

namespace ReportOrder {

namespace {

// The place a record goes under: the node its position path names, or `root`.
int parentNode(const RecordPlace &place, const std::vector<std::vector<int>> &children, int root)
{
    // Level 3 with path {1, 0, ...} means the first child of the second top-level item; the
    // record's own position, path[2], is not consulted.
    if (place.level < 2 || place.level > int(place.path.size()))
        return root;
    int node = root;
    for (int depth = 0; depth < place.level - 1; ++depth) {
        const int position = place.path[std::size_t(depth)];
        const std::vector<int> &under = children[std::size_t(node)];
        if (position < 0 || position >= int(under.size()))
            return root;
        node = under[std::size_t(position)];
    }
    return node;
}

} // namespace

std::vector<int> outlineOrder(const std::vector<RecordPlace> &places)
{
    const int count = int(places.size());
    std::vector<int> byId(places.size());
    std::iota(byId.begin(), byId.end(), 0);
    // Records without an ID come first, and the stable sort keeps ties in table order.
    std::stable_sort(byId.begin(), byId.end(), [&places](int a, int b) {
        const RecordPlace &first = places[std::size_t(a)];
        const RecordPlace &second = places[std::size_t(b)];
        if (first.hasId != second.hasId)
            return !first.hasId;
        return first.hasId && first.id < second.id;
    });

    // Node `count` is the invisible root; node r is record r.
    std::vector<std::vector<int>> children(places.size() + 1);
    // A parent is found only if it was placed earlier, so a record whose ID sorts before its
    // parent's lands at the top level.
    for (int record : byId)
        children[std::size_t(parentNode(places[std::size_t(record)], children, count))].push_back(record);

    std::vector<int> order;
    order.reserve(places.size());
    std::vector<std::pair<int, std::size_t>> stack{{count, 0}};
    while (!stack.empty()) {
        auto &[node, next] = stack.back();
        const std::vector<int> &under = children[std::size_t(node)];
        if (next == under.size()) {
            stack.pop_back();
            continue;
        }
        // `next` must advance before the push: push_back() may reallocate the stack and leave both
        // references dangling.
        const int child = under[next++];
        order.push_back(child);
        stack.push_back({child, 0});
    }
    return order;
}

} // namespace ReportOrder
