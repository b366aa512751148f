#pragma once

#include "links/LinkResult.h"

#include <QList>
#include <QString>
#include <QStringList>

// One item's link in one outline, and what is known about it.
struct LinkEntry
{
    QString outline;          // the outline file (absolute), "" for an outline never saved
    QStringList names;        // the item's name path: from its top-level item down to itself
    QList<int> positions;     // its position among its siblings at each depth, top first
    QString link;
    LinkResult result;
};
