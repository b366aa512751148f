// Photos chosen for items: scaled to at most 2,048 pixels, stored as PNG, made ready off the
// window's thread while the window keeps painting and holds back input.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "document/OutlineModel.h"
#include "document/PhotoFile.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Fills the picture with gradients and a fine pattern instead of one flat colour. As x stays below
// width, x * 255 / width stays below 255: at width 100, x = 50 gives 127 and x = 99 gives 252. The
// cast to QRgb fits because RGB32 uses 32 bits per pixel.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF);
    }
    return image;
}

// The size of a stored picture, read from its bytes whatever their format.
QSize decodedSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader does not own the buffer, which therefore has to live as long as it does. The size
    // is asked for without decoding the whole picture into an image.
    QImageReader reader(&buffer);
    return reader.size();
}

// The format is detected from the bytes, not from a file name, and comes back in lower case, as in
// "png" or "jpeg".
QByteArray formatOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).format();
}

// A picture with transparent corners.
QImage transparentPicture(int width, int height)
{
    // RGB32 has no alpha, so without the conversion the transparent pixels set below would be
    // stored as opaque.
    QImage image = picture(width, height).convertToFormat(QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(width - 1, height - 1, qRgba(0, 0, 0, 0));
    return image;
}

// A shown main window with an outline file of two top-level items, the first one selected.
struct Fixture
{
    // The order of the members counts: file needs root ready, and the window is destroyed before
    // the dialogs and the folder.
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    QString file = root.file(QStringLiteral("Files/Pictures.cds"));

    Fixture()
    {
        window.show();
        RecordTable table;
        table.setFieldDefs(OutlineSchema::fields());
        table.setFileName(file);
        table.createDataSet();
        for (int i = 0; i < 2; ++i) {
            table.append();
            table.setValue(QStringLiteral("Name"), QStringLiteral("Item %1").arg(i));
            table.setValue(QStringLiteral("Level"), 1);
            // The loop counter is both the position and part of the name, so top(0) is "Item 0"
            // and top(1) is "Item 1".
            table.setValue(QStringLiteral("Index1"), i);
            table.setValue(QStringLiteral("Type"), QStringLiteral("1"));
            table.post();
        }
        table.close();
        window.OpenDataFile(file);
        // Lets events still waiting after the load run before a test asks for row positions or
        // clicks.
        QCoreApplication::processEvents();
    }

    const OutlineItem *top(int i) const { return window.TreeView1->outline()->topItem(i); }

    // Without a format Qt picks one from the file's suffix. A failed write only logs a warning and
    // the path is still returned.
    QString photo(const QString &name, int width, int height, const char *format = nullptr)
    {
        const QString path = root.file(name);
        if (!picture(width, height).save(path, format))
            qWarning("cannot write %s", qPrintable(path));
        return path;
    }
};

} // namespace

class TestPhotos : public QObject
{
    Q_OBJECT
private slots:
    void preparedPhotos_data();
    void preparedPhotos();
    void choosingDoesNotBlockTheWindow();
    void closingWaitsForThePhoto();
};

// The size column is the picture as written to disk, stored is what must come out of prepare, and
// keepsBytes says whether the file's own bytes are kept unchanged.
void TestPhotos::preparedPhotos_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QByteArray>("storedAs");
    QTest::addColumn<bool>("keepsBytes");

    QTest::newRow("small PNG keeps its bytes") << "small.png" << QSize(100, 50) << false << QSize(100, 50)
                                               << QByteArray("png") << true;
    // The limit is inclusive: a side of exactly 2048 is neither scaled nor encoded again.
    QTest::newRow("PNG at the limit") << "limit.png" << QSize(2048, 1000) << false << QSize(2048, 1000)
                                      << QByteArray("png") << true;
    QTest::newRow("small JPEG keeps its bytes") << "small.jpg" << QSize(400, 300) << false << QSize(400, 300)
                                                << QByteArray("jpeg") << true;
    // The longer side becomes 2048 and the other follows: 1000 * 2048 / 4000 = 512. A scaled
    // picture without transparency is stored as JPEG, even when it came as PNG.
    QTest::newRow("wide PNG") << "wide.png" << QSize(4000, 1000) << false << QSize(2048, 512) << QByteArray("jpeg")
                              << false;
    // The same size as above, but JPEG cannot hold transparency, so this one stays PNG.
    QTest::newRow("wide PNG with transparency") << "clear.png" << QSize(4000, 1000) << true << QSize(2048, 512)
                                                << QByteArray("png") << false;
    // Here the height is the longer side: 1000 * 2048 / 3000 = 682.67, cut down to 682.
    QTest::newRow("tall JPEG") << "tall.jpg" << QSize(1000, 3000) << false << QSize(682, 2048) << QByteArray("jpeg")
                               << false;
    // Within the limit, yet encoded again: a bitmap's bytes are not kept, and at this size it
    // becomes PNG.
    QTest::newRow("small bitmap") << "small.bmp" << QSize(300, 200) << false << QSize(300, 200) << QByteArray("png")
                                  << false;
    // 2000 * 2048 / 3000 = 1365.33, cut down to 1365; once scaled, a bitmap is stored as JPEG like
    // the wide PNG.
    QTest::newRow("large bitmap") << "large.bmp" << QSize(3000, 2000) << false << QSize(2048, 1365) << QByteArray("jpeg")
                                  << false;
}

