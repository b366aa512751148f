/*
 * Writes new links into the items that link entries stand for, finding each item through
 * OutlineLinks::itemOf() and changing it through the document.
 */
#include "links/LinkMending.h"

#include "document/OutlineDocument.h"
#include "document/OutlineModel.h"
#include "links/OutlineLinks.h"

namespace LinkMending {

std::vector<int> updateLinks(OutlineDocument &document, const std::vector<LinkEntry> &entries)
{
    // All items are looked up before the first is changed, so each entry is matched against the
    // links as they stood. The pointers must stay valid through the setLink() calls.
    std::vector<std::pair<int, const OutlineItem *>> changes;
    for (int i = 0; i < int(entries.size()); ++i) {
        const LinkEntry &entry = entries[size_t(i)];
        if (entry.result.linkClass != LinkClass::Redirected || entry.result.finalAddress.isEmpty())
            continue;
        if (const OutlineItem *item = OutlineLinks::itemOf(*document.model()->root(), entry))
            changes.emplace_back(i, item);
    }
    std::vector<int> updated;
    // Returning before beginMacro() avoids an undo step that changes nothing.
    if (changes.empty())
        return updated;
    document.beginMacro(changes.size() == 1 ? QStringLiteral("Update Link") : QStringLiteral("Update Links"));
    for (const auto &[index, item] : changes) {
        document.setLink(item, entries[size_t(index)].result.finalAddress);
        updated.push_back(index);
    }
    document.endMacro();
    return updated;
}

bool relink(OutlineDocument &document, const LinkEntry &entry, const QString &newLink)
{
    const OutlineItem *item = OutlineLinks::itemOf(*document.model()->root(), entry);
    if (!item)
        return false;
    document.setLink(item, newLink);
    return true;
}

} // namespace LinkMending
