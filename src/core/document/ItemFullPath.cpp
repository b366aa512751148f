/*
 * Builds the text that names an item, from its photo's file or from its ancestors.
 */
#include "document/ItemFullPath.h"

#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "platform/Paths.h"

namespace ItemFullPath {

QString namePath(const OutlineItem &item)
{
    QString path = ItemParts::name(item);
    // Climbs to the top level, putting each name in front: "Tools" under "Roses" becomes
    // "Roses^Tools".
    for (const OutlineItem *above = item.parent(); above; above = above->parent())
        path.prepend(ItemParts::name(*above) + QLatin1Char('^'));
    return path;
}

QString of(const OutlineItem &item)
{
    if (Paths::isExistingFile(item.photoPath()))
        return item.photoPath();
    return namePath(item);
}

} // namespace ItemFullPath
