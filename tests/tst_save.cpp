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
#include "interchange/InterchangeFiles.h"
#include "interchange/OutlineEntry.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "storage/OutlineFieldPos.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordRow.h"
#include "storage/RecordFile.h"
#include "storage/RecordTable.h"
#include "storage/SqliteDatabase.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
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

// The smallest and largest value of an integer field over a file's records, and their number.
struct FieldRange
{
    qint64 low = 0;
    qint64 high = 0;
    qint64 records = 0;
};

FieldRange rangeOf(const QString &file, const QString &field)
{
    SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
    SqliteStatement query(db, QStringLiteral("SELECT min(\"%1\"), max(\"%1\"), count(*) FROM records").arg(field));
    query.step();
    return {query.columnInt64(0), query.columnInt64(1), query.columnInt64(2)};
}

// An outline file of `count` top-level items named "Item 0", "Item 1", … whose records carry the
// IDs `idOf` gives (1, 2, 3, … by default), written straight, as another program could.
void writeLargeOutline(const QString &file, int count, const std::function<qint64(int)> &idOf = {})
{
    namespace F = OutlineFieldPos;
    RecordFile::write(file, OutlineSchema::fields(), count, [&](int record, RecordRow &row) {
        if (idOf)
            row.setNumber(F::ID, idOf(record));
        row.setText(F::Name, QStringLiteral("Item %1").arg(record));
        row.setNumber(F::Level, 1);
        row.setNumber(F::Index, record);
        row.setNumber(F::Index1, record);
        row.setText(F::Type, QStringLiteral("1"));
    });
}

// Every item's record number lies in the range of the field a save writes it to, and no two
// items share one.
void verifyNumbersFit(const OutlineDocument &document)
{
    QSet<int> numbers;
    int count = 0;
    std::function<void(const OutlineItem *)> visit = [&](const OutlineItem *node) {
        for (int i = 0; i < node->count(); ++i) {
            const OutlineItem *item = node->child(i);
            QVERIFY2(item->Tag() >= 1 && item->Tag() <= 32767, qPrintable(QString::number(item->Tag())));
            numbers.insert(item->Tag());
            ++count;
            visit(item);
        }
    };
    visit(document.model()->root());
    QCOMPARE(numbers.size(), count);
    QCOMPARE(document.itemCount(), count);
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
    void restructuredWhileSavingSavesAgain_data();
    void restructuredWhileSavingSavesAgain();
    void outlineHoldsAtMostMaxItems();
    void fullOutlineRefusesAnAdd();
    void fileOfTooManyItemsIsRefused();
    void recordNumbersOutOfRangeAreReplaced();
    void longNames_data();
    void longNames();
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
        QTest::addRow("name longer than the file system allows%s", how)
            << "long name" << background << "its name is 256 bytes long, and the file system allows at most 255";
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
    QString target = f.file;
    if (failure == "refused") {
        RecordFile::refuseWrites(QStringLiteral("read-only here"));
    } else if (failure.startsWith(QLatin1String("stop"))) {
        RecordFile::failWritesAfterRecords(failure.mid(5).toInt());
    } else if (failure == "picture") {
        const QString notAPicture = f.root.file(QStringLiteral("broken.jpg"));
        writeBytes(notAPicture, "not a picture");
        f.document.setPhoto(f.top(1), ItemPicture::fromEncoded(pngOf(Qt::red)), notAPicture);
    } else {
        target = f.root.file(QString(252, QLatin1Char('x')) + QStringLiteral(".cds"));
    }

    QString error;
    if (background) {
        QSignalSpy finished(&f.document, &OutlineDocument::saveFinished);
        f.document.saveInBackground(target);
        QVERIFY(f.document.needsSave());
        f.document.waitForSave();
        QCOMPARE(finished.count(), 1);
        error = finished.at(0).at(1).toString();
    } else {
        try {
            f.document.save(target);
        } catch (const RecordTableError &thrown) {
            error = thrown.message();
        }
    }
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(fileBytes(f.file), old);
    QVERIFY(!QFileInfo::exists(target) || target == f.file);
    QVERIFY(!QFileInfo::exists(RecordFile::temporaryFileName(target)));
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
    QTest::addColumn<QString>("shapeAfter");
    QTest::newRow("rename") << "rename" << "Renamed,B,C";
    QTest::newRow("add") << "add" << "A(D),B,C";
    QTest::newRow("remove") << "remove" << "B,C";
    QTest::newRow("move") << "move" << "C,A,B";
}

