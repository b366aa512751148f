// Saving and loading outline files, the file commands, the title list, start-up and closing.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemFullPath.h"
#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "storage/OutlineSchema.h"
#include "storage/OutlineTitles.h"
#include "document/OutlineWalk.h"
#include "settings/SettingsSchemas.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {


// The records of a file in record order, as field name -> value.



QString picture(const QString &file, const char *format, const QColor &color)
{
    // Later checks rely on the fixed size and single colour: pictures() compares the size exactly
    // and samples one pixel, which any point of a plain image can answer.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    image.save(file, format);
    return file;
}

// Reads through the pointer without a check, so callers pass an item that exists. For a selection
// this means something must be selected first.
QString name(const OutlineItem *item)
{
    return item->name;
}

// Compared in full with the question asked by New, Open and a change of title. Closing the window
// asks a shorter text of its own, set in guardsWhileUnsaved().
const QString kUnsaved =
    QStringLiteral("You must Click Save button to keep additions to the current Outline or Refresh button to Cancel.");

struct Fixture
{
    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the temporary folder and the scripted answers are there before the window starts
    // and outlive it.
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;

    Fixture()
    {
        // The start handlers are called directly instead of showing the window, so a test using
        // this fixture need not wait for exposure. The start-up tests that call show() do wait.
        window.FormShow();
        window.FormPaint();
    }

    // Nothing is added to the title: an extension must be given by the caller, and an empty title
    // gives the Files folder with a trailing delimiter, which titleListFilter() uses to list it.
    QString outline(const QString &title) const { return window.settings().ROOTPATH + window.settings().FILE_DELIM + "Files" + window.settings().FILE_DELIM + title; }
    OutlineTreeView *tree() const { return window.TreeView1; }
    OutlineItem *rootItem() const { return tree()->outline()->root(); }
    OutlineItem *top(int i) const { return tree()->outline()->topItem(i); }

    // "Add Item" under parent (top level for none), as the user does it.
    OutlineItem *add(const QString &itemName, OutlineItem *parent = nullptr)
    {
        tree()->select(parent);
        // With nothing selected there is no parent to take a level from, so the working level is
        // set to 0 as well. Otherwise a level left by an earlier add could remain in force.
        if (!parent)
            window.WKLEVEL = 0;
        window.Edit1->setText(itemName);
        // The description is derived from the name so that exampleRoundTrip() can work out the
        // expected text of a record, such as "B described" for B.
        window.Edit2->setText(itemName + " described");
        window.TAddItmBtnClick();
        // The new item is taken to be the last child, which holds because the command appends.
        // After a refused add this would return an older child or ask for index -1, so use it
        // where the add is expected to succeed.
        OutlineItem *node = parent ? parent : rootItem();
        return node->child(node->count() - 1);
    }

    // A(B(D),C)
    void buildExample()
    {
        // D goes in before C, so the items are created in the order A, B, D, C. This is also the
        // depth-first order in which the saved records are expected.
        OutlineItem *a = add("A");
        OutlineItem *b = add("B", a);
        add("D", b);
        add("C", a);
    }

    // Success is judged by the number of warnings: a save that adds none counts as done. The
    // result does not tell which file was written, as a name without extension gets one, so
    // callers check the file themselves.
    bool save(const QString &file)
    {
        const int warnings = int(dialogs.warnings().size());
        // The answer has to be queued before the click, because the file dialog is asked for while
        // the click is being handled.
        dialogs.answerFile(file);
        window.TSaveBtnClick();
        return dialogs.warnings().size() == warnings;
    }
};

} // namespace

// Qt Test runs the private slots as separate tests, and a slot ending in _data supplies the rows
// for the slot of the same name. Every test builds its own temporary folder and window, so no
// outline carries over. The write failure switch of RecordTable is static and has to be reset by
// the test using it.
class TestOutlineFiles : public QObject
{
    Q_OBJECT
private slots:
    void exampleRoundTrip();
    void depthThirteenRefused();
    void pictures_data();
    void pictures();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void iconTypesCarryOver();
    void emptyOutline();
    void missingFileBecomesNewOutline();
    void misplacedRecordsGoToTopLevel();
    void loadTakesNoCommentsFromPanel();
    void corruptFileRefused_data();
    void corruptFileRefused();
    void selectionAfterSaveShowsOwnRecord();
    void guardsWhileUnsaved_data();
    void guardsWhileUnsaved();
    void titleListFilter();
    void titleExtensions_data();
    void titleExtensions();
    void titlePickLoadsWithOutlineOptions();
    void newForgetsTheFile();
    void saveNewOutlineUnderNewName();
    void startupOutlineAndClosing();
    void startupReadsTheOutlineOnce();
    void missingStartupOutline();
    void damagedStartupOutline();
};

