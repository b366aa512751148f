#pragma once

#include "search/SearchField.h"

#include <QString>

class OutlineItem;

// What a search reads of one outline item: its four texts and whether it has a link and a photo.
struct ItemTexts
{
    QString name;
    QString description;
    QString comments;
    QString link;
    bool hasPhoto = false;

    // The one place that reads an item's fields for searching.
    static ItemTexts of(const OutlineItem &item);

    const QString &text(SearchField field) const;
    bool hasLink() const { return !link.isEmpty(); }
};

// The same texts folded (lower case, without accents) as the search compares them.
struct FoldedTexts
{
    QString name;
    QString description;
    QString comments;
    QString link;

    static FoldedTexts of(const ItemTexts &texts);
    const QString &text(SearchField field) const;
};
