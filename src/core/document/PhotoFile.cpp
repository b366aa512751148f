/*
 * Reads and decodes picture files and makes the bytes an outline stores for them. prepare() does
 * the whole work and fills a cache shared by all threads; storedBytes() asks that cache first and
 * falls back on prepare(). A cached result counts only while the file's modification time and size
 * are unchanged.
 */
#include "document/PhotoFile.h"

#include "platform/RegularFile.h"

#include "storage/PictureCodec.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>

namespace {

// The stored bytes made for picture files while they are unchanged on disk. The bytes are shared
// with the records that hold them; the cache starts afresh when it outgrows its budget.
class BytesCache
{
public:
    // Gives empty bytes for a miss. Stored bytes are never empty, because prepare() fails before
    // inserting such a result.
    QByteArray find(const QString &path, const QFileInfo &info)
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_entries.constFind(path);
        if (found == m_entries.constEnd() || found->modified != info.lastModified() || found->size != info.size())
            return {};
        return found->bytes;
    }
    void insert(const QString &path, const QFileInfo &info, const QByteArray &bytes)
    {
        constexpr qint64 budget = 64 * 1024 * 1024;
        const QMutexLocker lock(&m_mutex);
        // The entry about to be replaced is taken off the total first, or its size would be
        // counted twice.
        if (const auto old = m_entries.constFind(path); old != m_entries.constEnd())
            m_bytes -= old->bytes.size();
        // Everything goes at once, without choosing older entries. A single picture larger than
        // the budget is still kept, alone, until the next insertion.
        if (m_bytes + bytes.size() > budget) {
            m_entries.clear();
            m_bytes = 0;
        }
        m_bytes += bytes.size();
        m_entries.insert(path, {info.lastModified(), info.size(), bytes});
    }

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = 0;
        QByteArray bytes;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qint64 m_bytes = 0;
};

BytesCache &bytesCache()
{
    // Created on the first call; the language makes that initialization happen once even when
    // several threads arrive together.
    static BytesCache cache;
    return cache;
}

PhotoFile::Prepared failure(const QString &why)
{
    PhotoFile::Prepared prepared;
    prepared.error = why;
    return prepared;
}

} // namespace

QImage PhotoFile::fitted(const QImage &image)
{
    if (image.width() <= kMaxSide && image.height() <= kMaxSide)
        return image;
    // The longer side becomes kMaxSide and the other follows: 4000 x 3000 turns into 2048 x 1536.
    return image.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

PhotoFile::Prepared PhotoFile::prepare(const QString &path)
{
    QFile file;
    QString why;
    if (!RegularFile::open(file, path, why))
        return failure(why);
    const QFileInfo info(path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(file.errorString());

    // Decodes the bytes already in memory, so the picture shown and the bytes stored come from the
    // same reading of the file.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before read(), while the data is still at its start. The buffer has no file name, so
    // the format comes from the content and not from an extension.
    const QByteArray format = reader.format();
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return failure(reader.errorString());

    Prepared prepared;
    prepared.image = fitted(decoded);
    // The picture had to be decoded for showing in any case; a hit here saves only the encoding.
    prepared.bytes = bytesCache().find(path, info);
    if (prepared.bytes.isEmpty()) {
        // A changed size is the sign that fitted() scaled the picture, so the file's own bytes no
        // longer match it.
        const bool scaled = prepared.image.size() != decoded.size();
        if (scaled)
            prepared.bytes = PhotoFile::encode(prepared.image);
        else if (format == "png" || format == "jpeg")
            prepared.bytes = bytes;
        else
            prepared.bytes = PhotoFile::encodePng(prepared.image);   // as it is shown, without loss
        if (prepared.bytes.isEmpty())
            return failure(QStringLiteral("it cannot be stored as JPEG or PNG"));
        bytesCache().insert(path, info, prepared.bytes);
    }
    return prepared;
}

QByteArray PhotoFile::storedBytes(const QString &path, QString &why)
{
    const QFileInfo info(path);
    // A hit returns without opening or decoding the file, and clears `why` so that no earlier
    // reason remains.
    if (const QByteArray cached = bytesCache().find(path, info); !cached.isEmpty()) {
        why.clear();
        return cached;
    }
    const Prepared prepared = prepare(path);
    why = prepared.error;
    return prepared.bytes;
}

QByteArray PhotoFile::encodePng(const QImage &image)
{
    return PictureCodec::encodePng(image);
}

QByteArray PhotoFile::encode(const QImage &image)
{
    // JPEG has no alpha channel, so a picture with one goes to PNG to keep its transparency.
    return image.hasAlphaChannel() ? PictureCodec::encodePng(image) : PictureCodec::encodeJpeg(image, kJpegQuality);
}
