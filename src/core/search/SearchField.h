#pragma once

#include <QString>
#include <array>

// The texts of an item that a search looks in, in the order a hit names the first that matches.
enum class SearchField { Name, Description, Comments, Link };

namespace SearchFields {

inline constexpr std::array<SearchField, 4> all{SearchField::Name, SearchField::Description, SearchField::Comments,
                                                SearchField::Link};

// "name", "description", "comments", "link": the field's name in results and in the index.
inline QString nameOf(SearchField field)
{
    switch (field) {
    case SearchField::Name: return QStringLiteral("name");
    case SearchField::Description: return QStringLiteral("description");
    case SearchField::Comments: return QStringLiteral("comments");
    case SearchField::Link: return QStringLiteral("link");
    }
    return {};
}

} // namespace SearchFields