void TestOutlineFiles::exampleRoundTrip()
{
    Fixture f;
    f.buildExample();
    // Checked before the save, so that the cleared flag afterwards is known to come from the save.
    QVERIFY(f.window.NEEDSAVE_FLG);
    const QString file = f.outline("Example.cds");
    QVERIFY(f.save(file));

    // The dialog has already been answered by now. The scripted dialogs keep what was asked, so
    // the request can be examined afterwards, and it is the last one because the save gave no
    // warning.
    const auto &request = f.dialogs.shown.last().request;
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Shown::SaveFile);
    QCOMPARE(request.title, QStringLiteral("Save Outline"));
    QCOMPARE(request.folder, f.window.settings().ROOTPATH + f.window.settings().FILE_DELIM + "Files");
    QCOMPARE(request.filter, QStringLiteral("Outline Files | *.cds"));
    QCOMPARE(request.defaultSuffix, QStringLiteral("cds"));
    QVERIFY(request.confirmOverwrite);
    QVERIFY(request.fileName.isEmpty());   // nothing loaded yet

    // The file named is the file just written: the name, the caption and the title box.
    QVERIFY(!f.window.NEEDSAVE_FLG);
    QCOMPARE(f.window.CURRFILE_NAME, file);
    QCOMPARE(f.window.windowTitle(), "Vantrel Organizer - " + file + "[*]");
    QCOMPARE(f.window.CMBTITLE->findText("Example.cds"), 0);
    QCOMPARE(f.window.CMBTITLE->currentText(), QStringLiteral("Example.cds"));
    QCOMPARE(f.window.ClientDataSet1.fileName(), file);

    const QList<QVariantMap> records = readRecords(file);
    QCOMPARE(records.size(), 4);
    const QStringList names = {"A", "B", "D", "C"};
    const QList<int> levels = {1, 2, 3, 2};
    // A path lists the child index at every level from the top. D is the first child of the first
    // child of the first item, {0, 0, 0}; C is the second child of A, {0, 1}. The length of a path
    // equals the level.
    const QList<QList<int>> paths = {{0}, {0, 0}, {0, 0, 0}, {0, 1}};
    const QStringList fullPaths = {"A", "A^B", "A^B^D", "A^C"};
    for (int i = 0; i < 4; ++i) {
        const QVariantMap &r = records[i];
        QCOMPARE(r["ID"].toInt(), i + 1);
        QCOMPARE(r["Name"].toString(), names[i]);
        QCOMPARE(r["Description"].toString(), names[i] + " described");
        QCOMPARE(r["FullPath"].toString(), fullPaths[i]);
        QCOMPARE(r["Level"].toInt(), levels[i]);
        // Index repeats the last step of the path, the position among siblings: 1 for C, whose
        // path is {0, 1}, and 0 for the other three.
        QCOMPARE(r["Index"].toInt(), paths[i].last());
        for (int k = 1; k <= 12; ++k) {
            // The path is spread over Index1 to Index12. Fields below the item's level must be
            // null and not 0, since 0 is a real position: D has 0 in Index1 to Index3 and null
            // from Index4 on.
            const QVariant position = r[QStringLiteral("Index%1").arg(k)];
            if (k <= levels[i])
                QCOMPARE(position.toInt(), paths[i][k - 1]);
            else
                QVERIFY(!position.isValid());
        }
        QCOMPARE(r["Type"].toString(), QStringLiteral("1"));   // "Use Icon 1" is checked at start
        // An invalid variant means a null field, which is stricter than an empty text. Nothing was
        // entered for these fields, so nothing may be stored in them.
        QVERIFY(!r["UrlPath"].isValid());
        QVERIFY(!r["Comments"].isValid());
        QVERIFY(!r["Photo"].isValid());
        QVERIFY(r["DateCreated"].toDateTime().isValid());
    }
    QCOMPARE(records[2]["ParentFldrID"].toInt(), 0);   // D was added under B, at index 0
    // C's parent A is itself at index 0 of the top level, so the expected value is again 0.
    QCOMPARE(records[3]["ParentFldrID"].toInt(), 0);

    // Loading gives the same tree, every item expanded, the first one selected and shown.
    f.window.OpenDataFile(file);
    // In this notation children stand in parentheses after their parent and siblings are separated
    // by commas.
    QCOMPARE(shape(f.rootItem()), QStringLiteral("A(B(D),C)"));
    QCOMPARE(f.tree()->Selected(), f.top(0));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("A"));
    QCOMPARE(f.window.Label3->text(), QStringLiteral("A"));
    QCOMPARE(f.window.windowTitle(), "Vantrel Organizer - " + file + "[*]");
    QCOMPARE(f.window.CURRFILE_NAME, file);
    QCOMPARE(f.window.TREEITEM_COUNT, 4);
    QCOMPARE(f.tree()->GlobalCount(), 4);
    QVERIFY(!f.window.NEEDSAVE_FLG);
    QVERIFY(!f.window.SKIP_FLG2);
    // After a load Tag holds the item's record number, counted from 1. D is the third record.
    QCOMPARE(f.top(0)->child(0)->child(0)->Tag, 3);
    // The FullPath read is the name path the item shows; it is not kept beside the names.
    QVERIFY(f.top(0)->child(0)->child(0)->photoPath.isEmpty());
    QCOMPARE(ItemFullPath::of(*f.top(0)->child(0)->child(0)), QStringLiteral("A^B^D"));
    // The four records take the numbers 1 to 4, so 5 is the next one free.
    QCOMPARE(f.window.nextFreeRecNo(), 5);

    // Saving again writes the same records.
    QVERIFY(f.save(file));
    // Compared with the list read before the second save, as the file itself has been replaced.
    // Index1 to Index3 are enough because the tree is three levels deep.
    const QList<QVariantMap> again = readRecords(file);
    for (int i = 0; i < 4; ++i) {
        for (const char *field : {"ID", "Name", "FullPath", "Level", "Index", "Index1", "Index2", "Index3"})
            QCOMPARE(again[i][field], records[i][field]);
    }
}

void TestOutlineFiles::depthThirteenRefused()
{
    Fixture f;
    // Starting with no parent puts L1 at the top level. Each later round adds below the item of
    // the round before, so L12 ends up at level 12.
    OutlineItem *parent = nullptr;
    QList<OutlineItem *> chain;
    for (int depth = 1; depth <= 12; ++depth) {
        parent = f.add(QStringLiteral("L%1").arg(depth), parent);
        chain << parent;
    }
    // Proves that level 12 itself is still accepted, so the warning below can come only from the
    // thirteenth.
    QVERIFY(f.dialogs.warnings().isEmpty());
    f.tree()->select(chain.last());
    f.window.Edit1->setText(QStringLiteral("L13"));
    // The button is clicked directly, since add() would look for a new child that a refusal does
    // not create.
    f.window.TAddItmBtnClick();
    QCOMPARE(f.dialogs.warnings(), QStringList{QStringLiteral("An outline holds at most 12 levels.")});
    QCOMPARE(chain.last()->count(), 0);
    // A top-level item added after the refusal shows that the refused command does not block later
    // ones. The file then holds 12 + 1 = 13 records.
    f.add("Second");
    QVERIFY(f.save(f.outline("Deep.cds")));
    const QList<QVariantMap> records = readRecords(f.outline("Deep.cds"));
    QCOMPARE(records.size(), 13);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(records[i]["Level"].toInt(), i + 1);
    QCOMPARE(records[11]["Name"].toString(), QStringLiteral("L12"));
    QCOMPARE(records[12]["Name"].toString(), QStringLiteral("Second"));
    // Second is the second item of the top level, so its path starts with 1 although its record is
    // the thirteenth.
    QCOMPARE(records[12]["Index1"].toInt(), 1);
    // The refused item used up no record number: L12 has 12, Second has 13, and the next free
    // number is 14.
    QCOMPARE(chain[11]->Tag, 12);
    QCOMPARE(f.window.nextFreeRecNo(), 14);
}

