#pragma once

#include "document/OutlineSnapshot.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <array>
#include <vector>

class RecordRow;
class RecordTable;

// Writes the records of an outline: one record per item of a snapshot, depth first and twelve
// levels deep, with its level, position path and name path (or photo file) as FullPath, the
// picture it keeps and its creation date (the time of the write when it has none). Needs nothing
// of the window, so it runs on any thread.
class OutlineRecordWriter
{
public:
    // A save stores the picture an item's photo file holds now; a report's copy of the records
    // stores the picture the item shows.
    enum class Photos { FromFiles, AsShown };

    explicit OutlineRecordWriter(const QDateTime &now, Photos photos = Photos::FromFiles);

    // Writes the rows as a new outline file at path, straight from the snapshot and atomically as
    // RecordFile::write() writes: a write that fails leaves the file as it was.
    std::vector<QString> writeFile(const OutlineSnapshot &snapshot, const QString &path);
    // Appends the rows to an open, empty outline table.
    std::vector<QString> writeTable(const OutlineSnapshot &snapshot, RecordTable &table);
    // Both return the FullPath written for each row, as a load of the file gives it to the item,
    // and throw RecordTableError, naming the item, when its picture cannot be read or a value
    // does not fit its field.

private:
    QString writeRecord(const OutlineSnapshot::Row &row, RecordRow &record);
    QString writeFields(const OutlineSnapshot::Row &row, RecordRow &record);
    QString namePath(const OutlineSnapshot::Row &row) const;
    // A photo file as this write found it: many items may show one picture file.
    struct PhotoFileState
    {
        bool exists = false;
        QByteArray bytes;   // its stored bytes, read when first needed
    };
    PhotoFileState &photoFile(const QString &path);

    QDateTime m_now;
    Photos m_photos;
    std::array<QString, OutlineWalk::MaxDepth> m_names;   // the name remembered for each depth
    QHash<QString, PhotoFileState> m_photoFiles;
};
