#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

class OutlineItem;

// How an outline was shown: which branches were expanded and which item was selected, each
// item named by its position path ("0/2/1": the second sub-item of the third sub-item of the
// first top-level item), so that the outline opens again as it was left.
namespace OutlineViewState {

QString pathOf(const OutlineItem &item);
// The item at a position path under root, nullptr when the outline has no such item.
const OutlineItem *itemAt(const OutlineItem &root, QStringView path);
// The paths of the expanded items that have sub-items, in outline order; the view says which are.
using IsExpanded = std::function<bool(const OutlineItem &item)>;
QStringList expandedPaths(const OutlineItem &root, const IsExpanded &isExpanded);

} // namespace OutlineViewState
