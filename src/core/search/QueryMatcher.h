#pragma once

#include "search/SearchHit.h"
#include "search/SearchQuery.h"

struct FoldedTexts;
struct ItemTexts;
struct SearchableItem;

// Decides whether an item held in memory matches a query, and describes a hit: the first field
// (name, description, comments, link) that holds a text looked for, and a snippet of it.
class QueryMatcher
{
public:
    explicit QueryMatcher(const SearchQuery &query);

    bool matches(const SearchableItem &item) const;
    bool matches(const FoldedTexts &folded, bool hasLink, bool hasPhoto) const;

    // Fills the field, snippet and marks of a hit on an item with these texts.
    void describe(const ItemTexts &texts, SearchHit &hit) const;

    // The longest snippet, in characters of the original text (without the ellipses).
    static constexpr int SnippetLength = 90;
    // How much text the snippet shows before the first match, at most.
    static constexpr int SnippetLead = 30;

private:
    bool holds(const SearchQuery::Condition &condition, const FoldedTexts &folded, bool hasLink,
               bool hasPhoto) const;

    SearchQuery m_query;
    std::vector<SearchQuery::Condition> m_wanted;
};
