#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

// A picture shown by an outline item. Cheap to copy: copies share one picture. It may hold
// encoded bytes (PNG from an outline file) that are decoded only when first drawn.
class ItemPicture
{
public:
    ItemPicture() = default;
    static ItemPicture fromImage(const QImage &image);
    static ItemPicture fromEncoded(const QByteArray &bytes);
    // A picture decoded already, with the bytes it is stored as (a photo made ready off the window).
    static ItemPicture fromDecoded(const QImage &image, const QByteArray &bytes);
    // One shared picture per file and modification time; a null picture when it cannot be read.
    static ItemPicture fromFile(const QString &path);

    bool isNull() const;                 // no picture at all (also: bytes that do not decode)
    bool isEmpty() const { return !m_data; }
    QImage image() const;                // decodes on first use
    QByteArray encoded() const;          // the bytes it was made from, if any
    QString sourceFile() const;          // the file it was read from, if any

    bool operator==(const ItemPicture &other) const { return m_data == other.m_data; }

private:
    struct Data;
    std::shared_ptr<Data> m_data;
};