void TestOutlineFiles::pictures_data()
{
    QTest::addColumn<QString>("format");     // of the picture file; "" for none
    QTest::addColumn<bool>("fileKept");      // the file still exists at the save
    QTest::addColumn<bool>("shown");         // the thumbnail shows the picture
    QTest::addColumn<bool>("stored");        // a picture is expected in Photo
    QTest::addColumn<bool>("pathStored");    // FullPath holds the file path
    QTest::addColumn<QByteArray>("storedAs"); // the first bytes of what Photo holds

    // Comparing the opening bytes is enough to tell in which format a picture was stored, without
    // depending on how the encoder wrote the rest.
    const QByteArray png("\x89PNG");
    const QByteArray jpeg("\xFF\xD8\xFF");
    // A JPEG or PNG file is stored as its own bytes; a small picture of another format as PNG.
    QTest::newRow("png file") << "png" << true << true << true << true << png;
    // Nothing is on the thumbnail here, yet a picture is expected: the file named by the item's
    // path is a sufficient source.
    QTest::newRow("jpg file") << "jpg" << true << false << true << true << jpeg;
    QTest::newRow("bmp file") << "bmp" << true << true << true << true << png;
    // With the file gone the thumbnail is the remaining source. Its bytes are stored in Photo, and
    // FullPath falls back to the name path, here "A^B", instead of naming a file that no longer
    // exists.
    QTest::newRow("file gone, picture shown") << "png" << false << true << true << false << png;
    // Neither source is left, so Photo stays empty and the save still succeeds.
    QTest::newRow("file gone, nothing shown") << "png" << false << false << false << false << png;
}

void TestOutlineFiles::pictures()
{
    QFETCH(QString, format);
    QFETCH(bool, fileKept);
    QFETCH(bool, shown);
    QFETCH(bool, stored);
    QFETCH(bool, pathStored);
    QFETCH(QByteArray, storedAs);

    Fixture f;
    OutlineItem *a = f.add("A");
    OutlineItem *b = f.add("B", a);
    // The format serves twice, as the file extension and as the format handed to the image writer,
    // so name and content agree in every row.
    const QString file = picture(f.root.file("photo." + format), format.toLatin1().constData(), Qt::red);
    b->photoPath = file;
    // The thumbnail holds the raw bytes of the file, so they must be read before the rows without
    // a file delete it below.
    if (shown)
        b->photo = fileBytes(file);
    if (!fileKept)
        QVERIFY(QFile::remove(file));
    a->photoPath = QStringLiteral("Files");   // a name, not a path: no picture

    QVERIFY(f.save(f.outline("Pictures.cds")));
    const QList<QVariantMap> records = readRecords(f.outline("Pictures.cds"));
    QCOMPARE(records[0]["FullPath"].toString(), QStringLiteral("A"));
    QVERIFY(!records[0]["Photo"].isValid());
    QCOMPARE(records[1]["FullPath"].toString(), pathStored ? file : QStringLiteral("A^B"));
    const QByteArray photo = records[1]["Photo"].toByteArray();
    QCOMPARE(!photo.isEmpty(), stored);
    if (stored) {
        // For the bmp row this shows the conversion: the source was no PNG, but what is stored
        // starts as one.
        QVERIFY(photo.startsWith(storedAs));
        const QImage image = QImage::fromData(photo);
        QCOMPARE(image.size(), QSize(24, 16));
        const QColor color(image.pixel(3, 3));
        // Limits are used instead of exact red because JPEG compression may shift the colour
        // values slightly.
        QVERIFY(color.red() > 200 && color.green() < 60 && color.blue() < 60);
    }

    // The picture comes back on the thumbnail, and is written again when its file is gone.
    f.window.OpenDataFile(f.outline("Pictures.cds"));
    // Looked up again in the loaded tree. The pointer b belongs to the tree from before the load
    // and must not be used any more.
    OutlineItem *loaded = f.top(0)->child(0);
    QCOMPARE(ItemParts::photo(*loaded).isNull(), !stored);
    // Removing the file forces the second save to take the picture from the loaded item. The
    // result is not checked, because in two rows the file was already gone.
    QFile::remove(file);
    QVERIFY(f.save(f.outline("Again.cds")));
    QCOMPARE(readRecords(f.outline("Again.cds"))[1]["Photo"].toByteArray().isEmpty(), !stored);
}

void TestOutlineFiles::failedSaveKeepsOldFile_data()
{
    // The expected column is a piece of text the warning must contain: the picture file, the
    // record field or the outline file, depending on what stopped the save.
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("expected");
    QTest::newRow("undecodable picture") << "picture" << "broken.png";
    QTest::newRow("number out of range") << "range" << "ParentRecNo";
    QTest::newRow("write stopped") << "write" << "Old.cds";
}

void TestOutlineFiles::failedSaveKeepsOldFile()
{
    QFETCH(QString, cause);
    QFETCH(QString, expected);

    Fixture f;
    const QString file = f.outline("Old.cds");
    writeOutline(file, {{"A", 1, {0}}, {"B", 1, {1}}});
    f.window.OpenDataFile(file);
    // Taken after the load, so the comparison at the end covers the failed save alone.
    const QByteArray before = fileBytes(file);

    OutlineItem *added = f.add("Bad", f.top(1));
    if (cause == "picture") {
        const QString broken = f.root.file("broken.png");
        // The path names an existing file with a picture extension whose content cannot be
        // decoded, so the failure comes from decoding and not from a missing file.
        writeBytes(broken, "this is no picture");
        added->photoPath = broken;
    } else if (cause == "range") {
        // The item itself accepts this number; the failure comes when the save has to fit it into
        // a record field, and the warning is expected to name ParentRecNo.
        added->Tag = 40000;
    } else {
        // Three items are to be saved, so a failure after the first record stops the writing
        // partway.
        RecordTable::failWritesAfterRecords(1);
    }
    QVERIFY(f.window.NEEDSAVE_FLG);
    QVERIFY(!f.save(file));
    // Turns the forced failure off again. The switch is static and would otherwise also hit tables
    // written later by other tests.
    RecordTable::failWritesAfterRecords(-1);

    const QString message = f.dialogs.warnings().last();
    QVERIFY2(message.contains(expected), qPrintable(message));
    QVERIFY(message.contains("Old.cds"));
    // A stopped write has no single item to blame, so only the other two causes must name the
    // item.
    if (cause != "write")
        QVERIFY2(message.contains("\"Bad\""), qPrintable(message));
    QCOMPARE(fileBytes(file), before);
    // The unfinished output goes under a temporary name, and a failed save has to remove it as
    // well as leave the old file alone.
    QVERIFY(!QFile::exists(RecordTable::temporaryFileName(file)));
    QVERIFY(f.window.NEEDSAVE_FLG);
    // The outline open before is still the open table, and nothing half-built is written later.
    QVERIFY(f.window.ClientDataSet1.active());
    QCOMPARE(f.window.ClientDataSet1.fileName(), file);
    // The open table still counts the two records loaded, while the tree holds three items,
    // because the failed save put nothing into the table.
    QCOMPARE(f.window.ClientDataSet1.recordCount(), 2);
    QCOMPARE(readRecords(file).size(), 2);
}