// A change of an item's values while the file is written stays unsaved, and undoing it gets
// back to the saved state. Items added, removed or moved meanwhile make the file hold an outline
// that is no longer shown: it is written again at once, and each item is bound to its own record.
void TestSave::changeWhileSavingStaysUnsaved()
{
    QFETCH(QString, change);
    QFETCH(QString, shapeAfter);
    const bool restructured = change != "rename";
    Fixture f;
    for (const char *name : {"A", "B", "C"})
        f.document.addItem(named(QString::fromLatin1(name)), nullptr);
    QSignalSpy saved(&f.document, &OutlineDocument::saved);
    QSignalSpy finished(&f.document, &OutlineDocument::saveFinished);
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

    QCOMPARE(saved.count(), restructured ? 2 : 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toString(), QString());
    QCOMPARE(shape(f.document.model()->root()), shapeAfter);
    OutlineDocument reloaded;
    reloaded.load(f.file);
    QCOMPARE(shape(reloaded.model()->root()), restructured ? shapeAfter : QStringLiteral("A,B,C"));
    QCOMPARE(f.document.fileName(), f.file);
    QCOMPARE(f.document.needsSave(), !restructured);
    verifyNumbersFit(f.document);
    // Items bound to records of the file carry the numbers a load of it gives them.
    for (int i = 0; i < f.document.model()->Count(); ++i)
        QCOMPARE(f.top(i)->Tag(), reloaded.model()->topItem(i)->Tag());

    f.document.undoStack()->undo();
    QCOMPARE(f.document.needsSave(), restructured);
    if (!restructured)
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

void TestSave::restructuredWhileSavingSavesAgain_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("change");
    for (const int items : {20000, 32000}) {
        for (const char *change : {"add", "move", "remove"})
            QTest::addRow("%d items, %s", items, change) << items << QString::fromLatin1(change);
    }
}

// A large outline is saved, and while the file is written an item is added (Return in the name
// box), moved (Alt+Up) or deleted. The file then holds the outline as shown, every record number
// fits its field, and every later save goes through.
void TestSave::restructuredWhileSavingSavesAgain()
{
    QFETCH(int, items);
    QFETCH(QString, change);
    Fixture f;
    writeLargeOutline(f.file, items);
    f.document.load(f.file);
    QSignalSpy finished(&f.document, &OutlineDocument::saveFinished);
    f.document.saveInBackground(f.file);
    int expected = items;
    if (change == "add") {
        QVERIFY(f.document.addItem(named(QStringLiteral("New")), f.top(0)));
        ++expected;
    } else if (change == "move") {
        QVERIFY(f.document.moveItem(f.top(1), nullptr, 0));
    } else {
        f.document.removeItem(f.top(0));
        --expected;
    }
    f.document.waitForSave();

    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toString(), QString());
    QVERIFY(!f.document.needsSave());
    verifyNumbersFit(f.document);
    const FieldRange numbers = rangeOf(f.file, QStringLiteral("ParentRecNo"));
    QCOMPARE(numbers.records, qint64(expected));
    QVERIFY(numbers.low >= 1 && numbers.high <= OutlineDocument::MaxItems);
    QCOMPARE(rangeOf(f.file, QStringLiteral("ID")).high, qint64(expected));
    OutlineDocument reloaded;
    reloaded.load(f.file);
    QCOMPARE(reloaded.itemCount(), expected);
    const QStringList firstNames = {ItemParts::name(*reloaded.model()->topItem(0)),
                                    ItemParts::name(*reloaded.model()->topItem(1))};
    if (change == "add") {
        QCOMPARE(firstNames, (QStringList{"Item 0", "Item 1"}));
        QCOMPARE(shape(reloaded.model()->topItem(0)), QStringLiteral("New"));
    } else if (change == "move") {
        QCOMPARE(firstNames, (QStringList{"Item 1", "Item 0"}));
    } else {
        QCOMPARE(firstNames, (QStringList{"Item 1", "Item 2"}));
    }

    // Later edits are saved, on a worker thread and straight, however they fall.
    f.document.saveInBackground(f.file);
    f.document.addItem(named(QStringLiteral("Later")), nullptr);
    f.document.removeItem(f.top(2));
    f.document.waitForSave();
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(1).at(1).toString(), QString());
    f.document.setName(f.top(0), QStringLiteral("Renamed"));
    f.document.save(f.file);
    QVERIFY(!f.document.needsSave());
    QCOMPARE(rangeOf(f.file, QStringLiteral("ParentRecNo")).high, qint64(expected));
}