void TestPhotos::preparedPhotos()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, transparent);
    QFETCH(QSize, stored);
    QFETCH(QByteArray, storedAs);
    QFETCH(bool, keepsBytes);

    TempRoot root;
    const QString path = root.file(name);
    const QImage image =
        transparent ? transparentPicture(size.width(), size.height()) : picture(size.width(), size.height());
    QVERIFY(image.save(path));
    const PhotoFile::Prepared photo = PhotoFile::prepare(path);
    QVERIFY2(photo.ok(), qPrintable(photo.error));
    QCOMPARE(photo.image.size(), stored);
    QCOMPARE(formatOf(photo.bytes), storedAs);
    QCOMPARE(decodedSize(photo.bytes), stored);
    // Compares the outcome of a comparison, so rows with keepsBytes false fail if the bytes did
    // stay the same.
    QCOMPARE(photo.bytes == fileBytes(path), keepsBytes);
    QString why;
    // storedBytes has to reach the very same bytes from the path alone, so both ways of preparing
    // a photo must encode alike.
    QCOMPARE(PhotoFile::storedBytes(path, why), photo.bytes);
}

// A photo larger than the limit: while it is made ready the window holds back clicks and keys
// and shows a busy cursor; then the item selected when it was chosen shows it, and the record,
// the outline file and a later save hold it scaled.
void TestPhotos::choosingDoesNotBlockTheWindow()
{
    Fixture f;
    const QString path = f.photo(QStringLiteral("camera.jpg"), 4000, 3000, "JPEG");
    f.window.TreeView1->select(f.top(0));
    // The answer is scripted before the click on OpnPicBtn, which is where the file is asked for.
    f.dialogs.answerFile(path, 3);
    const QString name = f.window.Edit1->text();
    f.window.OpnPicBtn->click();

    QVERIFY(f.window.photoPending());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // The second row is the target because a click let through there would move the selection and
    // so be noticed.
    const QRect second = f.window.TreeView1->visualRect(f.window.TreeView1->outline()->indexFromItem(f.top(1)));
    QTest::mouseClick(f.window.TreeView1->viewport(), Qt::LeftButton, {}, second.center());
    QTest::keyClicks(f.window.Edit1, QStringLiteral("typed"));
    QCOMPARE(f.window.TreeView1->Selected(), f.top(0));
    QCOMPARE(f.window.Edit1->text(), name);

    // Runs the event loop until the photo has been delivered; the checks after it depend on that.
    QTRY_VERIFY(!f.window.photoPending());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(f.dialogs.warnings().isEmpty());
    const OutlineItem *item = f.top(0);
    QCOMPARE(item->photoPath(), path);
    // 3000 * 2048 / 4000 = 1536. The item and the panel must both hold the scaled picture, not the
    // 4000 by 3000 original.
    QCOMPARE(ItemParts::photo(*item).image().size(), QSize(2048, 1536));
    QCOMPARE(f.window.panelPhoto().image().size(), QSize(2048, 1536));
    // An unsaved change until the save.
    QVERIFY(f.window.NEEDSAVE_FLG);
    // The file on disk must not have taken the new path before the save.
    QVERIFY(readRecords(f.file)[0]["FullPath"].toString() != path);

    f.window.SaveOutlineFile(f.file);
    QCOMPARE(decodedSize(readRecords(f.file)[0]["Photo"].toByteArray()), QSize(2048, 1536));
}

void TestPhotos::closingWaitsForThePhoto()
{
    Fixture f;
    const QString path = f.photo(QStringLiteral("late.png"), 300, 200);
    f.window.TreeView1->select(f.top(1));
    // The second argument is the filter index the dialog reports back; the last check of this test
    // finds it in the settings.
    f.dialogs.answerFile(path, 5);
    f.window.OpnPicBtn->click();
    QVERIFY(f.window.photoPending());
    // Closing waits for the photo; the photo is an unsaved change of the outline, so the close
    // guard then asks for a save (cancelled here).
    f.dialogs.answerChoice(QStringLiteral("Cancel"));
    // close() returns false because the question is answered with Cancel. The checks that follow
    // do not retry, so the wait for the photo must have happened inside close().
    QVERIFY(!f.window.close());
    QVERIFY(!f.window.photoPending());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(f.dialogs.choices().size(), 1);
    // The photo went to the second item, selected when it was chosen, and stays there after the
    // cancelled close.
    QCOMPARE(f.window.TreeView1->outline()->topItem(1)->photoPath(), path);
    // Cancel saved nothing, so the record on disk is still without the path.
    QVERIFY(readRecords(f.file)[1]["FullPath"].toString() != path);
    QCOMPARE(f.window.settings().HLDFILTER_INDEX, 5);
}

QTEST_MAIN(TestPhotos)
#include "tst_photos.moc"
