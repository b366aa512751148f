// Saving an outline: the file written straight from the tree is, cell for cell, the file the
// record table's writer makes of the same rows; a save that fails for any reason leaves the old
// file; a save on a worker thread leaves an edit made meanwhile unsaved and binds no item to a
// record that is not its own. Through the main window: a large outline is saved in the background
// while the window shows it, and a quit waits for the save.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "document/OutlineRecordWriter.h"
#include "document/OutlineSnapshot.h"
#include "document/PhotoFile.h"
#include "platform/ScriptedDialogs.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordFile.h"
#include "storage/RecordTable.h"
#include "storage/SqliteDatabase.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <sqlite3.h>

namespace {

// Every cell of a record table file as SQLite keeps it (storage class and value), with the file's
// layout: two files that give the same hold the same outline in the same form.
QStringList storedCells(const QString &file)
{
    SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
    QStringList cells;
    for (const char *sql : {"PRAGMA application_id", "PRAGMA user_version",
                            "SELECT name, sql FROM sqlite_master ORDER BY name", "SELECT * FROM fields ORDER BY pos",
                            "SELECT rowid, * FROM records ORDER BY rowid"}) {
        SqliteStatement query(db, QString::fromLatin1(sql));
        while (query.step()) {
            QStringList row;
            for (int c = 0; c < query.columnCount(); ++c) {
                const int type = query.columnType(c);
                const QString value = type == SQLITE_BLOB
                                          ? QString::fromLatin1(QCryptographicHash::hash(query.columnBlob(c),
                                                                                         QCryptographicHash::Sha1)
                                                                    .toHex())
                                          : query.columnText(c);
                row << QString::number(type) + QLatin1Char(':') + value;
            }
            cells << row.join(QLatin1Char('|'));
        }
    }
    return cells;
}

QString storedText(const QString &file, const QString &sql)
{
    SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
    SqliteStatement query(db, sql);
    return query.step() ? query.columnText(0) : QStringLiteral("<none>");
}

QStringList namesIn(const QString &file)
{
    QStringList names;
    for (const QVariantMap &record : readRecords(file))
        names << record[QStringLiteral("Name")].toString();
    return names;
}

ItemValue named(const QString &name)
{
    ItemValue value;
    value.name = name;
    return value;
}

QByteArray pngOf(const QColor &color)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(color);
    return PhotoFile::encodePng(image);
}

struct Fixture
{
    TempRoot root;
    OutlineDocument document;
    QString file = root.file(QStringLiteral("Outline.cds"));

    const OutlineItem *top(int i) const { return document.model()->topItem(i); }
    // Saved as A, B, C, then A renamed: an unsaved change.
    void savedThenEdited()
    {
        for (const char *name : {"A", "B", "C"})
            document.addItem(named(QString::fromLatin1(name)), nullptr);
        document.save(file);
        document.setName(top(0), QStringLiteral("Renamed"));
    }
};

} // namespace

class TestSave : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        RecordFile::refuseWrites(QString());
        RecordFile::failWritesAfterRecords(-1);
    }
    void fileIsTheRecordTablesFile();
    void failedSaveLeavesTheOldFile_data();
    void failedSaveLeavesTheOldFile();
    void changeWhileSavingStaysUnsaved_data();
    void changeWhileSavingStaysUnsaved();
    void nextSaveAndLoadWaitForTheSaveUnderWay();
    void largeOutlineSavedInBackground();
    void quitWaitsForTheSave();
};

