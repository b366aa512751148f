/*
 * Tests the import path from the helpers up to the window: reading addresses from shortcut files,
 * choosing start folders, the filter table, and turning selected, dropped or named files into
 * outline items. The helper tests call the static functions directly, while the window tests work
 * on an ImportFixture with a real folder tree in a temporary root. Their usual order is
 * makeFolderTree, addParentAndSelectIt, showFolder, select, then a click or a handler call, and
 * last a comparison of the outline with treeUnder or itemsUnder. That order matters: showFolder
 * waits for the six entries the tree provides, and select needs them listed already. The folder
 * list fills in the background, so its contents are checked with QTRY macros.
 */
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "help/THelpWin1.h"
#include "import/DirectoryView.h"
#include "import/FilterTable.h"
#include "import/ImportPaths.h"
#include "import/ShortcutReader.h"
#include "import/TImport1.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/LinkOpener.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StyleFile.h"
#include "platform/TextContrast.h"
#include "settings/TSetOptions1.h"
#include "storage/OutlineSchema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMimeData>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window's paths are compared as native strings, so expected paths are joined with this
// separator and not with a fixed slash.
const QString delim = QDir::separator();

// QVERIFY2 returns from this helper alone. If the file cannot be opened, the test is marked as
// failed, but its caller goes on. The QFile destructor closes the file, so the bytes can be read
// once the helper returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// QTemporaryDir and QDir return paths with forward slashes. Paths that are compared with the
// window's or handed to the import code go through here first.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The texts of the entries the view lists at its top level, sorted.
QStringList listed(const DirectoryView *view)
{
    QStringList texts;
    const QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        texts << view->entryText(model->index(row, 0, view->rootIndex()));
    // Sorting makes the comparison independent of the order in the view. It goes by character
    // code, so upper case comes first: README, Sub, a.JPG.
    texts.sort();
    return texts;
}

// One outline item as the tests compare it: link, name, description.
struct Imported
{
    QString key;
    QString name;
    QString description;
    bool operator==(const Imported &other) const = default;
};

// Qt Test finds this overload by the argument's type and uses it to print both values when a
// QCOMPARE of items fails. The caller frees the returned text.
char *toString(const Imported &item)
{
    // The three-argument form of arg fills all places in one pass, so a "%1" inside a file name is
    // not taken for a place to fill.
    return QTest::toString(QStringLiteral("{%1 | %2 | %3}").arg(item.key, item.name, item.description));
}

// Takes the direct children only, in outline order. Files under an imported folder need a second
// call on the folder's own item.
QList<Imported> itemsUnder(const OutlineItem *parent)
{
    QList<Imported> items;
    for (int i = 0; i < parent->count(); ++i) {
        const OutlineItem *item = parent->child(i);
        items.append({item->link(), item->name(),
                      item->description()});
    }
    return items;
}

// A root folder, the main window with one item "Parent" selected, and the import window
// showing a folder tree:
//   Import/  Links/ (one.txt, two.url with an address, three.URL without)
//            More/ (m1.txt)
//            pic.png, notes.txt, site.url (address with "="), empty.url (nothing after "=")
class ImportFixture
{
public:
    // Members are built in the order declared and destroyed in reverse. The root folder and the
    // scripted dialogs therefore exist before the main window is constructed and are still there
    // while it is torn down, and folder can be derived from root.
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    // A reference into w, which hands it out; the fixture does not own the import window
    // separately.
    TImport1 &imp = w.importWindow();
    QString folder = native(root.file(QStringLiteral("Import")));
    QString links = folder + delim + QStringLiteral("Links");
    QString more = folder + delim + QStringLiteral("More");

    // Leaves six entries directly in Import: two folders and four files. showFolder and several
    // tests count on exactly that number, so another visible entry here means changing them too.
    void makeFolderTree()
    {
        // mkpath also creates the Import folder above Links, which the files written straight into
        // it below need.
        QVERIFY(QDir().mkpath(links));
        writeFile(links + delim + QStringLiteral("one.txt"), "one");
        writeFile(links + delim + QStringLiteral("two.url"), "[InternetShortcut]\r\nURL=http://two.example/\r\n");
        writeFile(links + delim + QStringLiteral("three.URL"), "[InternetShortcut]\r\n");
        QVERIFY(QDir().mkpath(more));
        writeFile(more + delim + QStringLiteral("m1.txt"), "m1");
        writeFile(path(QStringLiteral("pic.png")), "not really a picture");
        writeFile(path(QStringLiteral("notes.txt")), "notes");
        writeFile(path(QStringLiteral("site.url")), "[InternetShortcut]\nURL=http://example.com/?a=b\n");
        writeFile(path(QStringLiteral("empty.url")), "[InternetShortcut]\nURL=\n");
    }

    QString path(const QString &name) const { return folder + delim + name; }

    // Adds the item through the main window's own field and button handler, as a user would, and
    // selects it so that imports go under it. The outline keeps ownership of the returned item.
    const OutlineItem *addParentAndSelectIt()
    {
        w.Edit1->setText(QStringLiteral("Parent"));
        w.TAddItmBtnClick();
        const OutlineItem *parent = w.TreeView1->outline()->topItem(0);
        w.TreeView1->select(parent);
        // Makes the state with "Parent" in it the clean one, so adding that item does not count on
        // the undo stack as a change of the test's own.
        w.document().undoStack()->setClean();
        return parent;
    }

    // Calls the show handler directly, so the window need not be visible. Needs makeFolderTree
    // first: with any other number of listed entries the wait runs out and the test fails. Hidden
    // entries do not count while the box for them is off.
    void showFolder()
    {
        imp.HLDFLDRPATH = folder;
        imp.FormShow();
        QTRY_COMPARE(listed(imp.DirectryView1).size(), 6);
    }

