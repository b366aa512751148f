#pragma once

#include "search/SearchField.h"

#include <QString>
#include <optional>
#include <vector>

// A query of the search across outlines, read from what the user typed:
//
//   rose tools        every word must be found (in any field), as part of a word or not
//   "rose garden"     a phrase, found as it stands
//   -thorn            no item that holds "thorn"
//   rose OR tulip     either word (OR binds the words on each side; it is stronger than the space)
//   name:rose         only in that field: name:, desc:, comment:, link:
//   has:link          only items with a link (has:photo: with a photo)
//
// Everything else is text to look for: a quote that does not close, "*", "^", "AND", "NEAR", a ":"
// inside a word, SQL quotes, backslashes. Reading a query never fails. The texts are folded
// (lower case, without accents), as the items' texts are when they are compared.
class SearchQuery
{
public:
    struct Condition
    {
        enum class Kind { Text, HasLink, HasPhoto };
        Kind kind = Kind::Text;
        QString text;                        // folded; for Text only
        std::optional<SearchField> field;    // none: any of the four
        bool excluded = false;               // "-": the item must not match it
        bool operator==(const Condition &other) const = default;
    };
    // Alternatives joined by OR: one of them must hold.
    using Group = std::vector<Condition>;

    static SearchQuery parse(const QString &typed);

    // Every group must hold.
    const std::vector<Group> &groups() const { return m_groups; }
    // Whether the query can find anything: it needs at least one condition that is not an
    // exclusion (a query of exclusions alone would list almost every item).
    bool isSearchable() const;
    // The texts looked for (not excluded), each with its field, for marking matches.
    std::vector<Condition> wantedTexts() const;
    // The query written back in one canonical form, for tests and messages.
    QString describe() const;

private:
    std::vector<Group> m_groups;
};