void TestOutlineFiles::iconTypesCarryOver()
{
    Fixture f;
    const QString bmps = f.window.settings().ROOTPATH + f.window.settings().FILE_DELIM + "Bmps" + f.window.settings().FILE_DELIM;
    picture(bmps + "Open.png", "png", Qt::green);
    picture(bmps + "DocText.png", "png", Qt::blue);
    const QString file = f.outline("Icons.cds");
    // The records without a usable type follow ones with a type on purpose. If a type were carried
    // over from the record before, "Empty after two" would come out as 2; the expected value is 1.
    writeOutline(file, {{"Two", 1, {0}, "2"},
                        {"Empty after two", 1, {1}, QVariant()},
                        {"Zero", 1, {2}, "0"},
                        {"One", 1, {3}, "1"},
                        {"Blank after one", 1, {4}, ""}});
    f.window.OpenDataFile(file);
    // The icon shown is the icon stored: a record of type 0 or without a type shows icon 1.
    const QList<int> types = {2, 1, 1, 1, 1};
    const QStringList icons = {"DocText.png", "Open.png", "Open.png", "Open.png", "Open.png"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(f.top(i)->iconType, types[i]);
        const ItemPicture icon = f.window.document().model()->iconOf(*f.top(i));
        QCOMPARE(QFileInfo(icon.sourceFile()).fileName(), icons[i]);
    }
    // Showing the first item, selected after the load, takes its icon type.
    QCOMPARE(f.window.ICON_TYPE, 2);
    QCOMPARE(f.window.ICON_PATH, f.window.settings().ICON_PATH2);

    QVERIFY(f.save(f.outline("Icons2.cds")));
    const QList<QVariantMap> records = readRecords(f.outline("Icons2.cds"));
    // The resolved type is what gets written: the records that came with null, "0" or an empty
    // text are saved as "1".
    for (int i = 0; i < 5; ++i)
        QCOMPARE(records[i]["Type"].toString(), QString::number(types[i]));
}

void TestOutlineFiles::emptyOutline()
{
    Fixture f;
    // Marks the untouched outline as changed, since an undo stack starts out clean. Without this
    // the cleared flag after the save would prove nothing.
    f.window.document().undoStack()->resetClean();
    const QString file = f.outline("Empty.cds");
    QVERIFY(f.save(file));
    QVERIFY(!f.window.NEEDSAVE_FLG);
    QCOMPARE(readRecords(file).size(), 0);
    // A list of zero records says nothing about the fields, so the file is opened as a table to
    // check that an empty outline still carries the full set of field definitions.
    RecordTable table;
    table.setFileName(file);
    table.open();
    QVERIFY(OutlineSchema::fits(table.fieldDefs()));

    // Puts an item in the tree so that the load has something to clear. With an empty tree a load
    // that did nothing would pass as well.
    f.add("Leftover");
    f.window.document().undoStack()->setClean();
    f.window.OpenDataFile(file);
    QCOMPARE(f.tree()->Count(), 0);
    QVERIFY(!f.tree()->Selected());
    QCOMPARE(f.window.windowTitle(), "Vantrel Organizer - " + file + "[*]");
    QCOMPARE(f.window.TREEITEM_COUNT, 0);
    QVERIFY(f.window.ClientDataSet1.active());
    // Closing it writes no empty record.
    f.window.NewBtnClick();
    QCOMPARE(readRecords(file).size(), 0);
}

void TestOutlineFiles::missingFileBecomesNewOutline()
{
    Fixture f;
    const QString file = f.outline("Later.cds");
    f.window.OpenDataFile(file);
    QCOMPARE(f.tree()->Count(), 0);
    // A missing file opened this way gives the new outline its name. At start-up the same
    // situation is treated differently: there the name stays empty and a warning is shown, see
    // missingStartupOutline().
    QCOMPARE(f.window.CURRFILE_NAME, file);
    QCOMPARE(f.window.windowTitle(), "Vantrel Organizer - " + file + "[*]");
    QVERIFY(f.window.ClientDataSet1.active());
    QVERIFY(!QFile::exists(file));
    f.window.NewBtnClick();   // only a save writes an outline file
    QVERIFY(!QFile::exists(file));
}

void TestOutlineFiles::misplacedRecordsGoToTopLevel()
{
    Fixture f;
    const QString file = f.outline("Odd.cds");
    // Only "Under A" finds its parent, since its path {1, 0} leads to A at {1}. The others lack
    // one: nothing sits at {7} or at {2, 0}, the first record has nothing before it, and some have
    // no path or a level outside 1 to 12. These keep their file order at the top level.
    writeOutline(file, {{"First is nested", 3, {0, 0, 0}},
                        {"A", 1, {1}},
                        {"Under A", 2, {1, 0}},
                        {"Lost parent", 2, {7, 0}},
                        {"No path", 2, {}},
                        {"Level zero", 0, {}},
                        {"Level thirteen", 13, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                        {"No level", QVariant(), {}},
                        {"Deep under A", 3, {2, 0, 0}}});
    f.window.OpenDataFile(file);
    QCOMPARE(shape(f.rootItem()),
             QStringLiteral("First is nested,A(Under A),Lost parent,No path,Level zero,Level thirteen,No level,"
                            "Deep under A"));
    // Eight items at the top level and one under A: a misplaced record is moved, not dropped.
    QCOMPARE(f.window.TREEITEM_COUNT, 9);
}

void TestOutlineFiles::corruptFileRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("settingsFile");
    QTest::newRow("not a database") << QByteArray("PK\x03\x04 this is not an outline") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    // The word is a marker and not the file's content. The test sees it, writes a proper outline
    // and cuts that to half its length.
    QTest::newRow("truncated") << QByteArray("truncate") << false;
    QTest::newRow("other record table") << QByteArray() << true;
}

