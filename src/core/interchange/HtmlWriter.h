#pragma once

#include "interchange/OutlineEntry.h"

#include <QByteArray>

// Writes an outline as one self-contained web page: items with sub-items are collapsible
// sections (all open, so the page prints whole), links are clickable, photos are inline.
namespace HtmlWriter {

QByteArray write(const OutlineEntry &root);

} // namespace HtmlWriter
