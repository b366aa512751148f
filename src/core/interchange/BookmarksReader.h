#pragma once

#include "interchange/OutlineEntry.h"

#include <QByteArray>

// Reads the bookmarks file that browsers export and import (HTML, not valid XML): each folder
// heading (<H3>) is an item whose sub-items are the folder's list (<DL>), each bookmark (<A>)
// an item with the address as its link, a <DD> after either its description; dates
// (ADD_DATE) become creation dates; separators are left out. A page that is neither declared a
// bookmarks file nor has a bookmark list is refused. Throws InterchangeError.
namespace BookmarksReader {

ImportedOutline read(const QByteArray &bytes);

} // namespace BookmarksReader