// The record numbers are small integers in the file: an outline holds at most 32,767 items, and
// an item more is refused before anything changes. A place made free is taken again.
void TestSave::outlineHoldsAtMostMaxItems()
{
    Fixture f;
    QCOMPARE(OutlineDocument::itemLimitText(), QStringLiteral("An outline holds at most 32,767 items."));
    writeLargeOutline(f.file, OutlineDocument::MaxItems);
    f.document.load(f.file);
    QCOMPARE(f.document.itemCount(), OutlineDocument::MaxItems);
    QVERIFY(!f.document.hasRoomFor(1));
    QVERIFY(!f.document.addItem(named(QStringLiteral("One too many")), nullptr));
    QVERIFY(!f.document.addItem(named(QStringLiteral("One too many")), f.top(0)));
    QCOMPARE(f.document.itemCount(), OutlineDocument::MaxItems);
    QVERIFY(!f.document.needsSave());

    f.document.removeItem(f.top(100));
    const OutlineItem *added = f.document.addItem(named(QStringLiteral("In its place")), f.top(0));
    QVERIFY(added);
    QVERIFY(!f.document.hasRoomFor(1));
    verifyNumbersFit(f.document);
    f.document.save(f.file);
    const FieldRange numbers = rangeOf(f.file, QStringLiteral("ParentRecNo"));
    QCOMPARE(numbers.records, qint64(OutlineDocument::MaxItems));
    QVERIFY(numbers.low >= 1 && numbers.high <= OutlineDocument::MaxItems);
    QCOMPARE(rangeOf(f.file, QStringLiteral("ID")).high, qint64(OutlineDocument::MaxItems));

    // Undone and done again, the numbers still fit.
    f.document.undoStack()->undo();
    f.document.undoStack()->undo();
    f.document.undoStack()->redo();
    f.document.undoStack()->redo();
    verifyNumbersFit(f.document);
    f.document.save(f.file);
}

// Through the window: "Add Item" into a full outline says why nothing was added.
void TestSave::fullOutlineRefusesAnAdd()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    QDir(root.path()).mkpath(QStringLiteral("Files"));
    const QString full = root.file(QStringLiteral("Files/Full.cds"));
    writeLargeOutline(full, OutlineDocument::MaxItems);
    TOutline1 window;
    window.FormShow();
    window.OpenDataFile(full);
    window.TreeView1->select(nullptr);
    window.Edit1->setText(QStringLiteral("One too many"));
    window.TAddItmBtnClick();
    QCOMPARE(dialogs.warnings(), QStringList{OutlineDocument::itemLimitText()});
    QCOMPARE(window.document().itemCount(), OutlineDocument::MaxItems);
    QVERIFY(!window.NEEDSAVE_FLG);
}

