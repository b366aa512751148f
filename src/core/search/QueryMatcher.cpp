#include "search/QueryMatcher.h"

#include "search/ItemTexts.h"
#include "search/SearchableOutline.h"
#include "search/TextFold.h"

#include <algorithm>

namespace {

using Range = std::pair<int, int>;   // [first, second) in the original text

bool appliesTo(const SearchQuery::Condition &condition, SearchField field)
{
    return !condition.field || *condition.field == field;
}

// Where the texts looked for stand in the original text of one field, in order.
std::vector<Range> matchesIn(const TextFold::Folded &folded, const std::vector<SearchQuery::Condition> &wanted,
                             SearchField field)
{
    std::vector<Range> ranges;
    for (const SearchQuery::Condition &condition : wanted) {
        if (!appliesTo(condition, field))
            continue;
        const int length = int(condition.text.size());
        for (qsizetype at = folded.text.indexOf(condition.text); at >= 0;
             at = folded.text.indexOf(condition.text, at + length))
            ranges.emplace_back(folded.originalStart(int(at)), folded.originalEnd(int(at), length));
    }
    std::sort(ranges.begin(), ranges.end());
    // Matches that overlap ("rose" and "ros") are marked as one.
    std::vector<Range> merged;
    for (const Range &range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

// Never a cut between the two halves of a surrogate pair.
int atCharacter(const QString &text, int index)
{
    if (index > 0 && index < text.size() && text.at(index).isLowSurrogate())
        return index - 1;
    return index;
}

// A piece of the field's text (lines joined by spaces) around the first match, with the matches
// in it marked; "…" where it was cut.
void makeSnippet(const QString &original, const std::vector<Range> &ranges, SearchHit &hit)
{
    QString text = original;
    for (QChar &c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    const int size = int(text.size());
    const int first = ranges.empty() ? 0 : ranges.front().first;
    int start = std::max(0, first - QueryMatcher::SnippetLead);
    if (start > 0) {
        // Start at a word where one starts before the match.
        const qsizetype space = text.indexOf(QLatin1Char(' '), start);
        if (space >= 0 && space < first)
            start = int(space) + 1;
    }
    start = atCharacter(text, start);
    int end = std::min(size, start + QueryMatcher::SnippetLength);
    if (end < size) {
        const qsizetype space = text.lastIndexOf(QLatin1Char(' '), end);
        const int firstEnd = ranges.empty() ? 0 : ranges.front().second;
        if (space > firstEnd)
            end = int(space);
    }
    end = atCharacter(text, end);
    // Blanks at either end of the piece are left out.
    int from = start;
    while (from < end && text.at(from) == QLatin1Char(' '))
        ++from;
    int to = end;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    const QString lead = start > 0 ? QStringLiteral("…") : QString();
    hit.snippet = lead + text.mid(from, to - from) + (end < size ? QStringLiteral("…") : QString());
    const int shift = int(lead.size()) - from;
    hit.marks.clear();
    for (const Range &range : ranges) {
        const int markFrom = std::max(range.first, from);
        const int markTo = std::min(range.second, to);
        if (markFrom < markTo)
            hit.marks.append({markFrom + shift, markTo - markFrom});
    }
}

} // namespace

QueryMatcher::QueryMatcher(const SearchQuery &query) : m_query(query), m_wanted(query.wantedTexts())
{
}

bool QueryMatcher::matches(const SearchableItem &item) const
{
    return matches(item.folded, item.texts.hasLink(), item.texts.hasPhoto);
}

bool QueryMatcher::matches(const FoldedTexts &folded, bool hasLink, bool hasPhoto) const
{
    if (!m_query.isSearchable())
        return false;
    for (const SearchQuery::Group &group : m_query.groups()) {
        const bool anyHolds = std::any_of(group.begin(), group.end(), [&](const SearchQuery::Condition &condition) {
            return holds(condition, folded, hasLink, hasPhoto) != condition.excluded;
        });
        if (!anyHolds)
            return false;
    }
    return true;
}

bool QueryMatcher::holds(const SearchQuery::Condition &condition, const FoldedTexts &folded, bool hasLink,
                         bool hasPhoto) const
{
    switch (condition.kind) {
    case SearchQuery::Condition::Kind::HasLink: return hasLink;
    case SearchQuery::Condition::Kind::HasPhoto: return hasPhoto;
    case SearchQuery::Condition::Kind::Text: break;
    }
    for (SearchField field : SearchFields::all) {
        if (appliesTo(condition, field) && folded.text(field).contains(condition.text))
            return true;
    }
    return false;
}

void QueryMatcher::describe(const ItemTexts &texts, SearchHit &hit) const
{
    for (SearchField field : SearchFields::all) {
        const QString &original = texts.text(field);
        if (original.isEmpty())
            continue;
        const std::vector<Range> ranges = matchesIn(TextFold::foldWithOrigins(original), m_wanted, field);
        if (!ranges.empty()) {
            hit.field = field;
            makeSnippet(original, ranges, hit);
            return;
        }
    }
    // Found by has: alone (or by an alternative that names no text): the link, or the name.
    const bool byLink = texts.hasLink() && m_wanted.empty();
    hit.field = byLink ? SearchField::Link : SearchField::Name;
    makeSnippet(texts.text(hit.field), {}, hit);
}
