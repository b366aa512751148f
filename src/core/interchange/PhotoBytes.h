#pragma once

#include <QByteArray>
#include <QString>

// Pictures as an outline stores them: PNG bytes.
namespace PhotoBytes {

// The largest picture file an import reads.
constexpr qint64 MaxFileBytes = 32 * 1024 * 1024;

// The picture as PNG bytes: PNG bytes that decode stay as they are, other formats are
// converted. Empty when the bytes are not a picture.
QByteArray toPng(const QByteArray &bytes);
// The picture file as PNG bytes; empty when it is missing, too large or not a picture.
QByteArray fileToPng(const QString &path);

} // namespace PhotoBytes
