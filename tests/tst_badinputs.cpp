// Bad files and failing writes: refused with a message that names the file and without any change
// to the tree or the disk; odd but usable input tolerated without losing anything.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "import/ShortcutReader.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "settings/SettingsSchemas.h"
#include "storage/OutlineFieldPos.h"
#include "storage/OutlineSchema.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <sqlite3.h>

namespace
{

namespace F = OutlineFieldPos;

// Changes the file through SQLite itself, so damage gets in that RecordTable would have no call to
// write. sqlite3_open makes a missing file, which is how the database of "another application"
// comes about.
void runSql(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The text is copied before sqlite3_free releases SQLite's buffer. The result is checked last,
    // because QVERIFY2 returns on failure and would otherwise leave the connection open.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    // Closing the last connection of a WAL database folds the journal back into the file and
    // removes the side files. The WAL mode itself stays recorded in the file, which is what the
    // WAL rows need.
    sqlite3_close(db);
    QVERIFY2(result == SQLITE_OK, qPrintable(message));
}

// Every file under a folder with its bytes, so a test can tell that nothing on disk changed.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    // The map is sorted by path, so two snapshots can be compared directly and their names listed
    // in the same order.
    QMap<QString, QByteArray> contents;
    // Hidden files count too, so a leftover with a dot name shows up. Folders are not listed: a
    // new empty folder goes unseen here and needs a check of its own, as in refusedSave.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        contents.insert(QDir(folder).relativeFilePath(file), fileBytes(file));
    }
    return contents;
}

QString itemName(const OutlineItem *item)
{
    return item->name;
}

// The picture of the item's photo thumbnail; a null picture when it has none.
ItemPicture thumbnailOf(const OutlineItem *item)
{
    return ItemPicture::fromEncoded(item->photo);
}

// One flat colour in an uncommon size: after a save, pictureGoneBeforeSave can recognise the
// picture by its 24 x 16 size and by a single pixel.
QImage colouredPicture(const QColor &color)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The peak memory of this process so far, in kB, from /proc; -1 where there is none.
qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The line looks like "VmHWM:   5120 kB". Dropping the six characters of the label and
        // trimming the padding leaves "5120 kB", and the part before the space gives 5120.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Starts a new peak at the present memory use; false where the system cannot.