// A file of more items than an outline holds could be opened but never saved again: it is
// refused, with the reason, and the outline shown stays as it was.
void TestSave::fileOfTooManyItemsIsRefused()
{
    Fixture f;
    f.savedThenEdited();
    const QString huge = f.root.file(QStringLiteral("Huge.cds"));
    writeLargeOutline(huge, OutlineDocument::MaxItems + 1);
    QString error;
    try {
        f.document.load(huge);
    } catch (const RecordTableError &thrown) {
        error = thrown.message();
    }
    QCOMPARE(error, QStringLiteral("Cannot read \"%1\": it holds more than 32,767 items, the most an outline holds.")
                        .arg(QDir::toNativeSeparators(huge)));
    QCOMPARE(shape(f.document.model()->root()), QStringLiteral("Renamed,B,C"));
    QCOMPARE(f.document.fileName(), f.file);
    QVERIFY(f.document.needsSave());
}

// Another program's file may number its records as it likes: items whose number would not fit
// the field, or is another item's, get numbers that do, and the outline saves.
void TestSave::recordNumbersOutOfRangeAreReplaced()
{
    Fixture f;
    writeLargeOutline(f.file, 6, [](int record) { return record < 3 ? 40000 + record : 7; });
    f.document.load(f.file);
    QCOMPARE(f.document.itemCount(), 6);
    verifyNumbersFit(f.document);
    f.document.save(f.file);
    const FieldRange numbers = rangeOf(f.file, QStringLiteral("ParentRecNo"));
    QCOMPARE(numbers.records, qint64(6));
    QVERIFY(numbers.low >= 1 && numbers.high <= OutlineDocument::MaxItems);
}

void TestSave::longNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");   // "" when the name can be saved
    const QString ascii = QString(251, QLatin1Char('a')) + QStringLiteral(".cds");
    const QString accented = QString(125, QChar(0xE9)) + QStringLiteral("x.cds");   // 2 bytes each
    QTest::newRow("255 bytes") << ascii << "";
    QTest::newRow("255 bytes, two-byte letters") << accented << "";
    QTest::newRow("256 bytes") << QStringLiteral("b") + ascii
                               << "its name is 256 bytes long, and the file system allows at most 255";
    QTest::newRow("257 bytes, two-byte letters") << QString(1, QChar(0xE9)) + accented
                                                 << "its name is 257 bytes long, and the file system allows at most 255";
}

// Any name the file system takes can be saved, read back and exported; a longer one is refused
// with the real reason, and nothing is left behind.
void TestSave::longNames()
{
    QFETCH(QString, name);
    QFETCH(QString, problem);
    Fixture f;
    for (const char *item : {"A", "B"})
        f.document.addItem(named(QString::fromLatin1(item)), nullptr);
    const QString path = f.root.file(name);
    QString error;
    try {
        f.document.save(path);
    } catch (const RecordTableError &thrown) {
        error = thrown.message();
    }
    const QStringList left = QDir(f.root.path()).entryList(QDir::Files | QDir::Hidden);
    if (!problem.isEmpty()) {
        QCOMPARE(error, QStringLiteral("Cannot write \"%1\": %2.").arg(QDir::toNativeSeparators(path), problem));
        QVERIFY(left.isEmpty());
        QVERIFY(f.document.needsSave());
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(left, QStringList{name});
    OutlineDocument reloaded;
    reloaded.load(path);
    QCOMPARE(shape(reloaded.model()->root()), QStringLiteral("A,B"));

    // Exported under a name of the same length, atomically too.
    const QString exported = f.root.file(name.chopped(4) + QStringLiteral(".htm"));
    OutlineEntry root;
    root.children.push_back(OutlineEntry());
    root.children.back().name = QStringLiteral("A");
    InterchangeFiles::write(exported, InterchangeFormat::Html, root, true);
    QVERIFY(fileBytes(exported).contains("A"));
    QCOMPARE(QDir(f.root.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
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
