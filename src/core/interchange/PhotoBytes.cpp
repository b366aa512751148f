/*
 * Turns picture bytes or a picture file into PNG, decoding the input first to make sure it is a
 * picture.
 */
#include "interchange/PhotoBytes.h"

#include "storage/PictureCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace PhotoBytes {

QByteArray toPng(const QByteArray &bytes)
{
    QByteArray format;
    const QImage image = PictureCodec::decode(bytes, &format);
    if (image.isNull())
        return {};
    return format == "png" ? bytes : PictureCodec::encodePng(image);
}

QByteArray fileToPng(const QString &path)
{
    const QFileInfo info(path);
    // Checked before reading, so that an oversized file is not loaded; exactly MaxFileBytes is
    // still accepted.
    if (!info.isFile() || info.size() > MaxFileBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return toPng(file.readAll());
}

} // namespace PhotoBytes