// Every field: texts past a field's width (cut by characters, a surrogate pair counted once),
// empty texts, a photo kept as bytes and one read from its file, date-times, twelve-level paths.
void TestSave::fileIsTheRecordTablesFile()
{
    Fixture f;
    const QString jpeg = f.root.file(QStringLiteral("photo.jpg"));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(jpeg, "JPEG"));

    ItemValue top = named(QStringLiteral("Kitchen ✓"));
    top.description = QStringLiteral("Where we cook");
    top.comments = QStringLiteral("Line one\nLine two");
    top.link = QStringLiteral("https://example.org/kitchen");
    top.photo = ItemPicture::fromEncoded(pngOf(Qt::red));
    top.iconType = 2;
    top.created = QDateTime(QDate(2024, 3, 9), QTime(8, 15, 30));
    const OutlineItem *parent = f.document.addItem(top, nullptr);
    const QString longName = QString(48, QLatin1Char('n')) + QStringLiteral("😀😀xyz");
    for (int depth = 0; depth < OutlineDocument::MaxLevels - 1; ++depth)
        parent = f.document.addItem(named(depth == 0 ? longName : QStringLiteral("Level %1").arg(depth + 2)), parent);
    ItemValue withFile = named(QStringLiteral("From a file"));
    withFile.photoPath = jpeg;
    withFile.photo = ItemPicture::fromEncoded(pngOf(Qt::green));   // what it shows; the file's bytes are saved
    f.document.addItem(withFile, nullptr);
    ItemValue gone = named(QStringLiteral("File gone"));
    gone.photoPath = f.root.file(QStringLiteral("gone.jpg"));
    gone.photo = ItemPicture::fromEncoded(pngOf(Qt::yellow));
    f.document.addItem(gone, nullptr);

    const OutlineSnapshot before = OutlineSnapshot::of(*f.document.model()->root());
    const QDateTime now = QDateTime::currentDateTime();
    f.document.save(f.file);
    const QString reference = f.root.file(QStringLiteral("Reference.cds"));
    RecordTable table;
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(reference);
    table.createDataSet();
    OutlineRecordWriter(now).writeTable(before, table);
    table.saveToFile();
    table.discard();
    QCOMPARE(storedCells(f.file), storedCells(reference));

    const QList<QVariantMap> records = readRecords(f.file);
    QCOMPARE(records.size(), 14);
    QCOMPARE(records[0][QStringLiteral("ID")].toInt(), 1);
    QCOMPARE(records[1][QStringLiteral("Name")].toString(), longName.left(52));   // 50 characters
    QVERIFY(!records[1][QStringLiteral("Description")].isValid());
    QVERIFY(!records[1][QStringLiteral("Comments")].isValid());
    QCOMPARE(records[11][QStringLiteral("Index12")].toInt(), 0);
    QCOMPARE(records[12][QStringLiteral("FullPath")].toString(), jpeg);
    QCOMPARE(records[12][QStringLiteral("Photo")].toByteArray(), fileBytes(jpeg));
    QCOMPARE(records[13][QStringLiteral("FullPath")].toString(), QStringLiteral("File gone"));
    QCOMPARE(records[13][QStringLiteral("Photo")].toByteArray(), pngOf(Qt::yellow));
    QCOMPARE(storedText(f.file, QStringLiteral("SELECT DateCreated FROM records WHERE rowid = 1")),
             QStringLiteral("2024-03-09T08:15:30"));

    OutlineDocument again;
    again.load(f.file);
    const ItemValue read = ItemParts::valueOf(*again.model()->topItem(0));
    QCOMPARE(read.comments, top.comments);
    QCOMPARE(read.link, top.link);
    QCOMPARE(read.photo.encoded(), pngOf(Qt::red));
    QCOMPARE(read.created, top.created);
    QCOMPARE(read.iconType, 2);
}

void TestSave::failedSaveLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("background");
    QTest::addColumn<QString>("reason");
    for (const bool background : {false, true}) {
        const char *how = background ? " (background)" : "";
        QTest::addRow("writes refused%s", how) << "refused" << background << "read-only here";
        QTest::addRow("stopped at the first record%s", how) << "stop 0" << background << "stopped after 0 records";
        QTest::addRow("stopped before the commit%s", how) << "stop 3" << background << "stopped after 3 records";
        QTest::addRow("picture unreadable%s", how) << "picture" << background << "cannot be read";
        QTest::addRow("number out of range%s", how)
            << "range" << background
            << "The item \"Big\" cannot be saved: 40000 is not a valid value for field \"ParentRecNo\"";
    }
}

void TestSave::failedSaveLeavesTheOldFile()
{
    QFETCH(QString, failure);
    QFETCH(bool, background);
    QFETCH(QString, reason);
    Fixture f;
    f.savedThenEdited();
    const QByteArray old = fileBytes(f.file);
    if (failure == "refused") {
        RecordFile::refuseWrites(QStringLiteral("read-only here"));
    } else if (failure.startsWith(QLatin1String("stop"))) {
        RecordFile::failWritesAfterRecords(failure.mid(5).toInt());
    } else if (failure == "picture") {
        const QString notAPicture = f.root.file(QStringLiteral("broken.jpg"));
        writeBytes(notAPicture, "not a picture");
        f.document.setPhoto(f.top(1), ItemPicture::fromEncoded(pngOf(Qt::red)), notAPicture);
    } else {
        ItemValue big = named(QStringLiteral("Big"));
        big.recNo = 40000;
        f.document.addItem(big, nullptr);
    }

    QString error;
    if (background) {
        QSignalSpy finished(&f.document, &OutlineDocument::saveFinished);
        f.document.saveInBackground(f.file);
        QVERIFY(f.document.needsSave());
        f.document.waitForSave();
        QCOMPARE(finished.count(), 1);
        error = finished.at(0).at(1).toString();
    } else {
        try {
            f.document.save(f.file);
        } catch (const RecordTableError &thrown) {
            error = thrown.message();
        }
    }
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(fileBytes(f.file), old);
    QVERIFY(!QFileInfo::exists(RecordFile::temporaryFileName(f.file)));
    QVERIFY(f.document.needsSave());
    QCOMPARE(f.document.fileName(), f.file);

    // Once the write can go through, the same save does.
    cleanup();
    if (failure == "refused" || failure.startsWith(QLatin1String("stop"))) {
        f.document.save(f.file);
        QCOMPARE(namesIn(f.file).first(), QStringLiteral("Renamed"));
        QVERIFY(!f.document.needsSave());
    }
}