    // Selects the entries one after another, as ctrl-clicks do; the last one is focused.
    void select(const QStringList &names)
    {
        // Calls add up, because the Select flag leaves earlier entries selected and only moves the
        // current index. An empty list selects nothing. Every name must already be listed, or
        // entryOf finds no valid entry.
        DirectoryView *view = imp.DirectryView1;
        for (const QString &name : names) {
            const QModelIndex entry = view->entryOf(path(name));
            QVERIFY2(entry.isValid(), qPrintable(name));
            view->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // The items a folder's files become, in name order.
    QList<Imported> filesOf(const QString &folderPath) const
    {
        // The expected items are read from the disk, not written out, so files a test adds to the
        // folder are included, hidden ones too. Sorting ignores case, which gives one.txt,
        // three.URL, two.url for Links.
        QList<Imported> items;
        const QStringList names = QDir(folderPath).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names) {
            // Of the files in Links, two.url alone has an address, which becomes its link.
            // three.URL has no address line and so keeps its file path, like an ordinary file.
            const QString key = name == QLatin1String("two.url") ? QStringLiteral("http://two.example/")
                                                                  : folderPath + delim + name;
            // A shortcut inside a folder gets the same description as any other file. One that is
            // selected itself gets its path instead, as addItemsLinksAndDescriptions expects for
            // site.url.
            items.append({key, name, name + QStringLiteral(" Description")});
        }
        return items;
    }
    QList<Imported> linksFiles() const { return filesOf(links); }
};

// The items under parent, one line each, sub-items indented by two blanks per level.
QStringList treeUnder(const OutlineItem *parent, const QString &indent = QString())
{
    QStringList lines;
    for (int i = 0; i < parent->count(); ++i) {
        const OutlineItem *item = parent->child(i);
        lines << indent + item->name();
        // Goes down before moving to the next sibling, so an item's sub-items directly follow its
        // own line.
        lines += treeUnder(item, indent + QStringLiteral("  "));
    }
    return lines;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not a
// test itself: it supplies the rows for the slot named before the suffix, which then runs once per
// row.
class TestImport : public QObject
{
    Q_OBJECT

private slots:
    void entriesThatDoNotFitAreShown();
    void shortcutReader_data();
    void shortcutReader();
    void shortcutReaderSkipsOverlongLines();
    void shortcutReaderCannotRead();
    void extension_data();
    void extension();

    void windowsStartPath_data();
    void windowsStartPath();
    void windowsRoots();
    void otherSystemRoots();
    void windowStartsInHomeOutsideProfiles();

    void filterTable();
    void filterList();
    void viewFiltersWithoutRegardToCase();
    void missingFolderLoadsEmpty();

    void toolBarPlaces_data();
    void toolBarPlaces();
    void toolBarClicksAtLayoutPlaces();
    void selectingShowsFullPath();
    void doubleClickOpensFocusedEntry();
    void closingRemembersFolder_data();
    void closingRemembersFolder();
    void helpSetsFlagUntilClosed();
    void folderLeavesOutWhatTheListDoesNotShow();
    void fileListReadableInEveryStyle_data();
    void fileListReadableInEveryStyle();

    void addItems_data();
    void addItems();
    void addItemsLinksAndDescriptions();
    void addItemsEmptiesPanelAndUsesOwnRecordNumbers();
    void addItemsTakesNothingFromSelectedRecord();
    void addItemsWithFolderGone();
    void folderAtTheDeepestLevel();
    void hiddenFilesOnRequest();

    void browseAnyFolder();
    void placesOfferHomeAndDisks();
    void droppedFilesAddedAsImport_data();
    void droppedFilesAddedAsImport();
};

// ---- Reading shortcut files ----

void TestImport::shortcutReader_data()
{
    // An empty address is the expected result for every row in which no address can be found;
    // there is no separate error value.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("address");

    QTest::newRow("section header then URL")
        << "a.url" << QByteArray("[InternetShortcut]\r\nURL=http://example.com/\r\n") << "http://example.com/";
    // The first matching line wins, whatever its section. BASEURL stands above URL here, so the
    // base address is expected and the page address is not reached.
    QTest::newRow("BASEURL above URL")
        << "a.url" << QByteArray("[DEFAULT]\nBASEURL=http://base.example/\n[InternetShortcut]\nURL=http://page/\n")
        << "http://base.example/";
    // The key has to be the very start of the line; two blanks before it are enough for the line
    // not to count.
    QTest::newRow("leading blanks") << "a.url" << QByteArray("[InternetShortcut]\n  URL=http://x/\n") << "";
    // The key is matched with regard to case, unlike the file extension, which the "a.Url" row
    // accepts in mixed case.
    QTest::newRow("lower-case url") << "a.url" << QByteArray("[InternetShortcut]\nurl=http://x/\n") << "";
    QTest::newRow("nothing after =") << "a.url" << QByteArray("[InternetShortcut]\nURL=\n") << "";
    // The line is split at its first "=", so the later ones in the query stay part of the address.
    QTest::newRow("value with = inside")
        << "a.url" << QByteArray("URL=http://x.example/q?a=b&c=d\n") << "http://x.example/q?a=b&c=d";
    QTest::newRow("not a .URL file") << "a.txt" << QByteArray("URL=http://x/\n") << "";
    QTest::newRow("extension in any case") << "a.Url" << QByteArray("URL=http://x/\n") << "http://x/";
    QTest::newRow("blanks trimmed") << "a.url" << QByteArray("URL=http://x/ \t\r\n") << "http://x/";
    QTest::newRow("no address line") << "a.url" << QByteArray("[InternetShortcut]\nIconIndex=0\n") << "";
    QTest::newRow("last line without line end") << "a.url" << QByteArray("\nURL=http://end/") << "http://end/";
    // A line that starts like an address line but has no "=" is returned whole. It also ends the
    // search, so the proper URL line below it is not used.
    QTest::newRow("address line without =") << "a.url" << QByteArray("URLONLY\nURL=http://x/\n") << "URLONLY";
    // The three mark bytes stand before the key on the first line. Unless they are skipped, that
    // line would not start with URL and the address would be lost.
    QTest::newRow("byte order mark") << "a.url" << QByteArray("\xEF\xBB\xBFURL=http://bom/\n") << "http://bom/";
    QTest::newRow("empty file") << "a.url" << QByteArray() << "";
}

void TestImport::shortcutReader()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, address);
    // Each row gets a folder of its own, removed at the end of the run, so no row can read a file
    // left by another.
    QTemporaryDir dir;
    const QString path = native(dir.filePath(fileName));
    writeFile(path, content);
    QCOMPARE(ShortcutReader::ReadShortcutUrl(path), address);
}

void TestImport::shortcutReaderSkipsOverlongLines()
{
    QTemporaryDir dir;
    const QString path = native(dir.filePath(QStringLiteral("long.url")));
    // One byte above the limit. The first line written starts with "URL=" and would give a false
    // address if it were cut to length. The second has its "URL=" after the overlong run and would
    // give the bogus address if reading resumed in mid-line. The BASEURL line after both is the
    // expected answer.
    const QByteArray overlong(ShortcutReader::kMaxLineLength + 1, 'x');

    // A line too long to read is dropped whole: no piece of it counts as a line of its own.
    writeFile(path, "URL=" + overlong + "\n" + overlong + "URL=http://bogus/\nBASEURL=http://real/\n");
    QCOMPARE(ShortcutReader::ReadShortcutUrl(path), QStringLiteral("http://real/"));

    // Megabytes without a line end hold no address.
    writeFile(path, QByteArray(3 * 1024 * 1024, 'U'));
    QCOMPARE(ShortcutReader::ReadShortcutUrl(path), QString());
}

void TestImport::shortcutReaderCannotRead()
{
    QTemporaryDir dir;
    QCOMPARE(ShortcutReader::ReadShortcutUrl(native(dir.filePath(QStringLiteral("missing.url")))), QString());
    // Nothing but a regular file is opened: a pipe would wait for a writer, a device never ends.
    for (const char *kind : {"folder", "fifo", "socket", "device"}) {
        // The name ends in .url for each kind, so it is the kind of file and not the extension
        // that leads to the empty result.
        const QString path = dir.filePath(QString::fromLatin1(kind) + QStringLiteral(".url"));
        makeSpecialFile(QString::fromLatin1(kind), path);
        QCOMPARE(ShortcutReader::ReadShortcutUrl(native(path)), QString());
    }
}

