#pragma once

#include "interchange/OutlineEntry.h"

#include <QByteArray>

// Writes an outline as the bookmarks file that browsers import: an item with sub-items becomes a
// folder (with a bookmark of its own link first, marked FOLDER_LINK, when it has one), an item
// with a link of any scheme and no sub-items a bookmark, any other item an empty folder.
// Descriptions follow as <DD> with their line breaks; names and links too long for their fields
// are written whole from the comments, and the tags and keyword kept there as TAGS and SHORTCUTURL.
namespace BookmarksWriter {

QByteArray write(const OutlineEntry &root);

} // namespace BookmarksWriter