void TestOutlineFiles::corruptFileRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, settingsFile);

    Fixture f;
    const QString good = f.outline("Good.cds");
    writeOutline(good, {{"A", 1, {0}}, {"B", 2, {0, 0}}});
    const QString bad = f.outline("Bad.cds");
    if (settingsFile) {
        RecordTable table;
        // This file is a well-formed record table whose fields belong to program options, so it
        // has to be refused for its fields and not for being unreadable.
        table.setFieldDefs(SettingsSchemas::programOptions());
        table.setFileName(bad);
        table.createDataSet();
        table.close();
    } else if (content == "truncate") {
        writeOutline(bad, {{"A", 1, {0}}, {"B", 2, {0, 0}}});
        QByteArray bytes = fileBytes(bad);
        bytes.truncate(bytes.size() / 2);
        writeBytes(bad, bytes);
    } else {
        writeBytes(bad, content);
    }
    const QByteArray badBytes = fileBytes(bad);
    // The list is filled after the damaged file exists. Otherwise findText() would return -1 and
    // the pick below would select nothing.
    f.window.LoadOutlineTitles();
    f.window.OpenDataFile(good);
    // Makes the tree differ from Good.cds. If the refusal reloaded the good file, the shape would
    // go back from A(B,Unsaved) to A(B) and the comparison would fail.
    f.add("Unsaved", f.top(0));
    f.window.document().undoStack()->setClean();   // so the title change is not refused
    // The pointer is kept to be compared later: the same item object must still be there, not an
    // equal one from a rebuilt tree.
    OutlineItem *first = f.top(0);
    const QString shapeBefore = shape(f.rootItem());

    // Picking the damaged title.
    f.window.CMBTITLE->setCurrentIndex(f.window.CMBTITLE->findText("Bad.cds"));
    QCOMPARE(f.dialogs.warnings().size(), 1);
    QVERIFY2(f.dialogs.warnings().last().contains("Bad.cds"), qPrintable(f.dialogs.warnings().last()));
    QCOMPARE(f.top(0), first);
    QCOMPARE(shape(f.rootItem()), shapeBefore);
    QCOMPARE(f.window.CURRFILE_NAME, good);
    QCOMPARE(f.window.windowTitle(), "Vantrel Organizer - " + good + "[*]");
    QCOMPARE(f.window.ClientDataSet1.fileName(), good);
    // Two records, as the item added above was marked clean but not written to the table.
    QCOMPARE(f.window.ClientDataSet1.recordCount(), 2);
    QCOMPARE(fileBytes(bad), badBytes);

    // Opening it through the Open command.
    f.dialogs.answerFile(bad);
    f.window.OpenBtn->click();
    QCOMPARE(f.dialogs.warnings().size(), 2);
    QVERIFY(f.dialogs.warnings().last().contains("Bad.cds"));
    QCOMPARE(shape(f.rootItem()), shapeBefore);
    QCOMPARE(f.window.CURRFILE_NAME, good);
    QCOMPARE(fileBytes(bad), badBytes);
}

void TestOutlineFiles::selectionAfterSaveShowsOwnRecord()
{
    Fixture f;
    const QString file = f.outline("Shift.cds");
    writeOutline(file, {{"A", 1, {0}}, {"B", 1, {1}}});
    f.window.OpenDataFile(file);
    f.add("C", f.top(0));   // saved as A, C, B: B's record becomes the third
    QVERIFY(f.save(file));

    // B was loaded as record 2 and has become record 3, behind C. Had it kept the old number,
    // selecting B would now show C's record in the panel.
    f.tree()->select(f.top(1));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("B"));
    QCOMPARE(f.window.Label3->text(), QStringLiteral("B"));
    QCOMPARE(f.top(1)->Tag, 3);
    f.tree()->select(f.top(0)->child(0));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("C"));
    QCOMPARE(f.top(0)->child(0)->Tag, 2);
    QVERIFY(f.window.document().hasRecord(f.top(0)->child(0)));
}

void TestOutlineFiles::guardsWhileUnsaved_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("New") << "New";
    QTest::newRow("Open") << "Open";
    QTest::newRow("title change") << "title";
    QTest::newRow("typing a title") << "typing";
    QTest::newRow("close") << "close";
}