void TestImport::extension_data()
{
    // The expected extension includes its dot and is in upper case, so callers can compare it
    // without regard to how the file name is written.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::newRow("shortcut") << "/a/paper.url" << ".URL";
    QTest::newRow("last dot") << "/a/b.tar.gz" << ".GZ";
    QTest::newRow("none") << "/a/README" << "";
    // Only the part after the last separator is looked at; the dot in "a.b" belongs to the folder.
    QTest::newRow("dot in a folder name") << "/a.b/README" << "";
    // A separator at the end marks a folder entry. Nothing follows it, so a folder named like a
    // shortcut has no extension and is not read as one.
    QTest::newRow("folder entry") << "/a/Links.url/" << "";
    QTest::newRow("hidden file") << "/a/.url" << ".URL";
}

void TestImport::extension()
{
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QCOMPARE(ShortcutReader::extensionOf(native(path)), extension);
}

// ---- Start path and the two roots ----

void TestImport::windowsStartPath_data()
{
    QTest::addColumn<QString>("rootPath");
    QTest::addColumn<QString>("startPath");
    // What follows the user's folder is dropped and Favorites is put in its place, however deep
    // the root folder lies below it.
    QTest::newRow("profile sub-folder") << "C:\\Users\\user1\\Outlines" << "C:\\Users\\user1\\Favorites";
    QTest::newRow("keeps the drive") << "D:\\Users\\user1\\Outlines" << "D:\\Users\\user1\\Favorites";
    QTest::newRow("deeper") << "C:\\Users\\bob\\Documents\\Notes" << "C:\\Users\\bob\\Favorites";
    // The Users folder need not stand directly under the drive; the part before it is kept as it
    // is.
    QTest::newRow("Users further in") << "E:\\Backup\\Users\\carol\\a" << "E:\\Backup\\Users\\carol\\Favorites";
    QTest::newRow("profile folder itself") << "C:\\Users\\user1" << "user1";
    // Without a Users folder in the path there is no profile to start from, and the result is
    // empty. The next row shows that the name is matched with regard to case.
    QTest::newRow("outside Users") << "D:\\Data\\Notes" << "";
    QTest::newRow("case-sensitive") << "c:\\users\\bob\\x" << "";
}

void TestImport::windowsStartPath()
{
    QFETCH(QString, rootPath);
    QFETCH(QString, startPath);
    // With a backslash as delimiter the user comes from the root path itself, so the user name
    // passed here must not appear in the result. Passing the delimiter lets the Windows rules be
    // tested on any system.
    QCOMPARE(ImportPaths::startPath(rootPath, QStringLiteral("ignored"), QStringLiteral("\\")), startPath);
}

void TestImport::windowsRoots()
{
    const QString win = QStringLiteral("\\");
    // The up arrow is always on drive C:, even for a root folder on D:.
    QCOMPARE(ImportPaths::startPath(QStringLiteral("D:\\Users\\user1\\Outlines"), QStringLiteral("user1"), win),
             QStringLiteral("D:\\Users\\user1\\Favorites"));
    QCOMPARE(ImportPaths::favoritesRoot(QStringLiteral("C:"), QStringLiteral("user1"), win),
             QStringLiteral("C:\\Users\\user1\\Favorites"));
    // This root ends with the delimiter, unlike the Favorites root above.
    QCOMPARE(ImportPaths::allUsersRoot(QStringLiteral("C:"), win), QStringLiteral("C:\\Users\\"));
}

void TestImport::otherSystemRoots()
{
    const QString slash = QStringLiteral("/");
    // Stands in for the folder of all profiles, so the test needs no real accounts: zed has a
    // Favorites folder and amy has none, which covers both outcomes.
    QTemporaryDir profiles;
    QVERIFY(QDir(profiles.path()).mkpath(QStringLiteral("zed/Favorites")));
    QVERIFY(QDir(profiles.path()).mkpath(QStringLiteral("amy")));
    const QString under = profiles.path() + slash;
    const QString home = native(QDir::homePath());

    QCOMPARE(ImportPaths::startPath(QStringLiteral("/home/zed/Vantrel"), QStringLiteral("zed"), slash, under),
             under + QStringLiteral("zed/Favorites"));
    // Without a Favorites folder the start path falls back to the profile folder itself.
    QCOMPARE(ImportPaths::startPath(QStringLiteral("/home/amy/Vantrel"), QStringLiteral("amy"), slash, under),
             under + QStringLiteral("amy"));
    // An empty user name means the root folder lies in no profile; the home folder of the person
    // running the program is used instead.
    QCOMPARE(ImportPaths::startPath(QStringLiteral("/srv/notes"), QString(), slash, under), home);
    // The drive has no effect with a slash as delimiter: "C:" does not appear in the result.
    QCOMPARE(ImportPaths::favoritesRoot(QStringLiteral("C:"), QStringLiteral("zed"), slash, under),
             under + QStringLiteral("zed/Favorites"));
    QCOMPARE(ImportPaths::favoritesRoot(QStringLiteral("C:"), QString(), slash, under), home);
    QCOMPARE(ImportPaths::allUsersRoot(QStringLiteral("C:"), slash), QStringLiteral("/home/"));
    // Profiles default to /home/; a user without a Favorites folder starts in the home folder.
    QCOMPARE(ImportPaths::startPath(QStringLiteral("/home/no-such-user-vt/x"), QStringLiteral("no-such-user-vt"), slash),
             QStringLiteral("/home/no-such-user-vt"));
}

void TestImport::windowStartsInHomeOutsideProfiles()
{
    if (QDir::separator() != QLatin1Char('/'))
        QSKIP("the root folder rule of other systems");
    ImportFixture f;
    // With a user found in the root path, the window would start in that user's profile and the
    // expectations below would not hold.
    if (!f.w.settings().ROOT_USER.isEmpty())
        QSKIP("the temporary root folder lies in a profile folder");
    QCOMPARE(f.imp.WKDRV, QStringLiteral("C:"));
    QCOMPARE(f.imp.STARTPATH, native(QDir::homePath()));
    QCOMPARE(f.imp.HLDFLDRPATH, f.imp.STARTPATH);

    // The arrows load the Favorites root and the folder of all profiles, and keep HLDFLDRPATH.
    f.imp.PriorBtnClick();
    // No user is set, so the Favorites root falls back to the home folder, by the same rule
    // otherSystemRoots checks with an empty user name.
    QCOMPARE(f.imp.DirectryView1->folder(), native(QDir::homePath()));
    f.imp.NextBtnClick();
    QCOMPARE(f.imp.DirectryView1->folder(), QStringLiteral("/home/"));
    QCOMPARE(f.imp.HLDFLDRPATH, f.imp.STARTPATH);
}

// ---- Filters ----