bool resetPeakMemory()
{
    // On Linux, writing 5 to this file sets VmHWM back to the present resident size. Where the
    // file cannot be opened the write is not tried and the result is false.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// The members are built in this order and destroyed in reverse, so the window goes first, while
// the temporary folder and the scripted dialogs still exist. Keep the window last.
struct Fixture {
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;

    Fixture() { window.FormShow(); }

    // Joined with the window's own root path and delimiter, so the result can be compared as text
    // with CURRFILE_NAME and with the file name of ClientDataSet1.
    QString outline(const QString &title) const
    {
        return window.settings().ROOTPATH + window.settings().FILE_DELIM + QStringLiteral("Files") + window.settings().FILE_DELIM + title;
    }
    OutlineTreeView *tree() const { return window.TreeView1; }
    OutlineItem *rootItem() const { return tree()->outline()->root(); }
    OutlineItem *top(int i) const { return tree()->outline()->topItem(i); }

    // The Save button, answering the save dialog with the path.
    void save(const QString &file)
    {
        // The answer has to be waiting before the click, because the dialog is asked for while the
        // click is being handled.
        dialogs.answerFile(file);
        window.TSaveBtn->click();
    }
    // "Select Photo" for the selected item, answering the file dialog with the path.
    void choosePhoto(const QString &file)
    {
        dialogs.answerFile(file);
        window.OpnPicBtn->click();
        // The photo may still be pending when the click returns. This runs the event loop until it
        // is settled, so that callers look at the outcome and not at the state before it.
        QTRY_VERIFY(!window.photoPending());
    }
};

// What the user sees and what is on disk, to be compared after a refused file or write.
struct Unchanged {
    // The constructor takes the snapshot, so build it after all files of the test are written and
    // directly before the step under test. An empty outline has no top item to ask for, hence the
    // null pointer.
    explicit Unchanged(const Fixture &f)
        : fixture(f), tree(shape(f.rootItem())), first(f.tree()->outline()->Count() ? f.top(0) : nullptr),
          file(f.window.CURRFILE_NAME), caption(f.window.windowTitle()), needSave(f.window.NEEDSAVE_FLG),
          disk(folderContents(f.root.path())), warnings(int(f.dialogs.warnings().size()))
    {
    }

    // Exactly one new message, which names the file; nothing else changed.
    void verifyRefused(const QString &fileName) const
    {
        const QStringList shown = fixture.dialogs.warnings();
        // Counted from the snapshot, so messages shown earlier in the same test do no harm. A
        // second refusal needs a new snapshot, since this one allows for one message.
        QCOMPARE(shown.size(), warnings + 1);
        QVERIFY2(shown.last().contains(fileName), qPrintable(shown.last()));
        QCOMPARE(shape(fixture.rootItem()), tree);
        const OutlineItem *firstNow = fixture.tree()->outline()->Count() ? fixture.top(0) : nullptr;
        // Compares addresses, not contents: a tree that was thrown away and rebuilt with the same
        // shape would pass the line above but fail here.
        QVERIFY(firstNow == first);
        QCOMPARE(fixture.window.CURRFILE_NAME, file);
        QCOMPARE(fixture.window.windowTitle(), caption);
        QCOMPARE(fixture.window.NEEDSAVE_FLG, needSave);
        const QMap<QString, QByteArray> now = folderContents(fixture.root.path());
        // Names are compared first, as joined text, so a failure prints which file appeared or
        // vanished. The loop below can then compare the bytes file by file and name the one that
        // differs.
        QCOMPARE(now.keys().join(u", "), disk.keys().join(u", "));
        for (auto it = disk.cbegin(); it != disk.cend(); ++it)
            QVERIFY2(now.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" changed")));
    }

    // A reference, because verifyRefused reads the present state through it; the Fixture must
    // outlive the snapshot. The members below are copies of the earlier state, except for the
    // pointer, which is used for its address.
    const Fixture &fixture;
    QString tree;
    const OutlineItem *first;
    QString file;
    QString caption;
    bool needSave;
    QMap<QString, QByteArray> disk;
    int warnings;
};

// Each row holds a name, a level and the position on each level down to it, counted from 0. D at
// {0, 0, 0} is the first child of B, and C at {0, 1} is the second child of A, which gives
// A(B(D),C).
const QList<OutlineRow> kExample = {{"A", 1, {0}}, {"B", 2, {0, 0}}, {"D", 3, {0, 0, 0}}, {"C", 2, {0, 1}}};

} // namespace

// The tests share one pattern: write files into a temporary folder, bring the window or a
// RecordTable into a known state, take a snapshot, do one thing, and compare. A function ending in
// _data supplies the rows for the test of the same name.
class TestBadInputs : public QObject
{
    Q_OBJECT
  private slots:
    void refusedOutlineFile_data();
    void refusedOutlineFile();
    void readLeavesNothingBeside_data();
    void readLeavesNothingBeside();
    void fuzzFindings_data();
    void fuzzFindings();
    void photoNotAPicture();
    void refusedSave_data();
    void refusedSave();
    void oddRecordsAtTopLevel();
    void moreItemsThanPositions();
    void pictureGoneBeforeSave_data();
    void pictureGoneBeforeSave();
    void longShortcutLines_data();
    void longShortcutLines();
};

// The damage word selects the branch of refusedOutlineFile that builds the file. A new word needs
// a branch there, since one that matches nothing ends up in the last branch and gets the unknown
// field type.
void TestBadInputs::refusedOutlineFile_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("zero bytes") << "empty";
    QTest::newRow("text file named .cds") << "text";
    QTest::newRow("truncated outline") << "truncated";
    QTest::newRow("another application's database") << "other";
    QTest::newRow("another application's database, WAL journal") << "other-wal";
    QTest::newRow("settings file") << "settings";
    QTest::newRow("missing column") << "missing-column";
    QTest::newRow("wrong-typed value") << "wrong-type";
    QTest::newRow("value out of range") << "out-of-range";
    QTest::newRow("field of unknown type") << "unknown-type";
}

