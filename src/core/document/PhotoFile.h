#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture file chosen as an item's photo, made ready to show and to store: read (only from a
// regular file) and decoded. A JPEG or PNG file of at most kMaxSide pixels on its longer side is
// stored as the file's own bytes, a picture of another format that fits as PNG; a larger picture
// is scaled down to kMaxSide and stored as JPEG (quality kJpegQuality), or as PNG when it has
// transparency. Safe to run on any
// thread, so the window can stay responsive while a camera photo is decoded and encoded.
//
// The bytes made for a file are kept while the file is unchanged, so a save that stores the photo
// of an item again does not decode it again.
class PhotoFile
{
public:
    static constexpr int kMaxSide = 2048;
    static constexpr int kJpegQuality = 90;

    struct Prepared
    {
        QImage image;      // scaled; null on failure
        QByteArray bytes;  // what an outline file stores (JPEG or PNG)
        QString error;     // why the file cannot be used, "" on success
        bool ok() const { return error.isEmpty(); }
    };

    static Prepared prepare(const QString &path);
    // Only the stored bytes (from the cache while the file is unchanged); empty, with the reason
    // in `why`, when the file cannot be used.
    static QByteArray storedBytes(const QString &path, QString &why);
    // The picture as PNG bytes; empty when it cannot be encoded.
    static QByteArray encodePng(const QImage &image);
    // The picture as stored when it is not kept as a file's own bytes: JPEG, or PNG when it has
    // transparency; empty when it cannot be encoded.
    static QByteArray encode(const QImage &image);
    // The picture scaled so that neither side exceeds kMaxSide (unchanged when it fits).
    static QImage fitted(const QImage &image);
};
