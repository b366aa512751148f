/*
 * Copies the searched fields out of an outline item, folds them for comparing, and gives access to
 * either set by field.
 */
#include "search/ItemTexts.h"

#include "document/OutlineItem.h"
#include "search/TextFold.h"

ItemTexts ItemTexts::of(const OutlineItem &item)
{
    // The values follow the order in which the members are declared.
    return {item.name(), item.description(), item.comments(), item.link(), !item.photo().isEmpty()};
}

const QString &ItemTexts::text(SearchField field) const
{
    switch (field) {
    case SearchField::Name: return name;
    case SearchField::Description: return description;
    case SearchField::Comments: return comments;
    case SearchField::Link: break;
    }
    // Link leaves the switch to end here, so every path returns a reference; it is valid only as
    // long as this object.
    return link;
}

FoldedTexts FoldedTexts::of(const ItemTexts &texts)
{
    return {TextFold::fold(texts.name), TextFold::fold(texts.description), TextFold::fold(texts.comments),
            TextFold::fold(texts.link)};
}

const QString &FoldedTexts::text(SearchField field) const
{
    switch (field) {
    case SearchField::Name: return name;
    case SearchField::Description: return description;
    case SearchField::Comments: return comments;
    case SearchField::Link: break;
    }
    return link;
}
