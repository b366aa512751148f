#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture file chosen as an item's photo, made ready to show and to store: read (only from a
// regular file), decoded, scaled down to at most kMaxSide pixels on its longer side, and encoded
// as PNG. A PNG file that needs no scaling keeps its own bytes. Safe to run on any thread, so
// the window can stay responsive while a camera photo is decoded and encoded.
//
// The PNG made for a file is kept while the file is unchanged, so a save that stores the photo of
// an item again does not decode it again.
class PhotoFile
{
public:
    static constexpr int kMaxSide = 2048;

    struct Prepared
    {
        QImage image;     // scaled; null on failure
        QByteArray png;   // what an outline file stores
        QString error;    // why the file cannot be used, "" on success
        bool ok() const { return error.isEmpty(); }
    };

    static Prepared prepare(const QString &path);
    // Only the PNG bytes (from the cache while the file is unchanged); empty, with the reason in
    // `why`, when the file cannot be used.
    static QByteArray png(const QString &path, QString &why);
    // The picture as PNG bytes; empty when it cannot be encoded.
    static QByteArray encodePng(const QImage &image);
    // The picture scaled so that neither side exceeds kMaxSide (unchanged when it fits).
    static QImage fitted(const QImage &image);
};