void TestSave::changeWhileSavingStaysUnsaved_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("sameItems");   // the items still stand where the records were written
    QTest::newRow("rename") << "rename" << true;
    for (const char *change : {"add", "remove", "move"})
        QTest::newRow(change) << QString::fromLatin1(change) << false;
}

// The file holds the outline as it was when the save began; the change after it is unsaved, and
// undoing it gets back to the saved state. No item keeps a number that is another record's.
void TestSave::changeWhileSavingStaysUnsaved()
{
    QFETCH(QString, change);
    QFETCH(bool, sameItems);
    Fixture f;
    for (const char *name : {"A", "B", "C"})
        f.document.addItem(named(QString::fromLatin1(name)), nullptr);
    QSignalSpy saved(&f.document, &OutlineDocument::saved);
    f.document.saveInBackground(f.file);
    if (change == "rename")
        f.document.setName(f.top(0), QStringLiteral("Renamed"));
    else if (change == "add")
        f.document.addItem(named(QStringLiteral("D")), f.top(0));
    else if (change == "remove")
        f.document.removeItem(f.top(0));
    else
        f.document.moveItem(f.top(2), nullptr, 0);
    f.document.waitForSave();

    QCOMPARE(saved.count(), 1);
    QCOMPARE(namesIn(f.file), (QStringList{"A", "B", "C"}));
    QCOMPARE(f.document.fileName(), f.file);
    QVERIFY(f.document.needsSave());
    QSet<int> numbers;
    for (int i = 0; i < f.document.model()->root()->count(); ++i) {
        const OutlineItem *item = f.top(i);
        numbers.insert(item->Tag());
        QVERIFY(sameItems ? item->Tag() == i + 1 : item->Tag() > 3);
        QVERIFY(item->Tag() < f.document.nextFreeRecNo());
    }
    QCOMPARE(numbers.size(), f.document.model()->root()->count());

    f.document.undoStack()->undo();
    QVERIFY(!f.document.needsSave());
    QCOMPARE(shape(f.document.model()->root()), QStringLiteral("A,B,C"));
}

void TestSave::nextSaveAndLoadWaitForTheSaveUnderWay()
{
    Fixture f;
    f.savedThenEdited();
    const QString other = f.root.file(QStringLiteral("Other.cds"));
    QSignalSpy finished(&f.document, &OutlineDocument::saveFinished);
    f.document.saveInBackground(f.file);
    f.document.saveInBackground(other);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), f.file);
    f.document.load(f.file);
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(1).at(1).toString(), QString());
    QCOMPARE(namesIn(other), namesIn(f.file));
    QCOMPARE(shape(f.document.model()->root()), QStringLiteral("Renamed,B,C"));
    QVERIFY(!f.document.saving());
}

namespace {

struct WindowFixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    QString big = root.file(QStringLiteral("Files/Big.cds"));
    TOutline1 window;

    WindowFixture()
    {
        QDir(root.path()).mkpath(QStringLiteral("Files"));
        window.show();
        window.FormShow();
        OutlineDocument &document = window.document();
        document.beginMacro(QStringLiteral("Build"));
        const OutlineItem *parent = nullptr;
        for (int i = 0; i < OutlineEditor::BackgroundSaveItems; ++i) {
            const OutlineItem *added = document.addItem(named(QStringLiteral("Item %1").arg(i)), i % 50 ? parent : nullptr);
            if (i % 50 == 0)
                parent = added;
        }
        document.endMacro();
    }
    void save()
    {
        dialogs.answerFile(big);
        window.TSaveBtnClick();
    }
};

} // namespace

void TestSave::largeOutlineSavedInBackground()
{
    WindowFixture f;
    f.save();
    QVERIFY(f.window.document().saving());
    QCOMPARE(f.window.Label1->text(), QStringLiteral("Saving Big.cds…"));
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    f.window.document().setName(f.window.document().model()->topItem(0), QStringLiteral("Edited meanwhile"));

    QTRY_VERIFY(!f.window.document().saving());
    QCOMPARE(f.window.Label1->text(), QStringLiteral("Saved Big.cds."));
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(f.window.CURRFILE_NAME, f.big);
    QVERIFY(f.window.windowTitle().contains(f.big));
    QVERIFY(f.window.NEEDSAVE_FLG);
    const QStringList names = namesIn(f.big);
    QCOMPARE(names.size(), OutlineEditor::BackgroundSaveItems);
    QCOMPARE(names.first(), QStringLiteral("Item 0"));
    QVERIFY(f.dialogs.warnings().isEmpty());
}

void TestSave::quitWaitsForTheSave()
{
    WindowFixture f;
    f.save();
    QVERIFY(f.window.document().saving());
    QVERIFY(f.window.close());
    QVERIFY(!f.window.document().saving());
    QCOMPARE(namesIn(f.big).size(), OutlineEditor::BackgroundSaveItems);
    QVERIFY(f.dialogs.choices().isEmpty());   // nothing was left unsaved to ask about
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestSave)
#include "tst_save.moc"