void TestImport::filterTable()
{
    const auto &rows = FilterTable::rows();
    QCOMPARE(int(rows.size()), 19);
    QCOMPARE(rows[0].label, QStringLiteral("JPEG and JPEG2000 (JPG, JP2 and J2K)"));
    QCOMPARE(rows[0].masks, QStringLiteral("*.JPG;*.JPE;*.JPEG;*.J2K;*.JP2"));
    QCOMPARE(rows[18].label, QStringLiteral("All Files"));
    QCOMPARE(rows[18].masks, QStringLiteral("*.*"));

    // Splits a row's masks into a list, so rows can be compared mask by mask.
    auto masks = [&](int row) { return rows[row].masks.split(QLatin1Char(';')); };
    // Row 15 joins rows 13 and 14 without the last mask of row 14.
    QCOMPARE(masks(15).size(), 26);
    QCOMPARE(masks(15), masks(13) + masks(14).mid(0, masks(14).size() - 1));
    // Row 12 is the masks of rows 9, 10 and 11 one after another, in that order. A mask added to
    // one of those rows has to be added at the matching place in row 12.
    QCOMPARE(masks(12), masks(9) + masks(10) + masks(11));
    QStringList pictures;
    for (int row = 0; row <= 7; ++row)
        pictures += masks(row);
    // Row 8 has to hold the masks of rows 0 to 7, in any order, which is why both lists are
    // sorted. Repeats count: a mask found in two of those rows must stand twice in row 8.
    QStringList allPictures = masks(8);
    pictures.sort();
    allPictures.sort();
    QCOMPARE(allPictures, pictures);

    QCOMPARE(FilterTable::nameFilters(QStringLiteral("*.JPG;*.Png")), QStringList({"*.jpg", "*.png"}));
    // The mask "*.*" becomes "*". As a plain wildcard it would require a dot and leave out names
    // such as README.
    QCOMPARE(FilterTable::nameFilters(QStringLiteral("*.*")), QStringList({"*"}));
    QVERIFY(FilterTable::nameFilters(QString()).isEmpty());
}

void TestImport::filterList()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    TImport1 &imp = w.importWindow();
    // This is the index of the last filter and not their number: 19 filters have the indexes 0 to
    // 18.
    QCOMPARE(imp.TOTAL_FILTERS, 18);
    QCOMPARE(imp.CMBFILTER->count(), 19);
    QCOMPARE(imp.CMBFILTER->currentIndex(), -1);   // nothing chosen: no filter
    QVERIFY(imp.DirectryView1->nameFilters().isEmpty());
    for (int i = 0; i < 19; ++i) {
        QCOMPARE(imp.CMBFILTER->itemText(i), FilterTable::rows()[i].label);
        QCOMPARE(imp.FILELABEL_ARR[i], FilterTable::rows()[i].label);
        QCOMPARE(imp.FILEFILTR_ARR[i], FilterTable::rows()[i].masks);
    }
    // The arrays are longer than the table. Entries past row 18 stay empty.
    QVERIFY(imp.FILELABEL_ARR[19].isEmpty() && imp.FILEFILTR_ARR[50].isEmpty());
}

void TestImport::viewFiltersWithoutRegardToCase()
{
    ImportFixture f;
    // Creating Sub also creates the Import folder above it, into which the files are then written.
    // makeFolderTree is not used, so the entries are exactly the ones named here.
    QVERIFY(QDir().mkpath(f.path(QStringLiteral("Sub"))));
    for (const char *name : {"a.JPG", "b.jpeg", "c.png", "notes.txt", "README"})
        writeFile(f.path(QString::fromLatin1(name)), "x");
    DirectoryView *view = f.imp.DirectryView1;
    // The spy is set up before the window is shown, so the signal cannot be missed if the folder
    // loads quickly.
    QSignalSpy loaded(view->files(), &QFileSystemModel::directoryLoaded);
    f.imp.HLDFLDRPATH = f.folder;
    f.imp.show();
    QTRY_VERIFY(!loaded.isEmpty());
    // In the order listed() sorts them, with the names in upper case first.
    const QStringList everything = {"README", "Sub", "a.JPG", "b.jpeg", "c.png", "notes.txt"};
    QTRY_COMPARE(listed(view), everything);

    f.imp.CMBFILTER->setCurrentIndex(0);   // JPEG: "*.jpg;*.jpe;..."
    QCOMPARE(f.imp.CMBFILTER_INDEX, 0);
    QTRY_COMPARE(listed(view), QStringList({"Sub", "a.JPG", "b.jpeg"}));   // folders always listed

    f.imp.CMBFILTER->setCurrentIndex(4);   // PNG
    QTRY_COMPARE(listed(view), QStringList({"Sub", "c.png"}));

    f.imp.CMBFILTER->setCurrentIndex(18);   // All Files, also one without an extension
    QTRY_COMPARE(listed(view), everything);
}

void TestImport::missingFolderLoadsEmpty()
{
    ImportFixture f;
    f.makeFolderTree();
    f.showFolder();
    f.imp.DirectryView1->loadFolder(f.path(QStringLiteral("no such folder")));
    // Checked without waiting: an unreadable folder has to be empty at once, with no entries left
    // from the folder shown before.
    QCOMPARE(f.imp.DirectryView1->model()->rowCount(f.imp.DirectryView1->rootIndex()), 0);
    // A leftover focused entry would still name a file of the previous folder, which opening or
    // closing would then act on.
    QVERIFY(!f.imp.DirectryView1->focusedEntry().isValid());
    f.imp.DirectryView1->loadFolder(f.folder);
    QTRY_COMPARE(listed(f.imp.DirectryView1).size(), 6);
}

// ---- Selecting, closing, help, style ----

void TestImport::selectingShowsFullPath()
{
    ImportFixture f;
    f.makeFolderTree();
    QCOMPARE(f.imp.Label1->text(), QString());   // no stray mark before anything is selected
    f.showFolder();
    f.select({QStringLiteral("notes.txt")});
    QCOMPARE(f.imp.Label1->text(), f.path(QStringLiteral("notes.txt")));
    // Adds to notes.txt from the call before, so three entries are selected and Links, the last,
    // has the focus.
    f.select({QStringLiteral("site.url"), QStringLiteral("Links")});
    QCOMPARE(f.imp.Label1->text(), f.links + delim);   // the last one; a folder ends with the delimiter
    QCOMPARE(f.imp.DirectryView1->selectedEntries().size(), 3);
    QCOMPARE(f.imp.DirectryView1->entryText(f.imp.DirectryView1->focusedEntry()), QStringLiteral("Links"));

    // Loading a root or a filter keeps the label.
    f.imp.CMBFILTER->setCurrentIndex(2);
    QCOMPARE(f.imp.Label1->text(), f.links + delim);
    // Changing the filter drops the selection while the label still shows the last entry, so the
    // label's text does not prove that anything is selected.
    QVERIFY(f.imp.DirectryView1->selectedEntries().isEmpty());
}

void TestImport::toolBarPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // The places are given as x, y, width and height within the tool bar.
    QTest::addColumn<bool>("keptAtRight");
    QTest::newRow("Open") << "OpenBtn" << QRect(8, 8, 80, 22) << false;
    QTest::newRow("Add Items") << "TAddItmBtn" << QRect(96, 8, 80, 22) << false;
    QTest::newRow("Favorites arrow") << "PriorBtn" << QRect(199, 6, 25, 25) << false;
    QTest::newRow("All users arrow") << "NextBtn" << QRect(231, 6, 25, 25) << false;
    QTest::newRow("filter") << "CMBFILTER" << QRect(268, 7, 177, 22) << false;
    // 459 + 70 = 529, which leaves 8 pixels to the right edge of the 537 wide tool bar. Wider
    // windows keep that gap.
    QTest::newRow("Help") << "HelpBtn" << QRect(459, 8, 70, 22) << true;
}

