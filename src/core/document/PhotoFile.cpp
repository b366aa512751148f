#include "document/PhotoFile.h"

#include "platform/RegularFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>

namespace {

// The PNG bytes made for picture files while they are unchanged on disk. The bytes are shared
// with the records that hold them; the cache starts afresh when it outgrows its budget.
class PngCache
{
public:
    QByteArray find(const QString &path, const QFileInfo &info)
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_entries.constFind(path);
        if (found == m_entries.constEnd() || found->modified != info.lastModified() || found->size != info.size())
            return {};
        return found->png;
    }
    void insert(const QString &path, const QFileInfo &info, const QByteArray &png)
    {
        constexpr qint64 budget = 64 * 1024 * 1024;
        const QMutexLocker lock(&m_mutex);
        if (const auto old = m_entries.constFind(path); old != m_entries.constEnd())
            m_bytes -= old->png.size();
        if (m_bytes + png.size() > budget) {
            m_entries.clear();
            m_bytes = 0;
        }
        m_bytes += png.size();
        m_entries.insert(path, {info.lastModified(), info.size(), png});
    }

private:
    struct Entry
    {
        QDateTime modified;
        qint64 size = 0;
        QByteArray png;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qint64 m_bytes = 0;
};

PngCache &pngCache()
{
    static PngCache cache;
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

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return failure(reader.errorString());

    Prepared prepared;
    prepared.image = fitted(decoded);
    prepared.png = pngCache().find(path, info);
    if (prepared.png.isEmpty()) {
        const bool keepBytes = format == "png" && prepared.image.size() == decoded.size();
        prepared.png = keepBytes ? bytes : PhotoFile::encodePng(prepared.image);
        if (prepared.png.isEmpty())
            return failure(QStringLiteral("it cannot be stored as PNG"));
        pngCache().insert(path, info, prepared.png);
    }
    return prepared;
}

QByteArray PhotoFile::png(const QString &path, QString &why)
{
    const QFileInfo info(path);
    if (const QByteArray cached = pngCache().find(path, info); !cached.isEmpty()) {
        why.clear();
        return cached;
    }
    const Prepared prepared = prepare(path);
    why = prepared.error;
    return prepared.png;
}

QByteArray PhotoFile::encodePng(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return png;
}
