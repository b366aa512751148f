/*
 * Converts between items and their position paths, and collects the paths of expanded branches. A
 * path is tied to the order of siblings, so it names another item once items before it are added
 * or removed.
 */
#include "document/OutlineViewState.h"

#include "document/OutlineItem.h"

#include <utility>
#include <vector>

namespace OutlineViewState {

QString pathOf(const OutlineItem &item)
{
    QStringList rows;
    for (const OutlineItem *node = &item; node; node = node->parent())
        rows.prepend(QString::number(node->Index()));
    return rows.join(QLatin1Char('/'));
}

// An empty path, a part that is no number and a position out of range all give nullptr, never the
// root.
const OutlineItem *itemAt(const OutlineItem &root, QStringView path)
{
    if (path.isEmpty())
        return nullptr;
    const OutlineItem *node = &root;
    for (const QStringView part : path.tokenize(u'/')) {
        bool ok = false;
        const int row = part.toInt(&ok);
        if (!ok || row < 0 || row >= node->count())
            return nullptr;
        node = node->child(row);
    }
    return node;
}

QStringList expandedPaths(const OutlineItem &root, const IsExpanded &isExpanded)
{
    // Each path is its parent's path and its own position, so no path is worked out twice.
    QStringList paths;
    std::vector<std::pair<const OutlineItem *, QString>> stack;
    const auto pushChildren = [&stack, &isExpanded](const OutlineItem &parent, const QString &parentPath) {
        const QString prefix = parentPath.isEmpty() ? QString() : parentPath + QLatin1Char('/');
        // Pushed last to first, so that the first child is popped first and the paths come out in
        // outline order.
        for (int i = parent.count() - 1; i >= 0; --i) {
            const OutlineItem *child = parent.child(i);
            // A collapsed item is not pushed, so expanded items beneath it are not listed either.
            if (child->count() > 0 && isExpanded(*child))
                stack.emplace_back(child, prefix + QString::number(i));
        }
    };
    pushChildren(root, QString());
    while (!stack.empty()) {
        // Moved out before the pop, as pushChildren() adds to the same stack.
        auto [item, path] = std::move(stack.back());
        stack.pop_back();
        pushChildren(*item, path);
        paths << std::move(path);
    }
    return paths;
}

} // namespace OutlineViewState
