#pragma once

#include "interchange/OutlineEntry.h"

#include <QByteArray>

// Writes an outline as the bookmarks file that browsers import: an item with sub-items becomes a
// folder (with a bookmark of its own link first, when it has one), an item with a link and no
// sub-items a bookmark, any other item an empty folder. Descriptions follow as <DD>.
namespace BookmarksWriter {

QByteArray write(const OutlineEntry &root);

} // namespace BookmarksWriter