// Opened as a new user would, through the title list and through Open.
void TestBadInputs::refusedOutlineFile()
{
    QFETCH(QString, damage);

    Fixture f;
    const QString good = f.outline("Good.cds");
    writeOutline(good, kExample);
    const QString bad = f.outline("Bad.cds");
    if (damage == "empty") {
        writeBytes(bad, QByteArray());
    } else if (damage == "text") {
        writeBytes(bad, "My notes\nfor the meeting\n");
    } else if (damage == "truncated") {
        writeOutline(bad, kExample);
        // The old bytes are read before the file is overwritten. The first half keeps the SQLite
        // header, so the file still starts like a database but lacks its later pages.
        writeBytes(bad, fileBytes(bad).left(fileBytes(bad).size() / 2));
    } else if (damage.startsWith("other")) {
        // Both "other" rows come here: a sound SQLite database with none of the outline's tables.
        // The second row then also switches it to WAL.
        runSql(bad, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('milk');");
        if (damage == "other-wal")
            runSql(bad, "PRAGMA journal_mode = WAL;");
    } else if (damage == "settings") {
        // Written by RecordTable itself, so the container is in order and just the field
        // definitions differ from an outline's. The refusal has to come from looking at the
        // fields.
        RecordTable settings;
        settings.setFieldDefs(SettingsSchemas::programOptions());
        settings.setFileName(bad);
        settings.createDataSet();
        settings.append();
        settings.close();
    } else {
        // These cases start from a good outline and spoil one thing. SQLite by default accepts
        // text in a number column, so the wrong-typed value really is stored.
        writeOutline(bad, kExample);
        if (damage == "missing-column")
            runSql(bad, "ALTER TABLE records DROP COLUMN Photo;");
        else if (damage == "wrong-type")
            runSql(bad, "UPDATE records SET Level = 'two' WHERE rowid = 2;");
        else if (damage == "out-of-range")
            runSql(bad, "UPDATE records SET Index2 = 70000 WHERE rowid = 3;");
        else
            runSql(bad, "UPDATE fields SET type = 'ftFloat' WHERE pos = 10;");
    }

    // The titles are loaded after both files are written, so that the list offers both.
    f.window.LoadOutlineTitles();
    f.window.CMBTITLE->setCurrentIndex(f.window.CMBTITLE->findText("Good.cds"));
    // Makes sure that the good outline is on display before the snapshot. Otherwise "nothing
    // changed" could be met by an empty window.
    QCOMPARE(shape(f.rootItem()), QStringLiteral("A(B(D),C)"));
    const Unchanged before(f);

    f.window.CMBTITLE->setCurrentIndex(f.window.CMBTITLE->findText("Bad.cds"));
    before.verifyRefused("Bad.cds");
    QCOMPARE(f.window.CMBTITLE->currentText(), QStringLiteral("Good.cds"));   // the refused title can be picked again

    // The first refusal added a message, so the second way of opening gets a snapshot of its own.
    Unchanged again(f);
    f.dialogs.answerFile(bad);
    f.window.OpenBtn->click();
    again.verifyRefused("Bad.cds");
    // The snapshot does not cover the data set. It too must still be on the good file with its
    // four records, or a later save could work from the wrong one.
    QCOMPARE(f.window.ClientDataSet1.fileName(), good);
    QCOMPARE(f.window.ClientDataSet1.recordCount(), 4);
}

void TestBadInputs::readLeavesNothingBeside_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("walJournal");
    QTest::newRow("plain name") << "Notes.cds" << false;
    // In an SQLite file URI, "%" starts an escape, "?" the query and "#" the fragment. A name put
    // into a URI without escaping would lead to another file.
    QTest::newRow("name with URI characters") << "100% sure? #1 & a=b é.cds" << false;
    QTest::newRow("file in WAL journal mode") << "Scripted.cds" << true;
}

