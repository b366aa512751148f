#pragma once

#include "interchange/OutlineEntry.h"

#include <QByteArray>

// Writes an outline as OPML 2.0: one <outline> per item, nested by level, with its name as
// text, its comments as _note, its link as url (type "link"), and its description, icon,
// creation date and photo (base64 PNG) as attributes, so nothing is lost on the way back.
namespace OpmlWriter {

// root's sub-items are the top level; its name is the title.
QByteArray write(const OutlineEntry &root, const QDateTime &now = QDateTime::currentDateTime());

} // namespace OpmlWriter
