/*
 * Turns the rows of a snapshot into outline records, in a new file or an open table, and returns
 * the FullPath stored for each row. Both ways go through writeRecord(), which remembers the row's
 * name for its level and then has the fields filled in. Rows must come in walk order, parents
 * first, because name paths are built from the names remembered so far. What is learned about a
 * photo file is kept by its path, so items that share a picture share one lookup.
 */
#include "document/OutlineRecordWriter.h"

#include "document/PhotoFile.h"
#include "platform/Paths.h"
#include "storage/OutlineFieldPos.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordFile.h"
#include "storage/RecordTable.h"
#include "storage/RecordTableRow.h"

#include <QDir>

namespace {

[[noreturn]] void failPicture(const QString &file, const QString &item, const QString &reason)
{
    throw RecordTableError(QStringLiteral("The picture \"%1\" of the item \"%2\" cannot be read: %3.")
                               .arg(QDir::toNativeSeparators(file), item, reason));
}

// The picture file as stored (its own JPEG or PNG bytes, or scaled down to PhotoFile::kMaxSide).
QByteArray pictureFileBytes(const QString &file, const QString &item)
{
    QString why;
    // Failure shows as an empty result, with the reason in `why`.
    const QByteArray bytes = PhotoFile::storedBytes(file, why);
    if (bytes.isEmpty())
        failPicture(file, item, why);
    return bytes;
}

// An empty text is stored as the empty state, as a record table always has: an item without
// comments must not come back with an empty comments box.
QString textOrNull(const QString &text)
{
    return text.isEmpty() ? QString() : text;
}

} // namespace

OutlineRecordWriter::OutlineRecordWriter(const QDateTime &now, Photos photos) : m_now(now), m_photos(photos)
{
}

std::vector<QString> OutlineRecordWriter::writeFile(const OutlineSnapshot &snapshot, const QString &path)
{
    const std::vector<OutlineSnapshot::Row> &rows = snapshot.rows();
    std::vector<QString> fullPaths(rows.size());
    // The record number picks both the row and the slot of the result, so the returned paths line
    // up with the snapshot. Records have to be asked for in ascending order, or m_names would hold
    // names of another branch.
    RecordFile::write(path, OutlineSchema::fields(), snapshot.size(), [&](int record, RecordRow &values) {
        fullPaths[record] = writeRecord(rows[record], values);
    });
    return fullPaths;
}

std::vector<QString> OutlineRecordWriter::writeTable(const OutlineSnapshot &snapshot, RecordTable &table)
{
    std::vector<QString> fullPaths;
    fullPaths.reserve(snapshot.rows().size());
    RecordTableRow values(table);
    for (const OutlineSnapshot::Row &row : snapshot.rows()) {
        table.append();
        fullPaths.push_back(writeRecord(row, values));
        table.post();
    }
    return fullPaths;
}

QString OutlineRecordWriter::writeRecord(const OutlineSnapshot::Row &row, RecordRow &record)
{
    // Replaces the name of the previous item at this level. Names left at deeper levels are stale,
    // but a row there overwrites them before namePath() reads them.
    m_names[row.level - 1] = row.name;
    try {
        return writeFields(row, record);
    } catch (const RangeError &error) {
        throw RecordTableError(QStringLiteral("The item \"%1\" cannot be saved: %2").arg(row.name, error.message()));
    }
}

QString OutlineRecordWriter::writeFields(const OutlineSnapshot::Row &row, RecordRow &record)
{
    namespace F = OutlineFieldPos;
    QString fullPath;
    QByteArray photo = row.photo;
    // The pointer leads into the hash and is good only until the next insertion, so it must not
    // outlive this call.
    PhotoFileState *file = row.photoPath.isEmpty() ? nullptr : &photoFile(row.photoPath);
    // When the photo file is gone, the record gets the name path instead and keeps the photo bytes
    // the item already has.
    if (file && file->exists) {
        fullPath = row.photoPath;
        // A save stores the picture its file holds now; a report shows what the item shows.
        if (m_photos == Photos::FromFiles) {
            // Empty means not read yet, since pictureFileBytes() throws rather than return
            // nothing.
            if (file->bytes.isEmpty())
                file->bytes = pictureFileBytes(row.photoPath, row.name);
            photo = file->bytes;
        }
    } else {
        fullPath = namePath(row);
    }

    record.setText(F::Name, textOrNull(row.name));
    record.setText(F::FullPath, textOrNull(fullPath));
    record.setText(F::UrlPath, textOrNull(row.link));
    record.setNumber(F::ParentFldrID, row.parentIndex);
    record.setNumber(F::ParentRecNo, row.recNo);
    record.setText(F::Description, textOrNull(row.description));
    record.setText(F::Comments, textOrNull(row.comments));
    record.setBytes(F::Photo, photo);
    record.setText(F::Type, QString::number(row.iconType));
    record.setNumber(F::Level, row.level);
    // At level 3 with path 0, 2, 1, Index gets 1 and the three fields from Index1 on get 0, 2 and
    // 1.
    record.setNumber(F::Index, row.path[row.level - 1]);
    for (int depth = 0; depth < row.level; ++depth)
        record.setNumber(F::Index1 + depth, row.path[depth]);
    record.setDateTime(F::DateCreated, row.created.isValid() ? row.created : m_now);
    return fullPath;
}

OutlineRecordWriter::PhotoFileState &OutlineRecordWriter::photoFile(const QString &path)
{
    auto found = m_photoFiles.find(path);
    if (found == m_photoFiles.end())
        found = m_photoFiles.insert(path, PhotoFileState{Paths::isExistingFile(path), {}});
    return *found;
}

// The names from the top level down to the row's own, joined by "^".
QString OutlineRecordWriter::namePath(const OutlineSnapshot::Row &row) const
{
    if (row.level == 1)
        return row.name;
    // Counts one separator per ancestor so that the text is allocated once: A, BC and D need 1 + 2
    // + 3 = 6 characters for "A^BC^D".
    qsizetype size = row.name.size();
    for (int depth = 0; depth < row.level - 1; ++depth)
        size += m_names[depth].size() + 1;
    QString path;
    path.reserve(size);
    for (int depth = 0; depth < row.level - 1; ++depth) {
        path += m_names[depth];
        path += QLatin1Char('^');
    }
    path += row.name;
    return path;
}
