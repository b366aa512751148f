/*
 * Keeps a picture as a shared pointer to one data block holding encoded bytes, a decoded image or
 * both; no block means no picture. The factory functions fill the block and image() decodes into
 * it on demand, so one decode serves every copy.
 */
#include "document/ItemPicture.h"

#include <QFileInfo>
#include <QDateTime>
#include <QHash>
#include <QImageReader>

struct ItemPicture::Data
{
    QByteArray encoded;
    QString file;
    // Mutable because the const image() fills both in. decoded turns true even when decoding
    // fails, so bad bytes are tried once.
    mutable QImage image;
    mutable bool decoded = false;
};

ItemPicture ItemPicture::fromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    ItemPicture picture;
    picture.m_data = std::make_shared<Data>();
    picture.m_data->image = image;
    picture.m_data->decoded = true;
    return picture;
}

ItemPicture ItemPicture::fromDecoded(const QImage &image, const QByteArray &bytes)
{
    // A null image gives no data block, and the bytes are then dropped with it.
    ItemPicture picture = fromImage(image);
    if (picture.m_data)
        picture.m_data->encoded = bytes;
    return picture;
}

ItemPicture ItemPicture::fromEncoded(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    ItemPicture picture;
    picture.m_data = std::make_shared<Data>();
    picture.m_data->encoded = bytes;
    return picture;
}

ItemPicture ItemPicture::fromFile(const QString &path)
{
    // Icons are shared by every item: keep one decoded picture per file and modification time.
    struct CacheEntry { QDateTime modified; qint64 size; ItemPicture picture; };
    static QHash<QString, CacheEntry> cache;

    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const auto found = cache.constFind(path);
    // Time and size must both match; otherwise the file is read again and its new entry replaces
    // the old one.
    if (found != cache.constEnd() && found->modified == info.lastModified() && found->size == info.size())
        return found->picture;

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    // A failed read is not cached, so the next call tries the file again.
    if (image.isNull())
        return {};
    ItemPicture picture = fromImage(image);
    picture.m_data->file = path;
    cache.insert(path, {info.lastModified(), info.size(), picture});
    return picture;
}

bool ItemPicture::isNull() const
{
    // This may decode the bytes; isEmpty() answers without decoding.
    return !m_data || image().isNull();
}

QImage ItemPicture::image() const
{
    if (!m_data)
        return {};
    if (!m_data->decoded) {
        m_data->image.loadFromData(m_data->encoded);
        m_data->decoded = true;
    }
    return m_data->image;
}

QByteArray ItemPicture::encoded() const
{
    return m_data ? m_data->encoded : QByteArray();
}

QString ItemPicture::sourceFile() const
{
    return m_data ? m_data->file : QString();
}