// A file of the record layout reads whatever its name and journal mode, and nothing is made beside it.
void TestBadInputs::readLeavesNothingBeside()
{
    QFETCH(QString, fileName);
    QFETCH(bool, walJournal);

    QTemporaryDir folder;
    const QString file = folder.filePath(fileName);
    writeOutline(file, kExample);
    if (walJournal)
        runSql(file, "PRAGMA journal_mode = WAL;");
    // Taken after the switch to WAL, so that the side files of that step cannot be mistaken for
    // something the reader made.
    const QMap<QString, QByteArray> before = folderContents(folder.path());

    RecordTable table;
    table.setFileName(file);
    table.open();
    QCOMPARE(table.recordCount(), kExample.size());
    QVERIFY(OutlineSchema::fits(table.fieldDefs()));
    // Compared while the table is still in scope and not closed: -wal and -shm files that would
    // disappear on closing are caught as well.
    QCOMPARE(folderContents(folder.path()), before);
}

void TestBadInputs::fuzzFindings_data()
{
    QTest::addColumn<QString>("found");
    const QDir folder(QFINDTESTDATA("data/fuzz"));
    QVERIFY(folder.exists());
    // Each file in the folder becomes a row under its own name, so a new finding needs no change
    // in the code.
    for (const QString &name : folder.entryList(QDir::Files))
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

// Inputs the fuzz targets found faults with (tests/data/fuzz): opened from the Files folder, each
// is refused with a message or loaded, and nothing changes in the Files folder.
void TestBadInputs::fuzzFindings()
{
    QFETCH(QString, found);

    Fixture f;
    const QString file = f.outline("Found.cds");
    // The window gets a copy, so the stored finding cannot be altered by the test.
    QVERIFY(QFile::copy(found, file));
    const QMap<QString, QByteArray> files = folderContents(f.root.file("Files"));
    const int warnings = int(f.dialogs.warnings().size());

    f.dialogs.answerFile(file);
    f.window.OpenBtn->click();
    // CURRFILE_NAME tells which of the two outcomes happened. After a load, the number of items
    // must equal the number of records, so no record may be dropped in silence.
    if (f.window.CURRFILE_NAME == file)
        QCOMPARE(f.tree()->outline()->totalCount(), f.window.ClientDataSet1.recordCount());
    else
        QVERIFY(f.dialogs.warnings().size() == warnings + 1 && f.dialogs.warnings().last().contains("Found.cds"));
    QCOMPARE(folderContents(f.root.file("Files")), files);
}

void TestBadInputs::photoNotAPicture()
{
    Fixture f;
    const QString file = f.outline("Photos.cds");
    writeOutline(file, kExample);
    f.window.OpenDataFile(file);
    f.tree()->select(f.top(0)->child(0));
    const QString photo = f.root.file("Holiday.png");
    // The name says PNG but the content is text, so the refusal has to come from the bytes and not
    // from the extension. The file is written before the snapshot, which therefore includes it.
    writeBytes(photo, "GIF? PNG? neither: just text");
    const OutlineItem *selected = f.tree()->Selected();
    // Copies of the item's own photo fields and of the panel's picture, which the snapshot does
    // not hold. A refused photo must leave all three as they were.
    const QString photoTag = selected->photoPath;
    const QByteArray itemPhoto = selected->photo;
    const ItemPicture panelPhoto = f.window.panelPhoto();
    const Unchanged before(f);

    f.choosePhoto(photo);
    before.verifyRefused("Holiday.png");
    QVERIFY(f.window.panelPhoto() == panelPhoto);
    QCOMPARE(selected->photoPath, photoTag);
    QCOMPARE(selected->photo, itemPhoto);
}

// The target is relative to the temporary root. The message must name the file the user asked for,
// even where the folder is at fault.
void TestBadInputs::refusedSave_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("named");
    QTest::newRow("folder does not exist") << "Files/No such folder/New.cds"
                                           << "New.cds";
    QTest::newRow("folder is a file") << "Files/Old.cds/New.cds"
                                      << "New.cds";
    QTest::newRow("write fails part-way") << "Files/Old.cds"
                                          << "Old.cds";
}

