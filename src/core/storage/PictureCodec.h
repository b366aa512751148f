#pragma once

#include <QByteArray>
#include <QImage>

// The one place pictures are turned into the bytes a file keeps and back.
namespace PictureCodec {

// PNG bytes of image; empty when it cannot be encoded.
QByteArray encodePng(const QImage &image);
// JPEG bytes of image at quality (0 to 100); empty when it cannot be encoded.
QByteArray encodeJpeg(const QImage &image, int quality);
// The picture in bytes (any format Qt reads); null when they hold none. format, when given,
// receives the format's name ("png", "jpeg", …).
QImage decode(const QByteArray &bytes, QByteArray *format = nullptr);

} // namespace PictureCodec
