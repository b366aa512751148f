/*
 * Produces the test data of the benchmarks: small pictures, outline files of a chosen size and
 * folders of tiny text files. writeFile fills a RecordTable directly, one record per item, and
 * keeps the current path of names and positions by depth so that a record can describe its place
 * in the tree. build writes such a file and has the window open it.
 */
#include "SyntheticOutline.h"

#include "app/TOutline1.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <vector>

namespace SyntheticOutline {

QStringList makePhotos(const QString &folder, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        QImage image(200, 200, QImage::Format_RGB32);
        QPainter painter(&image);
        // The hue moves on by 37 degrees and wraps at 360: picture 10 gets 370 % 360 = 10. The
        // fill also matters because a new QImage starts with undefined pixels.
        painter.fillRect(image.rect(), QColor::fromHsv((i * 37) % 360, 160, 220));
        painter.setPen(Qt::black);
        painter.drawEllipse(QRect(20 + i % 40, 30, 120, 120));
        painter.drawText(QRect(0, 160, 200, 40), Qt::AlignCenter, QStringLiteral("Photo %1").arg(i));
        // The painter has to let go of the image before it is saved.
        painter.end();
        const QString path = QDir(folder).filePath(QStringLiteral("photo%1.png").arg(i));
        image.save(path);
        paths << path;
    }
    return paths;
}

void writeFile(const QString &path, int items, const QStringList &photos, unsigned seed)
{
    QRandomGenerator random(seed);
    QList<QByteArray> photoBytes;
    // Pictures are read once up front and their bytes reused, so the record loop does no picture
    // reading.
    for (const QString &photo : photos) {
        QFile file(photo);
        file.open(QIODevice::ReadOnly);
        photoBytes << file.readAll();
    }
    RecordTable table;
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(path);
    table.createDataSet();
    // Slot 0 is unused and 1 to 12 are the depths. The -1 makes the first increment give position
    // 0.
    std::vector<int> position(13, -1);   // position path of the item written last, by depth
    std::vector<QString> names(13);
    int depth = 0;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < items; ++i) {
        // Go one deeper, stay, or climb back a few levels.
        const int roll = int(random.bounded(10));
        if (depth == 0 || (roll < 4 && depth < 12))
            depth = qMin(depth + 1, 12);
        else if (roll >= 8)
            depth = qMax(1, depth - int(random.bounded(1, 4)));
        // A new item ends the branches below its depth, so their counters start over. Depths 1, 2,
        // 2, 1, 2 give the position paths 0, then 0 0, then 0 1, then 1, then 1 0.
        ++position[depth];
        for (int deeper = depth + 1; deeper <= 12; ++deeper)
            position[deeper] = -1;
        names[depth] = QStringLiteral("Item %1").arg(i);
        QStringList namePath;
        for (int d = 1; d <= depth; ++d)
            namePath << names[d];

        table.append();
        table.setValue(QStringLiteral("Name"), names[depth]);
        table.setValue(QStringLiteral("Description"), QStringLiteral("Description of item %1 at depth %2").arg(i).arg(depth));
        if (i % 3 == 0)
            table.setValue(QStringLiteral("Comments"),
                           QStringLiteral("First line of the notes of item %1\nA second line\nA third line").arg(i));
        if (i % 7 == 0)
            table.setValue(QStringLiteral("UrlPath"), QStringLiteral("https://example.org/page/%1").arg(i));
        // One item in twenty carries a picture, taken in turn: with three pictures, item 80 uses
        // number 4 % 3 = 1. FullPath then holds the picture's path in place of the names joined by
        // ^.
        const bool withPhoto = !photos.isEmpty() && i % 20 == 0;
        table.setValue(QStringLiteral("FullPath"), withPhoto ? photos[(i / 20) % photos.size()] : namePath.join(QLatin1Char('^')));
        if (withPhoto)
            table.setPictureBytes(QStringLiteral("Photo"), photoBytes[(i / 20) % photos.size()]);
        table.setValue(QStringLiteral("Type"), QString::number(1 + i % 2));
        table.setValue(QStringLiteral("Level"), depth);
        table.setValue(QStringLiteral("Index"), position[depth]);
        // Index1 up to the item's own depth are set; the deeper ones are left unset.
        for (int d = 1; d <= depth; ++d)
            table.setValue(QStringLiteral("Index%1").arg(d), position[d]);
        // Top-level items store 0, which is also the position of a first parent, so Level is
        // needed to tell the two apart.
        table.setValue(QStringLiteral("ParentFldrID"), depth > 1 ? position[depth - 1] : 0);
        // Wraps to stay within 0 to 32767, the range of a signed 16-bit number: item 32766 stores
        // 32767 and item 32767 stores 0.
        table.setValue(QStringLiteral("ParentRecNo"), (i + 1) % 32768);
        table.setValue(QStringLiteral("DateCreated"), now);
        table.post();
    }
    table.close();
}

// The file goes into the current directory, named after the item count, so a second call with the
// same count writes to the same path.
void build(TOutline1 &window, int items, const QStringList &photos, unsigned seed)
{
    const QString path = QDir::current().filePath(QStringLiteral("Synthetic%1.cds").arg(items));
    writeFile(path, items, photos, seed);
    window.OpenDataFile(path);
}

void makeImportFolder(const QString &folder, int files)
{
    QDir().mkpath(folder);
    for (int i = 0; i < files; ++i) {
        // Padding to five digits makes order by name match order by number up to file99999.txt.
        QFile file(QDir(folder).filePath(QStringLiteral("file%1.txt").arg(i, 5, 10, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
    }
}

} // namespace SyntheticOutline
