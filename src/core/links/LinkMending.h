#pragma once

#include "links/LinkEntry.h"

#include <vector>

class OutlineDocument;

// Mending links that the check found wanting, in the open outline, through the document's own
// operations: each mend is one undo step that changes only the items' links.
namespace LinkMending {

// Puts the final address of each redirected entry into its item, all of them as one undo
// step. Entries of other classes, and those whose item no longer carries the link, are left.
// Returns the indexes (into entries) of the entries whose item was changed.
std::vector<int> updateLinks(OutlineDocument &document, const std::vector<LinkEntry> &entries);
// Gives the item the entry stands for the link newLink, as one undo step; false (nothing
// changed) when no item carries the entry's link any more.
bool relink(OutlineDocument &document, const LinkEntry &entry, const QString &newLink);

} // namespace LinkMending
