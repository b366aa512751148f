#pragma once

#include "interchange/OutlineEntry.h"
#include "storage/OutlineSchema.h"

#include <cstddef>
#include <vector>

// Builds the entry tree of an import as a reader meets the items, in document order: begin()
// when an item starts, end() when it ends. An item nested deeper than an outline holds is placed
// at the deepest level, after the items before it, and counted; reading stops with an
// InterchangeError once there are more items than an outline holds, so a huge file is not kept
// in memory whole.
class EntryTreeBuilder
{
public:
    static constexpr int MaxLevels = OutlineSchema::MaxLevels;
    static constexpr int MaxItems = 32767;

    explicit EntryTreeBuilder(ImportedOutline &into);

    // Starts an item as the last sub-item of the item open now (the top level when none).
    OutlineEntry &begin(OutlineEntry entry);
    void end();
    OutlineEntry &add(OutlineEntry entry);
    // Ends every item still open.
    void finish();

    // The item begun last and not yet ended; nullptr at the top level.
    OutlineEntry *current();
    // The item begun last, ended or not, until the next begin(); nullptr before the first.
    OutlineEntry *last();
    int depth() const { return int(m_open.size()); }
    int count() const { return m_count; }

private:
    // Where an item sits: its parent (which stays put while the item is open) and its position.
    struct Place
    {
        OutlineEntry *parent = nullptr;
        std::size_t index = 0;
        OutlineEntry *entry() const { return &parent->children[index]; }
    };

    ImportedOutline &m_into;
    std::vector<Place> m_open;   // one per nesting depth in the file
    Place m_last;
    int m_count = 0;
};
