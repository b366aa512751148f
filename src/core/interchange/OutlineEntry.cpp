/*
 * Walks an outline recursively, each child with everything below it, to count entries, measure
 * depth and fill in icons that are absent.
 */
#include "interchange/OutlineEntry.h"

#include <algorithm>

int OutlineEntry::itemCount() const
{
    int count = 1;
    for (const OutlineEntry &child : children)
        count += child.itemCount();
    return count;
}

int OutlineEntry::subLevels() const
{
    int levels = 0;
    for (const OutlineEntry &child : children)
        levels = std::max(levels, child.subLevels() + 1);
    return levels;
}

void OutlineEntry::setDefaultIcons()
{
    for (OutlineEntry &child : children) {
        // An icon already set stays, so a repeated call changes nothing.
        if (child.iconType == NoIcon)
            child.iconType = child.children.empty() ? DocumentIcon : FolderIcon;
        child.setDefaultIcons();
    }
}
