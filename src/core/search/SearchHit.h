#pragma once

#include "search/SearchField.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// One item found: the outline it is in, where it stands there, the field the match was found in
// and a short piece of that field's text with the matches marked.
struct SearchHit
{
    QString outline;        // the outline file's name ("Garden.cds"); "" for a new outline never saved
    QString outlinePath;    // the outline file's full path; "" for a new outline never saved
    QStringList path;       // the names from the top-level item down to the item
    QList<int> position;    // the item's position among its siblings at each depth, top first
    SearchField field = SearchField::Name;
    QString snippet;
    // Where the matches stand in the snippet: (start, length) in characters of the QString.
    QList<std::pair<int, int>> marks;

    bool operator==(const SearchHit &other) const = default;
};