void TestBadInputs::refusedSave()
{
    QFETCH(QString, target);
    QFETCH(QString, named);

    Fixture f;
    const QString old = f.outline("Old.cds");
    writeOutline(old, kExample);
    f.window.OpenDataFile(old);
    f.window.Edit1->setText("Added");
    f.tree()->select(f.top(0));
    // Adds a fifth item that is not yet on disk. With the flag set, the snapshot also proves that
    // a failed save does not mark the outline as saved.
    f.window.TAddItmBtnClick();
    QVERIFY(f.window.NEEDSAVE_FLG);
    const Unchanged before(f);

    if (target == "Files/Old.cds")
        RecordTable::failWritesAfterRecords(2);
    f.save(f.root.file(target));
    // The switch is static and so reaches every RecordTable. It is turned off right after the
    // save, before a failing check can end the test and leave it on for the next.
    RecordTable::failWritesAfterRecords(-1);
    before.verifyRefused(named);
    // Checked separately because the snapshot lists files and would miss an empty folder made on
    // the way.
    QVERIFY(!QDir(f.root.file("Files/No such folder")).exists());
    QCOMPARE(f.window.ClientDataSet1.fileName(), old);

    // The outline is saved once the target can be written, and nothing of the failed save remains.
    f.save(old);
    // Still one message more than before, so the second save was silent.
    QCOMPARE(f.dialogs.warnings().size(), before.warnings + 1);
    QVERIFY(!f.window.NEEDSAVE_FLG);
    // A separate table reads the file from disk, so the count is that of the file and not of the
    // window: four example records and the added one.
    RecordTable saved;
    saved.setFileName(old);
    saved.open();
    QCOMPARE(saved.recordCount(), 5);
}

// Records that no save writes go to the top level; saving them back loses none.
void TestBadInputs::oddRecordsAtTopLevel()
{
    Fixture f;
    const QString file = f.outline("Odd.cds");
    // Level 0, level 40 and a missing Index1 give no usable place in the tree, so these three
    // follow A at the top level in file order. "Under A" has a good place and still finds its
    // parent, although it comes last.
    writeOutline(file, {{"A", 1, {0}},
                        {"Level zero", 0, {0}},
                        {"Level forty", 40, {0, 0}},
                        {"No Index1", 2, {QVariant(), 0}},
                        {"Under A", 2, {0, 0}}});
    f.window.OpenDataFile(file);
    QVERIFY(f.dialogs.warnings().isEmpty());
    QCOMPARE(shape(f.rootItem()), QStringLiteral("A(Under A),Level zero,Level forty,No Index1"));

    const QString copy = f.outline("Odd copy.cds");
    f.save(copy);
    QVERIFY(f.dialogs.warnings().isEmpty());
    f.window.OpenDataFile(copy);
    QCOMPARE(shape(f.rootItem()), QStringLiteral("A(Under A),Level zero,Level forty,No Index1"));
}

// An outline of more records than a record number field can count is refused when it is opened:
// it could be shown, but never saved again.
void TestBadInputs::moreItemsThanPositions()
{
    Fixture f;
    const QString file = f.outline("Huge.cds");
    // Either branch alone stays below 32,767 positions. Together they make 2 * (16400 + 1) = 32802
    // records, 35 too many, so it is the total that is refused.
    const int perBranch = 16400;
    {
        RecordTable table;
        table.setFieldDefs(OutlineSchema::fields());
        table.setFileName(file);
        table.createDataSet();
        for (int branch = 0; branch < 2; ++branch) {
            table.append();
            table.setValue(F::Name, QStringLiteral("Branch %1").arg(branch));
            table.setValue(F::Level, 1);
            table.setValue(F::Index1, branch);
            for (int i = 0; i < perBranch; ++i) {
                table.append();
                table.setValue(F::Name, QStringLiteral("Leaf %1").arg(i));
                table.setValue(F::Level, 2);
                table.setValue(F::Index1, branch);
                // The field after Index1 holds the position on level 2, so a leaf carries its
                // branch and its own place in it.
                table.setValue(F::Index1 + 1, i);
            }
        }
        table.close();
    }
    const int total = 2 * (perBranch + 1);
    // Guards the premise: with a smaller perBranch the test would stop here instead of failing on
    // a missing message.
    QVERIFY(total > 32767);

    // Its record numbers would not fit the field a save writes them to: it is refused when it is
    // opened, with the reason, and the outline shown stays.
    const QString good = f.outline("Good.cds");
    writeOutline(good, kExample);
    f.window.OpenDataFile(good);
    const Unchanged before(f);
    f.dialogs.answerFile(file);
    f.window.OpenBtn->click();
    before.verifyRefused("Huge.cds");
    QVERIFY2(f.dialogs.warnings().last().contains("it holds more than 32,767 items, the most an outline holds"),
             qPrintable(f.dialogs.warnings().last()));
}

