#pragma once

#include <QString>

class OutlineDocument;
class OutlineItem;
struct SearchHit;

// What the search window asks of the window that shows the open outline.
class SearchHost
{
public:
    virtual ~SearchHost() = default;

    // The root folder whose Files folder holds the outlines searched.
    virtual QString searchRootFolder() const = 0;
    // The outline on screen (nullptr: none) and its selected item (nullptr: none).
    virtual const OutlineDocument *searchDocument() const = 0;
    virtual const OutlineItem *searchSelectedItem() const = 0;
    // Opens the hit's outline, as picking it does (asking first about unsaved changes of the
    // open one), and selects the item at the hit's position (whose names are the hit's path).
    virtual void openSearchHit(const SearchHit &hit) = 0;
};
