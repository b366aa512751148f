#include "document/OutlineViewState.h"

#include "document/OutlineItem.h"

#include <vector>

namespace OutlineViewState {

QString pathOf(const OutlineItem &item)
{
    QStringList rows;
    for (const OutlineItem *node = &item; node; node = node->parent())
        rows.prepend(QString::number(node->Index()));
    return rows.join(QLatin1Char('/'));
}

OutlineItem *itemAt(OutlineItem &root, const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    OutlineItem *node = &root;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        bool ok = false;
        const int row = part.toInt(&ok);
        if (!ok || row < 0 || row >= node->count())
            return nullptr;
        node = node->child(row);
    }
    return node;
}

QStringList expandedPaths(const OutlineItem &root)
{
    QStringList paths;
    std::vector<const OutlineItem *> stack;
    for (int i = root.count() - 1; i >= 0; --i)
        stack.push_back(root.child(i));
    while (!stack.empty()) {
        const OutlineItem *item = stack.back();
        stack.pop_back();
        if (item->count() == 0 || !item->expanded)
            continue;
        paths << pathOf(*item);
        for (int i = item->count() - 1; i >= 0; --i)
            stack.push_back(item->child(i));
    }
    return paths;
}

} // namespace OutlineViewState
