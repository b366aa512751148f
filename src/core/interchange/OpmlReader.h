#pragma once

#include "interchange/OutlineEntry.h"

#include <QByteArray>

// Reads an OPML file (1.0 or 2.0): each <outline> of the body is an item, nested as in the
// file. The item's name is its text (or title), its comments the _note, its link the url (or
// htmlUrl, or xmlUrl), and this program's own attributes bring back the description, icon,
// creation date and photo. Throws InterchangeError when the file is not OPML.
namespace OpmlReader {

ImportedOutline read(const QByteArray &bytes);

} // namespace OpmlReader