// Every control of the tool bar stands at its layout's place, shown, under no other control, and
// the Help button keeps its distance to the right edge.
void TestImport::toolBarPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(bool, keptAtRight);
    ImportFixture f;
    f.imp.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.imp));
    QCOMPARE(f.imp.size(), QSize(537, 662));
    // Found by object name, so the names in the rows must match those given to the controls.
    auto *control = f.imp.ToolBar1->findChild<QWidget *>(name);
    QVERIFY(control);
    QVERIFY(control->isVisible());
    QVERIFY(!control->toolTip().isEmpty());
    QCOMPARE(control->geometry(), place);
    QCOMPARE(f.imp.ToolBar1->geometry(), QRect(0, 0, 537, 40));
    // A control such as the filter box may have child widgets of its own, so the widget found at
    // its centre can be the control or something inside it. Anything else would be covering it.
    const QWidget *atCentre = f.imp.ToolBar1->childAt(place.center());
    QVERIFY(atCentre == control || control->isAncestorOf(atCentre));

    f.imp.resize(700, 662);
    // Widening the window by 700 - 537 = 163 pixels moves Help from x = 459 to x = 622; the other
    // controls stay where they were.
    QCOMPARE(control->geometry(), keptAtRight ? place.translated(700 - 537, 0) : place);
}

void TestImport::toolBarClicksAtLayoutPlaces()
{
    ImportFixture f;
    f.makeFolderTree();
    f.addParentAndSelectIt();
    f.imp.show();
    f.showFolder();
    QList<QUrl> opened;
    LinkOpener::setRecorder([&opened](const QUrl &url) { opened << url; });
    // Clicks on whatever widget stands at that point of the tool bar, with the point converted to
    // the widget's own coordinates. The test therefore fails if a button is misplaced or covered,
    // which a click sent to the button directly would not show.
    const auto clickAt = [&f](QPoint place) {
        QWidget *target = f.imp.ToolBar1->childAt(place);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(f.imp.ToolBar1, place));
    };

    // Open at 8,8 opens the selected entry.
    f.select({QStringLiteral("notes.txt")});
    clickAt(QPoint(8 + 40, 8 + 11));
    // The recorder refers to the local list opened, so it must be removed before this test ends.
    LinkOpener::setRecorder(nullptr);
    QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(f.path(QStringLiteral("notes.txt")))}));

    // Add Items at 96,8, also near its right end (80 wide), adds the entry under the selected item.
    clickAt(QPoint(96 + 75, 8 + 11));
    // notes.txt is still selected after the click on Open, so Add Items adds that one entry.
    QCOMPARE(f.w.TreeView1->outline()->topItem(0)->count(), 1);
    QVERIFY(f.w.NEEDSAVE_FLG);
    // Add Items ends at 96 + 80 = 176 and the first arrow starts at 199; x = 181 lies between
    // them.
    QCOMPARE(f.imp.ToolBar1->childAt(QPoint(96 + 85, 8 + 11)), nullptr);   // the gap before the arrows
}

void TestImport::doubleClickOpensFocusedEntry()
{
    ImportFixture f;
    f.makeFolderTree();
    f.imp.HLDFLDRPATH = f.folder;
    f.imp.show();
    DirectoryView *view = f.imp.DirectryView1;
    QTRY_COMPARE(listed(view).size(), 6);
    QList<QUrl> opened;
    LinkOpener::setRecorder([&opened](const QUrl &url) { opened << url; });

    // Clears the current index along with the selection; an entry that kept the focus would be
    // opened by the call below.
    view->selectionModel()->clear();
    f.imp.DirectryView1DblClick();   // nothing focused: nothing opens
    QVERIFY(opened.isEmpty());

    const QString picture = f.path(QStringLiteral("pic.png"));
    const QRect row = view->visualRect(view->entryOf(picture));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());   // a double click's first press
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
    LinkOpener::setRecorder(nullptr);
    QCOMPARE(view->selectedEntries(), QModelIndexList({view->entryOf(picture)}));
    // Comparing the whole list also shows that the file is opened once, although a click and a
    // double click were sent.
    QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(picture)}));
    // This is the main window's label, not the label of the same name in the import window.
    QCOMPARE(f.w.Label1->text(), picture);
}

void TestImport::closingRemembersFolder_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("inLinks");
    QTest::newRow("file") << "notes.txt" << false;
    QTest::newRow("folder entry") << "Links" << true;
}

void TestImport::closingRemembersFolder()
{
    QFETCH(QString, focused);
    QFETCH(bool, inLinks);
    ImportFixture f;
    f.makeFolderTree();
    f.imp.HLDFLDRPATH = f.folder;
    f.imp.show();
    // The folder is set as soon as the window is shown, so it is compared directly. Its entries
    // arrive later, hence the wait that follows.
    QCOMPARE(f.imp.DirectryView1->folder(), f.folder);
    QTRY_COMPARE(listed(f.imp.DirectryView1).size(), 6);
    f.select({focused});
    f.imp.close();
    QVERIFY(!f.imp.isVisible());
    // A focused folder entry is remembered itself, as if the user had gone into it; with a focused
    // file it is the folder that holds the file.
    const QString expected = inLinks ? f.links : f.folder;
    QCOMPARE(f.imp.HLDFLDRPATH, expected);

    f.imp.show();   // the next showing starts there
    QCOMPARE(f.imp.DirectryView1->folder(), expected);

    // With no focused entry, the folder shown is remembered.
    f.imp.DirectryView1->loadFolder(f.more);
    f.imp.close();
    QCOMPARE(f.imp.HLDFLDRPATH, f.more);
}

void TestImport::helpSetsFlagUntilClosed()
{
    ImportFixture f;
    THelpWin1 &help = f.w.helpWindow();
    f.imp.show();
    // Showing the import window does not set the flag; the click on Help does, and closing the
    // import window clears it.
    QVERIFY(!f.w.FRMIMPORT_FLG);
    QTest::mouseClick(f.imp.HelpBtn, Qt::LeftButton);
    QVERIFY(f.w.FRMIMPORT_FLG);
    QVERIFY(help.isVisible());
    f.imp.close();
    QVERIFY(!f.w.FRMIMPORT_FLG);
}

// A folder's hidden files and sub-folders are left out, and a message says so.
void TestImport::folderLeavesOutWhatTheListDoesNotShow()
{
    ImportFixture f;
    f.makeFolderTree();
    // Puts one hidden file and one sub-folder into Links, which are the two counts in the expected
    // message. Links is filled before showFolder but selected as a whole, so neither of them
    // appears in the list.
    writeFile(f.links + delim + QStringLiteral(".secret"), "hidden");
    QVERIFY(QDir().mkpath(f.links + delim + QStringLiteral("Deeper")));
    const OutlineItem *parent = f.addParentAndSelectIt();
    f.showFolder();
    f.select({QStringLiteral("Links")});

    QTest::mouseClick(f.imp.TAddItmBtn, Qt::LeftButton);

    QCOMPARE(treeUnder(parent), (QStringList{"Links", "  one.txt", "  three.URL", "  two.url"}));
    QCOMPARE(f.dialogs.warnings(),
             QStringList{QStringLiteral("Left out of %1: 1 sub-folder (only a folder's own files are added), 1 hidden "
                                        "file or folder.")
                             .arg(f.links + delim)});
}