void TestOutlineFiles::guardsWhileUnsaved()
{
    QFETCH(QString, command);
    Fixture f;
    const QString first = f.outline("First.cds");
    writeOutline(first, {{"A", 1, {0}}});
    // The second outline has a different item, so a command that went ahead in spite of Cancel
    // would show Z in the tree.
    writeOutline(f.outline("Second.cds"), {{"Z", 1, {0}}});
    f.window.LoadOutlineTitles();
    // Setting the index from code has the same effect as a pick by the user and loads the outline.
    // The guarded title change below relies on this too.
    f.window.CMBTITLE->setCurrentIndex(f.window.CMBTITLE->findText("First.cds"));
    QCOMPARE(f.window.CURRFILE_NAME, first);
    f.add("Unsaved");
    QVERIFY(f.window.NEEDSAVE_FLG);
    // The baseline for counting dialogs later, taken before the command under test runs.
    const int shownBefore = int(f.dialogs.shown.size());

    QString expected = kUnsaved;
    // Queued ahead of the branches because every command below leads to the same question, which
    // is answered while the command runs.
    f.dialogs.answerChoice(QStringLiteral("Cancel"));
    if (command == "New") {
        f.window.NewBtn->click();
    } else if (command == "Open") {
        f.dialogs.answerFile(f.outline("Second.cds"));
        f.window.OpenBtn->click();
    } else if (command == "title") {
        f.window.CMBTITLE->setCurrentIndex(f.window.CMBTITLE->findText("Second.cds"));
        QCOMPARE(f.window.CMBTITLE->currentText(), QStringLiteral("First.cds"));   // cancelled: back to the outline shown
    } else if (command == "typing") {
        // Typing alone chooses nothing and asks nothing; the title entered is guarded like a title picked.
        f.window.CMBTITLE->lineEdit()->selectAll();
        QTest::keyClicks(f.window.CMBTITLE->lineEdit(), "Second");
        QVERIFY(f.dialogs.choices().isEmpty());
        QCOMPARE(f.window.CURRFILE_NAME, first);
        QTest::keyClick(f.window.CMBTITLE->lineEdit(), Qt::Key_Return);
    } else {
        f.window.move(140, 120);
        bool canClose = true;
        // Starts out true and is passed by reference, so a false afterwards must have been set by
        // the handler.
        f.window.FormCloseQuery(canClose);
        QVERIFY(!canClose);
        expected = QStringLiteral("You must Click Save button to keep additions to the current Outline.");
        // The window position is stored all the same.
        const QList<QVariantMap> options = readRecords(f.window.settings().ROOTPATH + f.window.settings().FILE_DELIM + "Options.cds");
        QCOMPARE(options.size(), 1);
        QCOMPARE(options[0]["Left"].toInt(), 140);
        QCOMPARE(options[0]["Top"].toInt(), 120);
    }
    // Save, Discard or Cancel, asked once: a title typed asks only when it is entered.
    const QList<ScriptedDialogs::Shown> questions = f.dialogs.choices();
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.last().text, expected);
    QCOMPARE(questions.last().buttons,
             (QStringList{QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")}));
    // No file dialog, but for Open, whose dialog comes first: the question is about a file chosen.
    QCOMPARE(f.dialogs.shown.size(), shownBefore + questions.size() + (command == "Open" ? 1 : 0));
    QCOMPARE(shape(f.rootItem()), QStringLiteral("A,Unsaved"));
    QCOMPARE(f.window.CURRFILE_NAME, first);
    QVERIFY(f.window.NEEDSAVE_FLG);

    // Refresh discards the additions and reloads the current outline.
    f.dialogs.answerChoice(QStringLiteral("Discard"));
    // The same question is asked for Refresh, but Discard lets it go on: the file is read again,
    // and Unsaved disappears because it was never written.
    f.window.RefreshBtn->click();
    QCOMPARE(shape(f.rootItem()), QStringLiteral("A"));
    QVERIFY(!f.window.NEEDSAVE_FLG);
}

void TestOutlineFiles::titleListFilter()
{
    Fixture f;
    // The content does not matter here, since filling the list goes by the file names. The names
    // cover both cases of the extension, a foreign one, none at all and that of a temporary file.
    for (const char *file : {"a.cds", "b.CDS", "c.txt", "README", "d.cds.saving"})
        writeBytes(f.outline(file), "x");
    f.window.CMBTITLE->setEditText("typed");
    f.window.LoadOutlineTitles();
    QCOMPARE(f.window.CMBTITLE->count(), 2);
    QCOMPARE(f.window.CMBTITLE->itemText(0), QStringLiteral("a.cds"));
    QCOMPARE(f.window.CMBTITLE->itemText(1), QStringLiteral("b.CDS"));
    // Filling the list neither selects a title nor changes the text, so nothing is loaded.
    QCOMPARE(f.window.CMBTITLE->currentIndex(), -1);
    QCOMPARE(f.window.CMBTITLE->currentText(), QStringLiteral("typed"));
    QVERIFY(f.window.CURRFILE_NAME.isEmpty());
    QVERIFY(!f.window.ClientDataSet1.active());
    QVERIFY(f.dialogs.shown.isEmpty());

    // A selected title stays selected when the list is filled again.
    writeOutline(f.outline("b.CDS"), {{"B", 1, {0}}});
    // Index 1 is b.CDS, which has just been rewritten as a real outline because selecting a title
    // loads its file.
    f.window.CMBTITLE->setCurrentIndex(1);
    QCOMPARE(f.window.CURRFILE_NAME, f.outline("b.CDS"));
    // This name sorts before the others and moves b.CDS from index 1 to index 2, which shows that
    // the selection follows the title and not the position.
    writeBytes(f.outline("0.cds"), "x");
    f.window.LoadOutlineTitles();
    QCOMPARE(f.window.CMBTITLE->count(), 3);
    QCOMPARE(f.window.CMBTITLE->currentText(), QStringLiteral("b.CDS"));
    QCOMPARE(f.window.CMBTITLE->currentIndex(), 2);

    // An empty Files folder leaves the list as it was.
    for (const QString &file : QDir(f.outline("")).entryList(QDir::Files))
        QFile::remove(f.outline(file));
    f.window.LoadOutlineTitles();
    QCOMPARE(f.window.CMBTITLE->count(), 3);
}

void TestOutlineFiles::titleExtensions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("listed");
    QTest::newRow("lower") << "a.cds" << "cds" << true;
    QTest::newRow("upper") << "b.CDS" << "cds" << true;
    // The blank at the end of the name is trimmed from the extension, so the file is listed all
    // the same.
    QTest::newRow("blank after") << "c.cds " << "cds" << true;
    QTest::newRow("text") << "c.txt" << "txt" << false;
    QTest::newRow("no dot") << "README" << "" << false;
    // Only the part after the last dot counts. This keeps a half-written file out of the list
    // although its name contains the outline extension.
    QTest::newRow("temporary") << "d.cds.saving" << "saving" << false;
    QTest::newRow("longer") << "e.cdsx" << "cdsx" << false;
}

void TestOutlineFiles::titleExtensions()
{
    QFETCH(QString, file);
    QFETCH(QString, extension);
    QFETCH(bool, listed);
    // Three steps are checked separately: cutting the extension, which also turns "CDS" into
    // "cds", accepting it, and listing the file. A failure then shows which step is at fault.
    QCOMPARE(OutlineTitles::extensionOf(file), extension);
    QCOMPARE(TOutline1::IsOutlineFileExt(extension), listed);
    QCOMPARE(OutlineTitles::titles({file}).size(), listed ? 1 : 0);
}

void TestOutlineFiles::titlePickLoadsWithOutlineOptions()
{
    Fixture f;
    const QString withOptions = f.outline("Styled.cds");
    writeOutline(withOptions, {{"S", 1, {0}}});
    writeOutline(f.outline("Plain.cds"), {{"P", 1, {0}}});
    // The order matters. The program options are stored while the height is still 70; the 44 set
    // next goes to the outline's own options alone. Swapped, both would hold 44 and the test could
    // not tell them apart.
    f.window.settings().UpDateOptionsFile();   // item height 70 in the program options
    f.window.settings().TREEITEM_HEIGHT = 44;
    f.window.settings().UpDateDataFileOptn(withOptions);
    f.window.LoadOutlineTitles();

    f.window.CMBTITLE->setCurrentIndex(f.window.CMBTITLE->findText("Styled.cds"));
    QCOMPARE(f.window.CURRFILE_NAME, withOptions);
    QCOMPARE(f.window.settings().TREEITEM_HEIGHT, 44);
    QCOMPARE(f.top(0)->height, 44);
    f.window.CMBTITLE->setCurrentIndex(f.window.CMBTITLE->findText("Plain.cds"));
    QCOMPARE(f.window.settings().TREEITEM_HEIGHT, 70);   // the program options again
    QCOMPARE(name(f.top(0)), QStringLiteral("P"));

    // A title whose file has vanished loads nothing.
    QFile::remove(withOptions);
    // The list has not been filled again, so it still offers the title of the removed file and the
    // pick is possible.
    f.window.CMBTITLE->setCurrentIndex(f.window.CMBTITLE->findText("Styled.cds"));
    QCOMPARE(name(f.top(0)), QStringLiteral("P"));
    QVERIFY(f.dialogs.warnings().isEmpty());
}

void TestOutlineFiles::newForgetsTheFile()
{
    Fixture f;
    const QString file = f.outline("Picked.cds");
    writeOutline(file, {{"A", 1, {0}}});
    f.window.LoadOutlineTitles();
    f.window.CMBTITLE->setCurrentIndex(0);
    QCOMPARE(f.tree()->Count(), 1);

    f.window.NewBtn->click();
    QCOMPARE(f.tree()->Count(), 0);
    QVERIFY(!f.window.ClientDataSet1.active());
    QVERIFY(f.window.CMBTITLE->currentText().isEmpty());
    QVERIFY(f.window.CURRFILE_NAME.isEmpty());
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Vantrel Organizer[*]"));
    QCOMPARE(f.window.WKLEVEL, 0);
    QCOMPARE(f.window.TREEITEM_COUNT, 0);
    QVERIFY(f.window.Image1->pixmap().isNull());
    QCOMPARE(f.window.Image1->text(), QStringLiteral("No photo"));

    // Save proposes no name, so Return cannot replace the previous outline.
    f.add("New one");
    // Cancelling is enough for this check: the dialog is still recorded with its request, and the
    // earlier file must keep its one record.
    f.dialogs.cancelFile();
    f.window.TSaveBtn->click();
    QVERIFY(f.dialogs.shown.last().request.fileName.isEmpty());
    QCOMPARE(readRecords(file).size(), 1);
}

void TestOutlineFiles::saveNewOutlineUnderNewName()
{
    Fixture f;
    const QString before = f.outline("Before.cds");
    writeOutline(before, {{"A", 1, {0}}});
    f.window.OpenDataFile(before);
    // New comes between opening and saving, so the save must neither write to Before.cds nor
    // propose its name.
    f.window.NewBtn->click();
    f.add("Idea");
    QVERIFY(f.save(f.outline("Ideas")));   // the extension is added
    QVERIFY(QFile::exists(f.outline("Ideas.cds")));
    QVERIFY(f.window.CMBTITLE->findText("Ideas.cds") >= 0);
    QVERIFY(f.dialogs.shown.last().request.fileName.isEmpty());
    QCOMPARE(f.window.CURRFILE_NAME, f.outline("Ideas.cds"));
    QCOMPARE(f.window.windowTitle(), "Vantrel Organizer - " + f.outline("Ideas.cds") + "[*]");
    QCOMPARE(readRecords(before).size(), 1);

    // A cancelled dialog changes nothing.
    f.add("More");
    f.dialogs.cancelFile();
    f.window.TSaveBtn->click();
    QVERIFY(f.window.NEEDSAVE_FLG);
    QCOMPARE(readRecords(f.outline("Ideas.cds")).size(), 1);
}

// The state a single read at start leaves, compared with the state of reading it twice (the load
// at start followed by picking its title, as the program once did).
void TestOutlineFiles::startupReadsTheOutlineOnce()
{
    // Several windows are started in turn on one folder, which Fixture does not suit because its
    // window has already been shown when a test begins.
    TempRoot root;
    ScriptedDialogs dialogs;
    const QString path = root.file("Files/Start.cds");
    QDir(root.path()).mkpath(QStringLiteral("Files"));
    writeOutline(path, {{"A", 1, {0}}, {"B", 2, {0, 0}}, {"C", 1, {1}}});
    {
        // This window is not shown; it only stores the options. The program options get the
        // start-up outline first, and the height of 44 then goes into the outline's own options.
        TOutline1 setup;
        setup.settings().START_OUTLINE = QStringLiteral("Start.cds");
        setup.settings().UpDateOptionsFile();
        setup.settings().TREEITEM_HEIGHT = 44;
        setup.settings().UpDateDataFileOptn(setup.settings().ROOTPATH + setup.settings().FILE_DELIM + "Files" + setup.settings().FILE_DELIM + "Start.cds");
    }
    // The state a start leaves, read off the window.
    const auto stateOf = [](TOutline1 &w) {
        // Turned into strings so that two starts can be compared in one step. Checks below use
        // positions in this list: 0 the shape, 1 the first item's height, 5 the title, 7 the
        // selected item, 12 the unsaved flag. The outline must have an item and a selection, as
        // both are read without a check.
        return QStringList{shape(w.TreeView1->outline()->root()),
                           QString::number(w.TreeView1->outline()->topItem(0)->height),
                           QString::number(w.settings().TREEITEM_HEIGHT), w.CURRFILE_NAME, w.windowTitle(),
                           w.CMBTITLE->currentText(), QString::number(w.CMBTITLE->currentIndex()),
                           name(w.TreeView1->Selected()), w.Edit1->text(), QString::number(w.WKRECNO),
                           QString::number(w.ClientDataSet1.recordCount()), QString::number(w.ClientDataSet1.active()),
                           QString::number(w.NEEDSAVE_FLG), QString::number(w.TREEITEM_COUNT)};
    };
    QStringList state;
    {
        TOutline1 once;
        // Connected before FormShow(), so every load during the start is counted. Start-up also
        // selects the title in the box, and that must not cause a second load.
        QSignalSpy loads(&once.document(), &OutlineDocument::loaded);
        once.FormShow();
        QCOMPARE(loads.count(), 1);
        state = stateOf(once);
    }
    QCOMPARE(state[0], QStringLiteral("A(B),C"));
    QCOMPARE(state[1], QStringLiteral("44"));   // the outline's own options
    QCOMPARE(state[5], QStringLiteral("Start.cds"));
    QCOMPARE(state[7], QStringLiteral("A"));
    QCOMPARE(state[12], QStringLiteral("0"));

    // A start that reads it twice, the second time by picking its title as a user would, ends
    // in the same state.
    TOutline1 twice;
    twice.FormShow();
    const int title = twice.CMBTITLE->currentIndex();
    QSignalSpy loadsAgain(&twice.document(), &OutlineDocument::loaded);
    // A combo box reports no change when the current index is set again, so it is cleared first.
    // Without this step the title would not be loaded a second time.
    twice.CMBTITLE->setCurrentIndex(-1);
    twice.CMBTITLE->setCurrentIndex(title);
    QVERIFY(loadsAgain.count() >= 1);
    QCOMPARE(stateOf(twice), state);
}

void TestOutlineFiles::startupOutlineAndClosing()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    const QString path = root.file("Files/Start.cds");
    QPoint position(130, 90);
    QSize size(900, 640);
    {
        TOutline1 window;
        window.settings().START_OUTLINE = QStringLiteral("Start.cds");
        window.settings().TREEITEM_HEIGHT = 70;
        window.settings().UpDateOptionsFile();
        // The program options already hold 70. The 50 goes into the outline's own options, and the
        // item height checked after the start tells which of the two was applied.
        window.settings().TREEITEM_HEIGHT = 50;
        window.settings().UpDateDataFileOptn(window.settings().ROOTPATH + window.settings().FILE_DELIM + "Files" + window.settings().FILE_DELIM + "Start.cds");
        writeOutline(path, {{"Start item", 1, {0}}});

        // Shown for real, unlike in Fixture, because the test needs a window that has a position
        // and can be seen to close.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.CMBTITLE->currentText(), QStringLiteral("Start.cds"));
        QCOMPARE(window.TreeView1->outline()->topItem(0)->height, 50);   // loaded again with its options
        QCOMPARE(window.windowTitle(), "Vantrel Organizer - " + window.CURRFILE_NAME + "[*]");
        window.move(position);
        window.resize(size);

        // Quit with unsaved additions is refused; after Refresh it closes the window.
        window.Edit1->setText("Unsaved");
        window.TAddItmBtnClick();
        dialogs.answerChoice(QStringLiteral("Cancel"));
        window.TQuitBtn->click();
        QVERIFY(window.isVisible());
        QCOMPARE(dialogs.choices().size(), 1);
        QCOMPARE(dialogs.choices().at(0).text,
                 QStringLiteral("You must Click Save button to keep additions to the current Outline."));
        dialogs.answerChoice(QStringLiteral("Discard"));
        // Refresh uses up the Discard answer and leaves the outline unchanged, so the next Quit
        // goes through without a question.
        window.RefreshBtnClick();
        window.TQuitBtn->click();
        QVERIFY(!window.isVisible());
    }
    // One question from the refused Quit and one from Refresh; a third would mean that the second
    // Quit had asked too.
    QCOMPARE(dialogs.choices().size(), 2);
    const QList<QVariantMap> options = readRecords(root.file("Options.cds"));
    QCOMPARE(options.size(), 1);
    QCOMPARE(options[0]["Width"].toInt(), size.width());
    // A new window on the same folder has nothing but the stored options to go by, so equal
    // position and size prove that they were saved and applied.
    TOutline1 again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.pos(), position);
    QCOMPARE(again.size(), size);
    again.hide();
}

