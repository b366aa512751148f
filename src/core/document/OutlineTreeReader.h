#pragma once

#include "document/ItemStyle.h"
#include "storage/RecordFile.h"

#include <QString>
#include <memory>
#include <vector>

class OutlineItem;

// Reads an outline file straight into a tree of items, a batch of records at a time, so the file
// is never held whole in memory beside the tree. Records are taken in the order of their ID. A
// record of level 2 to 12 goes under the item its position path names; a record of level 1, of a
// level outside 1 to 12, or whose parent cannot be found goes to the top level.
class OutlineTreeReader
{
public:
    // The items take the style's height and font.
    explicit OutlineTreeReader(const ItemStyle &style);
    ~OutlineTreeReader();

    // Throws RecordTableError naming the file when it cannot be read, is not an outline file or
    // holds more items than an outline can; the tree read so far is then of no use.
    void read(const QString &path);

    // The invisible root whose sub-items are the top-level items.
    std::unique_ptr<OutlineItem> takeRoot();
    // The record numbers read, ascending.
    const std::vector<int> &recordNumbers() const { return m_recNos; }

private:
    void takeBatch(const RecordFile::Batch &batch);
    void addRecord(const std::vector<RecordColumn> &columns, int row);
    OutlineItem *parentOf(const std::vector<RecordColumn> &columns, int row) const;

    ItemStyle m_style;
    QString m_path;
    std::unique_ptr<OutlineItem> m_root;
    std::vector<int> m_recNos;
};
