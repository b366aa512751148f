/*
 * Converts pictures to bytes and back through in-memory buffers, with an empty result in either
 * direction standing for failure.
 */
#include "storage/PictureCodec.h"

#include <QBuffer>
#include <QImageReader>

namespace PictureCodec {

namespace {

QByteArray encode(const QImage &image, const char *format, int quality)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may leave part of a picture in bytes, so an empty array is returned instead.
    return image.save(&buffer, format, quality) ? bytes : QByteArray();
}

} // namespace

QByteArray encodePng(const QImage &image)
{
    // A quality of -1 leaves the choice to Qt's default.
    return encode(image, "PNG", -1);
}

QByteArray encodeJpeg(const QImage &image, int quality)
{
    return encode(image, "JPEG", quality);
}

QImage decode(const QByteArray &bytes, QByteArray *format)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is asked for before the picture is read, while the reader can still examine the
    // start of the data. For empty bytes the function has already returned and *format keeps its
    // old value.
    if (format)
        *format = reader.format();
    return reader.read();
}

} // namespace PictureCodec