void TestOutlineFiles::missingStartupOutline()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    const QString path = root.file("Files/Gone.cds");
    {
        TOutline1 window;
        window.settings().START_OUTLINE = QStringLiteral("Gone.cds");
        window.settings().UpDateOptionsFile();
        // Gives the title list an entry. The index of -1 below then means that no other outline
        // was chosen instead, and not merely that the list was empty.
        writeOutline(root.file("Files/Other.cds"), {{"Other item", 1, {0}}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Put together from the settings, with their delimiter, so that it matches the path in the
        // warning character by character.
        const QString shownPath = window.settings().ROOTPATH + window.settings().FILE_DELIM + "Files" + window.settings().FILE_DELIM + "Gone.cds";
        QCOMPARE(dialogs.warnings(), QStringList{"The start-up outline " + shownPath + " was not found."});
        QVERIFY(window.CURRFILE_NAME.isEmpty());
        QVERIFY(!window.ClientDataSet1.active());
        QCOMPARE(window.TreeView1->Count(), 0);
        QCOMPARE(window.windowTitle(), QStringLiteral("Vantrel Organizer[*]"));
        QCOMPARE(window.CMBTITLE->currentIndex(), -1);
        QCOMPARE(window.settings().START_OUTLINE, QStringLiteral("Gone.cds"));
        window.TQuitBtn->click();   // closing stores the options
    }
    // Nothing was created under the missing name, and the options still name it.
    QVERIFY(!QFileInfo::exists(path));
    // value() returns an empty result when there is no record, so a missing options record fails
    // the comparison instead of the index access.
    QCOMPARE(readRecords(root.file("Options.cds")).value(0).value("StrtOutLine").toString(), QStringLiteral("Gone.cds"));

    // The file restored, the next start opens it again.
    writeOutline(path, {{"Back again", 1, {0}}});
    TOutline1 again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    // The dialogs are shared by both windows, so the count includes the first start. Still 1 means
    // the second start gave no warning.
    QCOMPARE(dialogs.warnings().size(), 1);
    QCOMPARE(name(again.TreeView1->outline()->topItem(0)), QStringLiteral("Back again"));
    again.hide();
}

// Loading an outline (again, through the title box, as at every start) while the panel shows
// another item's comments gives an item without comments no comments box.
void TestOutlineFiles::loadTakesNoCommentsFromPanel()
{
    Fixture f;
    const QString file = f.outline("Notes.cds");
    writeOutline(file, {{"Plain", 1, {0}, "1", QString("")}, {"Noted", 1, {1}, "1", QStringLiteral("A note")}});

    // The first round loads the outline fresh, the second loads it over itself. The panel text is
    // set anew each time, because a load shows the first item and replaces what was there.
    for (int round = 0; round < 2; ++round) {
        f.window.Memo1->setPlainText(QStringLiteral("Comments of the item shown before"));
        f.window.OpenDataFile(file);
        QVERIFY(f.top(0)->comments.isEmpty());
        QCOMPARE(f.top(1)->comments, QStringLiteral("A note"));
    }
}

void TestOutlineFiles::damagedStartupOutline()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    window.settings().START_OUTLINE = QStringLiteral("Broken.cds");
    window.settings().UpDateOptionsFile();
    // The extension is right but the content is not an outline, so the title is listed and the
    // failure comes when the file is read.
    writeBytes(root.file("Files/Broken.cds"), "broken");
    window.FormShow();
    QCOMPARE(dialogs.warnings().size(), 1);
    QVERIFY(dialogs.warnings().first().contains("Broken.cds"));
    // The damaged file stays in the list as a title, but it is not selected and its name is not
    // taken over, so a later save does not aim at it.
    QCOMPARE(window.CMBTITLE->count(), 1);
    QCOMPARE(window.CMBTITLE->currentIndex(), -1);
    QVERIFY(window.CURRFILE_NAME.isEmpty());
    QCOMPARE(window.windowTitle(), QStringLiteral("Vantrel Organizer[*]"));
    QCOMPARE(fileBytes(root.file("Files/Broken.cds")), QByteArray("broken"));
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the generated meta-object code, which is required because the class with Q_OBJECT is declared in
// a source file and not in a header.
QTEST_MAIN(TestOutlineFiles)
#include "tst_outlinefiles.moc"
