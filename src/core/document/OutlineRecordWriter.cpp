#include "document/OutlineRecordWriter.h"

#include "document/PhotoFile.h"
#include "platform/Paths.h"
#include "storage/OutlineFieldPos.h"
#include "storage/RecordTable.h"

#include <QDir>

namespace {

const QString kPhotoField = QStringLiteral("Photo");

[[noreturn]] void failPicture(const QString &file, const QString &item, const QString &reason)
{
    throw RecordTableError(QStringLiteral("The picture \"%1\" of the item \"%2\" cannot be read: %3.")
                               .arg(QDir::toNativeSeparators(file), item, reason));
}

// The picture file as stored (its own JPEG or PNG bytes, or scaled down to PhotoFile::kMaxSide).
QByteArray pictureFileBytes(const QString &file, const QString &item)
{
    QString why;
    const QByteArray bytes = PhotoFile::storedBytes(file, why);
    if (bytes.isEmpty())
        failPicture(file, item, why);
    return bytes;
}

// An empty text is stored as the empty state, as a record table always has: an item without
// comments must not come back with an empty comments box.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

OutlineRecordWriter::OutlineRecordWriter(RecordTable &table, const QDateTime &now, Photos photos)
    : m_table(table), m_now(now), m_photos(photos)
{
}

std::vector<QString> OutlineRecordWriter::write(const OutlineSnapshot &snapshot)
{
    std::vector<QString> fullPaths;
    fullPaths.reserve(snapshot.rows().size());
    for (const OutlineSnapshot::Row &row : snapshot.rows())
        fullPaths.push_back(writeRecord(row));
    return fullPaths;
}

QString OutlineRecordWriter::writeRecord(const OutlineSnapshot::Row &row)
{
    m_names[row.level - 1] = row.name;
    m_table.append();
    QString fullPath;
    try {
        fullPath = writeFields(row);
    } catch (const RangeError &error) {
        throw RecordTableError(QStringLiteral("The item \"%1\" cannot be saved: %2").arg(row.name, error.message()));
    }
    m_table.post();
    return fullPath;
}

QString OutlineRecordWriter::writeFields(const OutlineSnapshot::Row &row)
{
    namespace F = OutlineFieldPos;
    QString fullPath = row.name;
    for (int depth = row.level - 2; depth >= 0; --depth)
        fullPath.prepend(m_names[depth] + QLatin1Char('^'));
    QByteArray photo = row.photo;
    if (Paths::isExistingFile(row.photoPath)) {
        fullPath = row.photoPath;
        // A save stores the picture its file holds now; a report shows what the item shows.
        if (m_photos == Photos::FromFiles)
            photo = pictureFileBytes(row.photoPath, row.name);
    }

    m_table.setValue(F::Name, textOrNull(row.name));
    m_table.setValue(F::FullPath, textOrNull(fullPath));
    m_table.setValue(F::UrlPath, textOrNull(row.link));
    m_table.setValue(F::ParentFldrID, row.parentIndex);
    m_table.setValue(F::ParentRecNo, row.recNo);
    m_table.setValue(F::Description, textOrNull(row.description));
    m_table.setValue(F::Comments, textOrNull(row.comments));
    if (!photo.isEmpty())
        m_table.setPictureBytes(kPhotoField, photo);
    m_table.setValue(F::Type, QString::number(row.iconType));
    m_table.setValue(F::Level, row.level);
    m_table.setValue(F::Index, row.path[row.level - 1]);
    for (int depth = 0; depth < row.level; ++depth)
        m_table.setValue(F::Index1 + depth, row.path[depth]);
    m_table.setValue(F::DateCreated, row.created.isValid() ? row.created : m_now);
    return fullPath;
}