void TestImport::fileListReadableInEveryStyle_data()
{
    QTest::addColumn<QString>("style");
    for (const QString &style : TSetOptions1::styleNames())
        QTest::newRow(qPrintable(style)) << style;
}

// The entries are drawn in the style's own text colour on its own list background.
void TestImport::fileListReadableInEveryStyle()
{
    QFETCH(QString, style);
    ImportFixture f;
    QVERIFY(StyleFile::apply(QStringLiteral(VANTREL_ASSETS_DIR "/Styles/") + style));
    // The style sheet belongs to the whole application. The guard removes it even when a check
    // returns early, so the tests that follow do not run in this style.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    f.w.settings().STYLE_NAME = style;
    f.imp.FormShow();
    // The view is not shown here, and a widget normally takes its style on when first shown.
    // Without this call the palette could still be the unstyled one.
    f.imp.DirectryView1->ensurePolished();
    const QPalette colours = f.imp.DirectryView1->palette();
    QVERIFY2(TextContrast::readable(colours.color(QPalette::Text), colours.color(QPalette::Base)),
             qPrintable(colours.color(QPalette::Text).name() + " on " + colours.color(QPalette::Base).name()));
}

// ---- Add Items ----

void TestImport::addItems_data()
{
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QStringList>("tree");   // "  <Links>": the files of Links, under it
    QTest::addColumn<int>("rise");

    QTest::newRow("nothing selected") << QStringList() << QStringList() << 0;
    QTest::newRow("folder with files") << QStringList({"Links"}) << QStringList({"Links", "  <Links>"}) << 1;
    // The order of the selection is the order of the items, and the files of a folder stand
    // directly below it, before the next selected entry.
    QTest::newRow("file then folder: the files once, under the folder")
        << QStringList({"pic.png", "Links"}) << QStringList({"pic.png", "Links", "  <Links>"}) << 2;
    QTest::newRow("folder then file: the folder's files still added")
        << QStringList({"Links", "notes.txt"}) << QStringList({"Links", "  <Links>", "notes.txt"}) << 2;
    // Each folder must receive its own files; m1.txt is the only file in More and is written out.
    QTest::newRow("two folders: each with its own files")
        << QStringList({"Links", "More"}) << QStringList({"Links", "  <Links>", "More", "  m1.txt"}) << 2;
    QTest::newRow("two files and a shortcut")
        << QStringList({"notes.txt", "pic.png", "site.url"}) << QStringList({"notes.txt", "pic.png", "site.url"})
        << 2;
    QTest::newRow("shortcuts only") << QStringList({"site.url", "empty.url"})
                                    << QStringList({"site.url", "empty.url"}) << 0;
}