void TestBadInputs::pictureGoneBeforeSave_data()
{
    QTest::addColumn<bool>("loadedItem");
    QTest::newRow("item loaded from the file") << true;
    QTest::newRow("item added since the load") << false;
}

// The item keeps the picture it shows, and the save writes it.
void TestBadInputs::pictureGoneBeforeSave()
{
    QFETCH(bool, loadedItem);

    Fixture f;
    const QString file = f.outline("Pictures.cds");
    writeOutline(file, kExample);
    f.window.OpenDataFile(file);
    if (!loadedItem) {
        f.tree()->select(f.top(0));
        f.window.Edit1->setText("New");
        f.window.TAddItmBtnClick();
    }
    // A already has B and C as children 0 and 1, so the added item is child 2. The loaded case
    // uses C.
    OutlineItem *item = loadedItem ? f.top(0)->child(1) : f.top(0)->child(2);
    const QString name = itemName(item);
    f.tree()->select(item);
    const QString photo = f.root.file("Gone.png");
    QVERIFY(colouredPicture(Qt::darkCyan).save(photo));
    f.choosePhoto(photo);
    QVERIFY(f.dialogs.warnings().isEmpty());
    // With the source file gone before the save, the picture can come only from what the item
    // holds.
    QVERIFY(QFile::remove(photo));

    f.save(file);
    QVERIFY2(f.dialogs.warnings().isEmpty(), qPrintable(f.dialogs.warnings().join('\n')));
    // First the picture in memory, then below the one read back from the file, since the save must
    // neither clear the first nor skip the second.
    QCOMPARE(thumbnailOf(item).image().pixelColor(5, 5), QColor(Qt::darkCyan));

    RecordTable saved;
    saved.setFileName(file);
    saved.open();
    QVERIFY(saved.locate(QStringLiteral("Name"), name));
    const QImage stored = saved.picture(QStringLiteral("Photo"));
    QCOMPARE(stored.size(), QSize(24, 16));
    QCOMPARE(stored.pixelColor(5, 5), QColor(Qt::darkCyan));
}

// The 20 MB of "x" go between before and after. An overlong address must give no address rather
// than a cut-off one, and an address on a later line must still be found.
void TestBadInputs::longShortcutLines_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("url");
    QTest::newRow("no line feed at all") << QByteArray() << QByteArray() << QString();
    QTest::newRow("address line of 20 MB") << QByteArray("URL=") << QByteArray() << QString();
    QTest::newRow("address after 20 MB") << QByteArray() << QByteArray("\r\nURL=https://example.org/after\r\n")
                                         << "https://example.org/after";
}

// A 20 MB line is read in pieces and passed over; the reader's memory does not grow with it.
void TestBadInputs::longShortcutLines()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, url);

    QTemporaryDir folder;
    const QString file = folder.filePath("Huge.url");
    {
        QFile output(file);
        QVERIFY(output.open(QIODevice::WriteOnly));
        output.write(before);
        // One megabyte is written 20 times, so the test never holds the whole line itself. The
        // buffer and the file are released at the end of the block, before the measurement starts.
        const QByteArray megabyte(1024 * 1024, 'x');
        for (int i = 0; i < 20; ++i)
            QCOMPARE(output.write(megabyte), megabyte.size());
        output.write(after);
    }

    const bool measured = resetPeakMemory();
    const qint64 peakBefore = peakMemoryKb();
    // The address is checked before the possible skip, so this half of the test also runs on
    // systems without the memory figures.
    QCOMPARE(ShortcutReader::ReadShortcutUrl(file), url);
    if (!measured || peakBefore < 0)
        QSKIP("This system does not report the peak memory of a process.");
    const qint64 growthKb = peakMemoryKb() - peakBefore;
    // The line takes 20480 kB and the limit is 4096 kB, so a reader that held the line whole would
    // exceed it about five times over.
    QVERIFY2(growthKb < 4 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 kB").arg(growthKb)));
}

// Supplies main with the application object that the widgets need. The moc include below belongs
// to it, because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestBadInputs)
#include "tst_badinputs.moc"
