#pragma once

#include <QString>

class OutlineItem;

// What a save writes into an item's FullPath field: the path of the picture file its photo was
// chosen from while that file exists, otherwise its name path (the names from the top level
// down to its own, joined by "^").
namespace ItemFullPath {

QString namePath(const OutlineItem &item);
QString of(const OutlineItem &item);

} // namespace ItemFullPath
