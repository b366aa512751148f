#pragma once

#include "document/OutlineSnapshot.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <vector>

class RecordTable;

// Appends the records of an outline to an open, empty outline table: one record per item of a
// snapshot, depth first and twelve levels deep, with its level, position path and name path.
// Needs nothing of the window, so it runs on any thread.
class OutlineRecordWriter
{
public:
    // A save stores the picture an item's photo file holds now; a report's copy of the records
    // stores the picture the item shows.
    enum class Photos { FromFiles, AsShown };

    OutlineRecordWriter(RecordTable &table, const QDateTime &now, Photos photos = Photos::FromFiles);

    // Writes the snapshot's rows and returns the FullPath written for each, as a load of the file
    // gives it to the item. Throws RecordTableError, naming the item, when its picture cannot be
    // read or a value does not fit its field.
    std::vector<QString> write(const OutlineSnapshot &snapshot);

private:
    QString writeRecord(const OutlineSnapshot::Row &row);
    QString writeFields(const OutlineSnapshot::Row &row);

    RecordTable &m_table;
    QDateTime m_now;
    Photos m_photos;
    std::array<QString, OutlineWalk::MaxDepth> m_names;   // the name remembered for each depth
};
