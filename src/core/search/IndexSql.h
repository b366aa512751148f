#pragma once

#include "search/SearchQuery.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

// The SQL that finds the items of a query in the search index. Every text of the query is a bound
// parameter; the SQL itself is made only of the program's own words. Texts of three characters
// or more are looked up in the full-text index, each as one quoted string (so nothing the user
// typed is read as full-text syntax); shorter texts, which the index of three-letter pieces cannot
// find, are looked for in the folded columns.
class IndexSql
{
public:
    using Parameter = std::variant<QString, qint64>;
    struct Statement
    {
        QString sql;
        std::vector<Parameter> parameters;
        // Whether the full-text index leads the search (otherwise every row is read).
        bool indexed = false;
    };

    // The hits' rows in outline order: id, path, position, has_photo, then the name, description,
    // comments and link as they are shown. Outlines whose rows are set aside (by their slot) are
    // left out; limit 0: every row.
    static Statement rows(const SearchQuery &query, const std::vector<qint64> &setAside, int limit);
    // The ids of every hit, in order, to be counted.
    static Statement ids(const SearchQuery &query, const std::vector<qint64> &setAside);

    // When the full-text index alone decides the query: the count of its hits among the ids of
    // one outline (parameters: the expression, then the first and last id); otherwise nothing.
    static std::optional<Statement> countInRange(const SearchQuery &query);

    // A text as one full-text string: in double quotes, a double quote doubled.
    static QString quoted(const QString &text);
    // Whether the full-text index can find the text (it needs three characters).
    static bool isIndexable(const QString &text);
    // The bits of an item's id that hold its place in its outline; the rest is the outline's slot.
    static constexpr int SlotShift = 32;

private:
    struct Plan;
    static Plan plan(const SearchQuery &query, const std::vector<qint64> &setAside);
};
