#pragma once

#include "document/OutlineWalk.h"

#include <QDateTime>
#include <QString>
#include <array>

class OutlineItem;
class RecordTable;

// Appends the records of an outline tree to an open, empty outline table: one record per item,
// depth first and twelve levels deep, with its level, position path and name path.
class OutlineRecordWriter
{
public:
    // A save marks the items with what it wrote (photo path tag, creation date); a report's
    // copy of the records leaves them untouched.
    enum class Items { Marked, Untouched };

    OutlineRecordWriter(RecordTable &table, const QDateTime &now, Items items = Items::Marked);

    // Writes the items under root (its sub-items are the top level). Throws RecordTableError,
    // naming the item, when its picture cannot be read or a value does not fit its field.
    void write(OutlineItem &root);

private:
    // The item's photo path tag becomes the FullPath written, as a load of the file gives it.
    void writeRecord(OutlineItem &item, int level, const OutlineWalk::Path &path);
    QString writeFields(const OutlineItem &item, int level, const OutlineWalk::Path &path);

    RecordTable &m_table;
    QDateTime m_now;
    Items m_items;
    std::array<QString, OutlineWalk::MaxDepth> m_names;   // the name remembered for each depth
};