void TestImport::addItems()
{
    QFETCH(QStringList, selection);
    QFETCH(QStringList, tree);
    QFETCH(int, rise);
    ImportFixture f;
    f.makeFolderTree();
    const OutlineItem *parent = f.addParentAndSelectIt();
    f.showFolder();
    f.select(selection);
    // The editor has to be set to put the next item under the current one; otherwise the imported
    // items would not be expected below "Parent".
    QVERIFY(f.w.editor().nextGoesUnderCurrent());

    QTest::mouseClick(f.imp.TAddItmBtn, Qt::LeftButton);

    QStringList expected;
    for (const QString &line : tree) {
        // Replaces the placeholder line by the files read from Links, indented by two blanks to
        // match the lines of treeUnder.
        if (line == QLatin1String("  <Links>")) {
            for (const Imported &file : f.linksFiles())
                expected << QStringLiteral("  ") + file.name;
        } else {
            expected << line;
        }
    }
    QCOMPARE(treeUnder(parent), expected);
    QCOMPARE(f.w.TreeView1->Count(), 1);   // all under the selected item
    Q_UNUSED(rise);
    QVERIFY(f.w.editor().nextGoesUnderCurrent());   // the next import goes to the same place
    QVERIFY(f.w.NEEDSAVE_FLG);   // also when nothing was selected
    // The outline must not be left in its updating state, whichever entries were selected and also
    // when there were none.
    QVERIFY(!f.w.TreeView1->outline()->updating());
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestImport::addItemsLinksAndDescriptions()
{
    ImportFixture f;
    f.makeFolderTree();
    const OutlineItem *parent = f.addParentAndSelectIt();
    f.showFolder();
    f.select({QStringLiteral("site.url"), QStringLiteral("empty.url"), QStringLiteral("pic.png"),
              QStringLiteral("Links")});
    f.imp.TAddItmBtnClick();

    const QString desc = QStringLiteral(" Description");
    // Four cases in the order selected: a shortcut with an address takes that as link and its own
    // path as description. One without an address is treated like a plain file. A plain file links
    // to its path, and a folder's link ends with the delimiter.
    const QList<Imported> expected = {
        {QStringLiteral("http://example.com/?a=b"), QStringLiteral("site.url"), f.path(QStringLiteral("site.url"))},
        {f.path(QStringLiteral("empty.url")), QStringLiteral("empty.url"), QStringLiteral("empty.url") + desc},
        {f.path(QStringLiteral("pic.png")), QStringLiteral("pic.png"), QStringLiteral("pic.png") + desc},
        {f.links + delim, QStringLiteral("Links"), QStringLiteral("Links") + desc},
    };
    QCOMPARE(itemsUnder(parent), expected);
    // Links was selected fourth, so it is child 3.
    QCOMPARE(itemsUnder(parent->child(3)), f.linksFiles());
}

void TestImport::addItemsEmptiesPanelAndUsesOwnRecordNumbers()
{
    ImportFixture f;
    f.makeFolderTree();
    const OutlineItem *parent = f.addParentAndSelectIt();
    // Fills the panel with comments and a photo first. New items must not take these over, and the
    // panel must be empty afterwards.
    f.w.Memo1->setPlainText(QStringLiteral("the parent's comments"));
    QImage photo(8, 8, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    f.w.setPanelPhoto(ItemPicture::fromImage(photo));
    f.showFolder();
    f.select({QStringLiteral("notes.txt"), QStringLiteral("site.url"), QStringLiteral("Links")});
    f.imp.TAddItmBtnClick();

    QVERIFY(f.w.Memo1->toPlainText().isEmpty());
    QVERIFY(f.w.panelPhoto().isEmpty());
    // Starts with the parent's number. The three new items add one each, so the set reaches count
    // + 1 = 4 only if no number repeats.
    QSet<int> tags{parent->Tag()};
    for (int i = 0; i < parent->count(); ++i) {
        const OutlineItem *item = parent->child(i);
        QVERIFY(item->comments().isEmpty());   // no comments box
        QVERIFY(item->photo().isEmpty());
        tags.insert(item->Tag());
    }
    QCOMPARE(tags.size(), parent->count() + 1);   // every item a record number of its own
    // The next number handed out has to lie above all of these, or a later item would share its
    // number with an imported one.
    QVERIFY(f.w.nextFreeRecNo() > *std::max_element(tags.begin(), tags.end()));
}

void TestImport::addItemsTakesNothingFromSelectedRecord()
{
    ImportFixture f;
    f.makeFolderTree();
    // Writes a data file with one record that has comments and a photo, then opens it. The
    // selected item thus comes from a stored record, whereas the test before fills the panel by
    // hand.
    RecordTable table;
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(f.root.file(QStringLiteral("Files/Test.cds")));
    table.createDataSet();
    table.append();
    table.setValue(QStringLiteral("Name"), QStringLiteral("Parent"));
    table.setValue(QStringLiteral("Comments"), QStringLiteral("the parent's comments"));
    table.setValue(QStringLiteral("FullPath"), QStringLiteral("Parent"));
    QImage photo(8, 8, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    table.setPicture(QStringLiteral("Photo"), photo);
    table.post();
    table.saveToFile();
    table.discard();
    f.w.OpenDataFile(f.root.file(QStringLiteral("Files/Test.cds")));
    const OutlineItem *parent = f.w.TreeView1->outline()->topItem(0);
    f.w.TreeView1->select(parent);

    f.showFolder();
    f.select({QStringLiteral("notes.txt"), QStringLiteral("site.url")});
    f.imp.TAddItmBtnClick();

    QCOMPARE(parent->count(), 2);
    for (int i = 0; i < parent->count(); ++i) {
        const OutlineItem *item = parent->child(i);
        QVERIFY(item->comments().isEmpty());
        QVERIFY(item->photo().isEmpty());
        QVERIFY(item->photoPath().isEmpty());
    }
    // Read through ItemParts, which here still gives the comments stored for the item.
    QCOMPARE(ItemParts::comments(*parent), QStringLiteral("the parent's comments"));   // the selected item stays as it was
}

void TestImport::addItemsWithFolderGone()
{
    ImportFixture f;
    f.makeFolderTree();
    const OutlineItem *parent = f.addParentAndSelectIt();
    f.showFolder();
    f.select({QStringLiteral("Links")});
    // The folder disappears after it was selected, so the import starts from an entry whose folder
    // no longer exists.
    QVERIFY(QDir(f.links).removeRecursively());
    f.imp.TAddItmBtnClick();

    // A folder that cannot be read adds nothing, and a message names it.
    QVERIFY(itemsUnder(parent).isEmpty());
    QCOMPARE(f.dialogs.warnings(), QStringList{QStringLiteral("The folder %1 cannot be read, so it was not added.")
                                                   .arg(f.links + delim)});
    QVERIFY(!f.w.TreeView1->outline()->updating());
    // The flag is set although nothing was added, the same as for an empty selection in addItems.
    QVERIFY(f.w.NEEDSAVE_FLG);
}

// A folder whose item stands at level 12 keeps its files out: a 13th level would not be saved.
void TestImport::folderAtTheDeepestLevel()
{
    ImportFixture f;
    f.makeFolderTree();
    const OutlineItem *item = f.addParentAndSelectIt();
    // "Parent" is at level 1. Each of the ten passes adds one item under the selected one and
    // selects it, so the last stands at level 11.
    for (int level = 2; level <= 11; ++level) {
        f.w.Edit1->setText(QStringLiteral("Level %1").arg(level));
        f.w.TAddItmBtnClick();
        item = item->child(0);
        f.w.TreeView1->select(item);
    }
    QCOMPARE(item->Level(), 11);
    f.showFolder();
    f.select({QStringLiteral("Links")});
    f.imp.TAddItmBtnClick();

    QCOMPARE(item->count(), 1);
    // Links itself fits at level 12, so its item is added. Its three files would be at level 13
    // and are left out, which is the number in the message.
    QCOMPARE(item->child(0)->count(), 0);
    QCOMPARE(f.dialogs.warnings(), QStringList{QStringLiteral("An outline holds at most 12 levels.\n\"Links\" is at level "
                                                              "12: 3 files in it were not added.")});
}

// The list shows hidden files and folders on request (the box, or Ctrl+H as in file managers),
// and "Add Items" then takes a folder's hidden files too.
void TestImport::hiddenFilesOnRequest()
{
    ImportFixture f;
    f.makeFolderTree();
    // Two hidden entries go into the listed folder and one into Links, so that both the list and
    // the import of a folder are covered.
    writeFile(f.path(QStringLiteral(".hidden.txt")), "h");
    QVERIFY(QDir().mkpath(f.path(QStringLiteral(".cache"))));
    writeFile(f.links + delim + QStringLiteral(".secret"), "s");
    const OutlineItem *parent = f.addParentAndSelectIt();
    f.imp.show();
    f.imp.activateWindow();
    // Ctrl+H is sent as a key press, and shortcuts work only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&f.imp));
    f.showFolder();
    QVERIFY(!f.imp.CHKHIDDEN->isChecked());
    QVERIFY(!listed(f.imp.DirectryView1).contains(QStringLiteral(".hidden.txt")));

    QTest::keyClick(f.imp.DirectryView1, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(f.imp.CHKHIDDEN->isChecked());
    // The six visible entries plus .hidden.txt and .cache make eight.
    QTRY_COMPARE(listed(f.imp.DirectryView1).size(), 8);
    QVERIFY(listed(f.imp.DirectryView1).contains(QStringLiteral(".hidden.txt")));
    QVERIFY(listed(f.imp.DirectryView1).contains(QStringLiteral(".cache")));

    f.select({QStringLiteral("Links")});
    QTest::mouseClick(f.imp.TAddItmBtn, Qt::LeftButton);
    // .secret comes first because the dot sorts before the letters.
    QCOMPARE(treeUnder(parent), (QStringList{"Links", "  .secret", "  one.txt", "  three.URL", "  two.url"}));
    // Nothing is left out now, so the message expected in folderLeavesOutWhatTheListDoesNotShow
    // must not appear.
    QVERIFY(f.dialogs.warnings().isEmpty());

    f.imp.CHKHIDDEN->click();
    QTRY_COMPARE(listed(f.imp.DirectryView1).size(), 6);
}

// ---- Browsing any folder, places and drops ----

// The path field shows the folder listed; a folder typed there is listed, "Up" lists the folder
// above, and closing remembers the folder the user went to.
void TestImport::browseAnyFolder()
{
    ImportFixture f;
    f.makeFolderTree();
    f.imp.HLDFLDRPATH = f.folder;
    f.imp.show();
    DirectoryView *view = f.imp.DirectryView1;
    QCOMPARE(f.imp.Edit1->text(), f.folder);

    f.imp.Edit1->setText(f.links);
    // Setting the text does not load anything by itself; Return takes the typed folder over.
    QTest::keyClick(f.imp.Edit1, Qt::Key_Return);
    QCOMPARE(view->folder(), f.links);
    QTRY_COMPARE(listed(view), (QStringList{"one.txt", "three.URL", "two.url"}));

    QTest::mouseClick(f.imp.UpBtn, Qt::LeftButton);
    QCOMPARE(view->folder(), f.folder);
    QCOMPARE(f.imp.Edit1->text(), f.folder);
    QTRY_COMPARE(listed(view).size(), 6);

    // A path that is no folder is refused; the list stays.
    f.imp.Edit1->setText(f.path(QStringLiteral("notes.txt")));
    QTest::keyClick(f.imp.Edit1, Qt::Key_Return);
    QCOMPARE(f.dialogs.warnings(),
             QStringList{QStringLiteral("The Folder ") + f.path(QStringLiteral("notes.txt")) +
                         QStringLiteral(" does not exist.")});
    QCOMPARE(view->folder(), f.folder);
    // The refused path is also replaced in the field, so the field and the list name the same
    // folder again.
    QCOMPARE(f.imp.Edit1->text(), f.folder);

    // Up to the top of the file system, where it stops.
    for (int i = 0; i < 30 && f.imp.UpBtn->isEnabled(); ++i)
        QTest::mouseClick(f.imp.UpBtn, Qt::LeftButton);
    // The loop ends when the button is disabled. Its limit of 30 clicks keeps the test from
    // hanging if that never happens, and this check then fails.
    QVERIFY(!f.imp.UpBtn->isEnabled());
    QVERIFY(QDir(view->folder()).isRoot());

    f.imp.Edit1->setText(f.more);
    QTest::keyClick(f.imp.Edit1, Qt::Key_Return);
    f.imp.close();
    QCOMPARE(f.imp.HLDFLDRPATH, f.more);
}

void TestImport::placesOfferHomeAndDisks()
{
    ImportFixture f;
    f.imp.show();
    QComboBox *places = f.imp.CMBPLACES;
    QVERIFY(places->count() >= 2);
    QCOMPARE(places->itemText(0), QStringLiteral("Home"));
    QCOMPARE(places->itemData(0).toString(), QDir::toNativeSeparators(QDir::homePath()));
    QStringList roots;
    // Entry 0 is Home; the disks start at 1.
    for (int i = 1; i < places->count(); ++i)
        roots << places->itemData(i).toString();
    QVERIFY2(roots.contains(QDir::toNativeSeparators(QDir::rootPath())), qPrintable(roots.join(", ")));
    QCOMPARE(places->currentIndex(), -1);

    // Choosing a place lists it.
    places->setCurrentIndex(0);
    // A combo box emits activated only when the user chooses an entry, not on setCurrentIndex, so
    // the test emits the signal itself.
    emit places->activated(0);
    QCOMPARE(f.imp.DirectryView1->folder(), QDir::toNativeSeparators(QDir::homePath()));
    QCOMPARE(f.imp.Edit1->text(), QDir::toNativeSeparators(QDir::homePath()));
}

void TestImport::droppedFilesAddedAsImport_data()
{
    QTest::addColumn<QStringList>("dropped");   // names in the Import folder
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<bool>("onTheList");        // dropped on the list, or handed to importPaths

    QTest::newRow("folder on the list") << QStringList{"Links"} << QStringList({"Links", "  <Links>"}) << true;
    QTest::newRow("files and a folder on the list")
        << QStringList{"notes.txt", "site.url", "More"} << QStringList({"notes.txt", "site.url", "More", "  m1.txt"})
        << true;
    QTest::newRow("folder by path") << QStringList{"More", "pic.png"} << QStringList({"More", "  m1.txt", "pic.png"})
                                    << false;
}

void TestImport::droppedFilesAddedAsImport()
{
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, tree);
    QFETCH(bool, onTheList);
    ImportFixture f;
    f.makeFolderTree();
    const OutlineItem *parent = f.addParentAndSelectIt();
    f.showFolder();
    QStringList paths;
    QList<QUrl> urls;
    for (const QString &name : dropped) {
        paths << f.path(name);
        urls << QUrl::fromLocalFile(f.path(name));
    }

    if (onTheList) {
        QMimeData data;
        data.setUrls(urls);
        // An item view receives drag and drop events on its viewport, so they are sent there and
        // not to the view.
        QWidget *list = f.imp.DirectryView1->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &enter);
        // The drag has to be accepted on entering; in a real drag no drop would follow otherwise.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &drop);
    } else {
        // Hands the paths over directly, which must give the same items as a drop on the list.
        f.imp.importPaths(paths);
    }

    QStringList expected;
    for (const QString &line : tree) {
        if (line == QLatin1String("  <Links>")) {
            for (const Imported &file : f.linksFiles())
                expected << QStringLiteral("  ") + file.name;
        } else {
            expected << line;
        }
    }
    QCOMPARE(treeUnder(parent), expected);
    QVERIFY(f.w.NEEDSAVE_FLG);
    // Links and descriptions as "Add Items" gives them.
    const QList<Imported> items = itemsUnder(parent);
    // The items stand in the order dropped, so item i belongs to name i. Files inside a folder are
    // not among these direct children; the tree comparison above covers them.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString name = dropped.at(i);
        const bool folder = QFileInfo(f.path(name)).isDir();
        QCOMPARE(items.at(i).name, name);
        if (name == QLatin1String("site.url"))
            QCOMPARE(items.at(i).key, QStringLiteral("http://example.com/?a=b"));
        else
            QCOMPARE(items.at(i).key, f.path(name) + (folder ? delim : QString()));
    }
}

void TestImport::entriesThatDoNotFitAreShown()
{
    ImportFixture f;
    f.makeFolderTree();
    const OutlineItem *parent = f.addParentAndSelectIt();
    f.showFolder();
    // A name longer than a name field, and a file whose path is longer than a link field.
    const QString longName = QString(70, QLatin1Char('n')) + QStringLiteral(".txt");
    // The name has 70 + 4 = 74 characters. The item shows it cut to 50 including the ellipsis,
    // while its link keeps the whole path.
    writeFile(f.path(longName), "long name");
    QString deep = f.folder;
    // Each pass adds 61 characters, so the loop stops once the folder's path alone has 260 or
    // more. Single folder names stay at 60, short enough for the usual limit on one name.
    while (deep.size() < 260)
        deep += delim + QString(60, QLatin1Char('d'));
    QVERIFY(QDir().mkpath(deep));
    writeFile(deep + delim + QStringLiteral("far.txt"), "far");
    // Given by path, because far.txt lies several folders below the one listed and cannot be
    // selected there.
    f.imp.importPaths({f.path(longName), deep + delim + QStringLiteral("far.txt")});

    QCOMPARE(parent->count(), 1);   // the far file is refused, not added with a cut path
    const QString name = ItemParts::name(*parent->child(0));
    QCOMPARE(name.size(), 50);
    QVERIFY(name.endsWith(QStringLiteral("…")));
    QCOMPARE(ItemParts::link(*parent->child(0)), f.path(longName));
    // One message has to report both outcomes: the refused file by its name and the shortened item
    // name.
    const QString message = f.dialogs.warnings().last();
    QVERIFY2(message.contains(QStringLiteral("far.txt")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("shortened")), qPrintable(message));
}

// Supplies main(), which creates the application object the widgets need and runs the tests. The
// include after it is needed because a class with Q_OBJECT is defined in a source file and not in
// a header.
QTEST_MAIN(TestImport)
#include "tst_import.moc"
