// The command line: exports and imports of outline files with no window, their bad arguments
// and inputs, and outline files from the window going out and coming back item by item.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "cli/CommandLine.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "interchange/InterchangeFiles.h"
#include "interchange/OutlineFileEntries.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>

namespace {

// The status starts at -1, which none of the tests expects, so a Run that was never filled in
// cannot pass for a success or a refusal.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// Runs the command line inside the test process: the program name is put in front, as in a real
// argument list, and both streams write into strings. This is quick, but the program's own start
// is tested only with QProcess further down.
Run vantrel(const QStringList &arguments)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = CommandLine::run(QStringList{"vantrel"} + arguments, out, err);
    // Flushed before the result is handed back, so that out and err hold the full text.
    out.flush();
    err.flush();
    return run;
}

// Returns encoded bytes because the photo of an entry is kept in that form. The buffer writes
// straight into the array.
QByteArray png(const QColor &color)
{
    QImage image(6, 6, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The children are taken by value and moved, so a nested call builds a whole branch in one
// expression. Entries put into a braced list are copied from it.
OutlineEntry item(const QString &name, int icon, std::vector<OutlineEntry> children = {})
{
    OutlineEntry entry;
    entry.name = name;
    entry.iconType = icon;
    entry.children = std::move(children);
    return entry;
}

// An outline file that uses every field: Home(Web site, Photo(Deep…)), Notes.
void writeSampleOutline(const QString &path)
{
    OutlineEntry site = item("Web site", 2);
    // The texts contain characters that mean something in the target formats: "&" in XML and HTML,
    // "*" in Markdown. They come back unchanged only if export escapes them and import undoes it.
    site.link = "https://www.example.com/?q=a&b=c";
    site.description = "The *main* site";
    site.created = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    // Deep has a child but icon 2, and Deeper has none but icon 1. That is the reverse of what an
    // import without icons would choose, so a format that claims to keep icons has to carry them.
    OutlineEntry photo = item("Photo & notes", 1, {item("Deep", 2, {item("Deeper", 1)})});
    photo.photo = png(Qt::darkGreen);
    // Holds a single line break and an empty line, so both a break within a paragraph and one
    // between paragraphs have to survive.
    photo.comments = "Line one\nLine two\n\nAnother paragraph";
    // site and photo are copied into the list here; fields set on them after this line would not
    // reach the file.
    OutlineEntry home = item("Home", 1, {site, photo});
    home.description = "Start here";
    // The root is only a holder without a name of its own. Its children are the top level, and
    // with Home, Web site, Photo & notes, Deep, Deeper and Notes the file has the six items that
    // the tests count.
    OutlineEntry root;
    root.children = {home, item("Notes", 2)};
    OutlineFileEntries::write(path, root);
}

// The items of an outline tree, one line each: level, name, description, link, comments, icon, photo.
void treeLines(const OutlineItem *parent, int level, QStringList &lines)
{
    // Walks the tree depth first and appends to the caller's list, so a parent comes directly
    // before its children. The level at the start of a line keeps two trees with the same items
    // but other nesting apart.
    for (int i = 0; i < parent->count(); ++i) {
        const OutlineItem *child = parent->child(i);
        // Each arg call fills the lowest numbers still open: the level takes %1, the four texts
        // take %2 to %5 together, then come icon and photo. The photo shows only as yes or no, so
        // its bytes are not compared here.
        lines << QStringLiteral("%1 %2 | %3 | %4 | %5 | icon %6 | photo %7")
                     .arg(level)
                     .arg(child->name(), child->description(), child->link(), child->comments())
                     .arg(child->iconType())
                     .arg(child->photo().isEmpty() ? "no" : "yes");
        treeLines(child, level + 1, lines);
    }
}

} // namespace

// Three depths of test: vantrel() calls the command line in this process, some tests also open the
// files in a real window, and the last two start the built program to see its exit status and
// error stream.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void recognisesItsArguments_data();
    void recognisesItsArguments();
    void helpAndVersion();
    void refusals_data();
    void refusals();
    void exportAndImportBack_data();
    void exportAndImportBack();
    void exportsTheReportAsPdf();
    void forceReplaces();
    void optionsInAnyOrder_data();
    void optionsInAnyOrder();
    void importsIntoAnOutlineTheWindowOpens();
    void windowOutlineGoesOutAndComesBack();
    void theProgramRunsWithoutDisplay();
    void unreachableDisplayEndsWithOneLine_data();
    void unreachableDisplayEndsWithOneLine();
};

void TestCommandLine::recognisesItsArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("no arguments: the window") << QStringList{"vantrel"} << false;
    // "fusion" is the value of -style and must not be taken for a file name, or the window could
    // not be started with Qt's options.
    QTest::newRow("Qt's own options: the window") << QStringList{"vantrel", "-style", "fusion"} << false;
    QTest::newRow("--export") << QStringList{"vantrel", "--export", "a.cds", "b.opml"} << true;
    QTest::newRow("--import=") << QStringList{"vantrel", "--import=a.opml", "b.cds"} << true;
    QTest::newRow("--help") << QStringList{"vantrel", "--help"} << true;
    QTest::newRow("-v") << QStringList{"vantrel", "-v"} << true;
    // Mixes an option with a separate value, one without a value and one with "=". Each consumes a
    // different number of arguments, and none may be left over as a file name.
    QTest::newRow("Qt's options with their values") << QStringList{"vantrel", "-platform", "offscreen", "-reverse",
                                                                    "-style=fusion"} << false;
    // Arguments that neither side knows go to the command line, which can answer with the usage,
    // instead of opening a window that ignores them.
    QTest::newRow("an unknown option: the usage") << QStringList{"vantrel", "--frobnicate"} << true;
    QTest::newRow("a file name: the usage") << QStringList{"vantrel", "Plans.cds"} << true;
    // The counterpart of the row with Qt's own options: -style takes just "fusion", so the next
    // word is a file name and leads to the usage.
    QTest::newRow("a file name after Qt's option") << QStringList{"vantrel", "-style", "fusion", "Plans.cds"} << true;
}

void TestCommandLine::recognisesItsArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, commandLine);
    // The list includes the program name as its first entry, which must not itself count as a file
    // name.
    QCOMPARE(CommandLine::isCommandLine(arguments), commandLine);
}

void TestCommandLine::helpAndVersion()
{
    const Run help = vantrel({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.contains("vantrel --export SOURCE.cds TARGET"));
    QVERIFY(help.out.contains("--format NAME"));
    QVERIFY(help.err.isEmpty());
    const Run version = vantrel({"--version"});
    QCOMPARE(version.status, 0);
    // Checks just the major number, so that a new minor version does not break the test.
    QVERIFY(version.out.startsWith("vantrel 1."));
}

void TestCommandLine::refusals_data()
{
    // Status 2 means that the command itself is wrong, such as a missing target or an unknown
    // format. Status 1 means that the command was understood but the files did not allow it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");   // the start of the one error line; "%1" is the folder

    // The folder does not exist yet when the rows are made, so "%1" stands in its place until the
    // test puts in the real path.
    const QString cds = "%1/Sample.cds";
    QTest::newRow("neither export nor import") << QStringList{"--force"} << 2 << "vantrel: give either --export";
    QTest::newRow("both") << QStringList{"--export", cds, "--import", "x.opml", "y"} << 2 << "vantrel: give either";
    QTest::newRow("no target") << QStringList{"--export", cds} << 2 << "vantrel: the target file is missing";
    QTest::newRow("unknown option") << QStringList{"--export", cds, "%1/o.opml", "--fast"} << 2
                                    << "vantrel: Unknown option 'fast'. Usage: vantrel [--export";
    QTest::newRow("unknown option alone") << QStringList{"--frobnicate"} << 2
                                          << "vantrel: Unknown option 'frobnicate'. Usage: vantrel [--export";
    QTest::newRow("a file name alone") << QStringList{"%1/Sample.cds"} << 2
                                       << "vantrel: \"%1/Sample.cds\" is not an option: the window opens the outlines "
                                          "of its own Files folder";
    QTest::newRow("three files") << QStringList{"--export", cds, "%1/o.opml", "%1/p.opml"} << 2
                                 << "vantrel: too many files";
    QTest::newRow("a .txt target names no format") << QStringList{"--export", cds, "%1/o.txt"} << 2
                                                   << "vantrel: cannot tell the format of \"%1/o.txt\"";
    QTest::newRow("a folder to export") << QStringList{"--export", "%1", "%1/o.opml"} << 1
                                        << "vantrel: Cannot read \"%1\": it is a folder, not an outline file.";
    // Here the format is given, and in the next row it is not. Both must say that the source is a
    // folder; without --format the answer must not be that the format cannot be told.
    QTest::newRow("a folder to import") << QStringList{"--import", "%1", "%1/new.cds", "--format", "opml"} << 1
                                        << "vantrel: Cannot import \"%1\": it is a folder, not a file.";
    QTest::newRow("a folder to import, named as a folder")
        << QStringList{"--import", "%1", "%1/new.cds"} << 1
        << "vantrel: Cannot import \"%1\": it is a folder, not a file. The window's Import adds the files of a folder.";
    QTest::newRow("unknown extension") << QStringList{"--export", cds, "%1/o.docx"} << 2
                                       << "vantrel: cannot tell the format of \"%1/o.docx\"";
    // The target .txt names no format on its own, so --format decides, and the message is about
    // "yaml" and not about the extension.
    QTest::newRow("unknown --format") << QStringList{"--export", cds, "%1/o.txt", "--format", "yaml"} << 2
                                      << "vantrel: unknown format \"yaml\"";
    // Differs from the unknown format above: "html" is recognised, but not as something that can
    // be imported.
    QTest::newRow("importing a page") << QStringList{"--import", "%1/page.html", "%1/new.cds", "--format", "html"}
                                      << 2 << "vantrel: cannot import the format \"html\"";
    QTest::newRow("import into no outline file") << QStringList{"--import", "%1/good.opml", "%1/new.txt"} << 2
                                                 << "vantrel: the target of --import is an outline file ending in .cds";
    QTest::newRow("missing source") << QStringList{"--export", "%1/None.cds", "%1/o.opml"} << 1
                                    << "vantrel: Cannot read \"%1/None.cds\": the file does not exist.";
    QTest::newRow("source not an outline") << QStringList{"--export", "%1/good.opml", "%1/o.md", "--format", "markdown"}
                                           << 1 << "vantrel: Cannot read \"%1/good.opml\"";
    QTest::newRow("existing target") << QStringList{"--export", cds, "%1/existing.opml"} << 1
                                     << "vantrel: \"%1/existing.opml\" already exists; add --force to replace it";
    QTest::newRow("existing outline") << QStringList{"--import", "%1/good.opml", "%1/Sample.cds"} << 1
                                      << "vantrel: \"%1/Sample.cds\" already exists";
    QTest::newRow("malformed import") << QStringList{"--import", "%1/broken.opml", "%1/new.cds"} << 1
                                      << "vantrel: Cannot import \"%1/broken.opml\": it is not well-formed XML";
    QTest::newRow("empty import") << QStringList{"--import", "%1/empty.md", "%1/new.cds"} << 1
                                  << "vantrel: Cannot import \"%1/empty.md\": the file is empty.";
    QTest::newRow("too many items") << QStringList{"--import", "%1/many.opml", "%1/new.cds"} << 1
                                    << "vantrel: Cannot import \"%1/many.opml\": it holds more than 32,767 items, more "
                                       "than an outline can hold.";
    QTest::newRow("report of an empty outline") << QStringList{"--export", "%1/Empty.cds", "%1/new.pdf"} << 1
                                                << "vantrel: \"%1/Empty.cds\" has no items";
}

void TestCommandLine::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, error);
    QTemporaryDir dir;
    // The files the rows refer to. They are made afresh for each row, so that every refusal starts
    // from the same folder.
    writeSampleOutline(dir.filePath("Sample.cds"));
    OutlineFileEntries::write(dir.filePath("Empty.cds"), OutlineEntry());
    writeBytes(dir.filePath("existing.opml"), "mine");
    writeBytes(dir.filePath("good.opml"), "<opml><body><outline text=\"a\"/></body></opml>");
    // The outline element is never closed, which makes this malformed XML and not merely an odd
    // outline.
    writeBytes(dir.filePath("broken.opml"), "<opml><body><outline text=\"a\"></body>");
    writeBytes(dir.filePath("empty.md"), "");
    writeBytes(dir.filePath("page.html"), "<html><body>hi</body></html>");
    QByteArray many = "<opml><body>";
    // The loop includes 32767, so it writes 32,768 items, one more than the limit.
    for (int i = 0; i <= 32767; ++i)
        many += "<outline text=\"i\"/>";
    writeBytes(dir.filePath("many.opml"), many + "</body></opml>");

    // Taken after all files are written and before the run, for the comparison at the end.
    QMap<QString, QByteArray> before;
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        before.insert(name, fileBytes(dir.filePath(name)));

    // QFETCH made a local copy of the row's arguments, so replacing the placeholder here leaves
    // the row itself as it was.
    for (QString &argument : arguments)
        argument.replace("%1", dir.path());
    // Messages show paths with the system's own separators, while the arguments are passed with
    // "/". The expected text therefore gets this form of the folder.
    const QString folder = QDir::toNativeSeparators(dir.path());
    const Run run = vantrel(arguments);
    QCOMPARE(run.status, status);
    // Compares the start only, so a row may leave out the tail of a message, such as the details
    // of an XML error. The next line makes sure that there is just one line.
    QVERIFY2(run.err.startsWith(error.replace("%1", folder)), qPrintable(run.err));
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.out.isEmpty());
    // Nothing was made or changed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), before.keys());
    for (auto file = before.cbegin(); file != before.cend(); ++file)
        QCOMPARE(fileBytes(dir.filePath(file.key())), file.value());
}

void TestCommandLine::exportAndImportBack_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("options");
    // Whether the format can carry icons and creation dates. Where it cannot, the test evens them
    // out on both sides before comparing.
    QTest::addColumn<bool>("keepsIconsAndDates");
    QTest::newRow("OPML") << "out.opml" << QStringList() << true;
    QTest::newRow("Markdown") << "out.md" << QStringList() << false;
}

void TestCommandLine::exportAndImportBack()
{
    QFETCH(QString, target);
    QFETCH(QStringList, options);
    QFETCH(bool, keepsIconsAndDates);
    QTemporaryDir dir;
    const QString source = dir.filePath("Sample.cds");
    writeSampleOutline(source);
    const Run out = vantrel(QStringList{"--export", source, dir.filePath(target)} + options);
    QCOMPARE(out.status, 0);
    // The count covers all levels: two items at the top and four below Home.
    QVERIFY(out.out.startsWith("Exported 6 items"));
    QVERIFY(out.err.isEmpty());
    // No --format is given, so the import has to tell the format from the extension, as the export
    // did.
    const Run in = vantrel({"--import", dir.filePath(target), dir.filePath("Back.cds")});
    QCOMPARE(in.status, 0);
    QCOMPARE(in.out, QStringLiteral("Imported 6 items from \"%1\" into \"%2\".\n")
                         .arg(QDir::toNativeSeparators(dir.filePath(target)), QDir::toNativeSeparators(dir.filePath("Back.cds"))));

    // Both sides are read by the same reader, so what remains to differ is what the export or the
    // import changed. They are not const because they may be evened out below.
    ImportedOutline expected = OutlineFileEntries::read(source);
    ImportedOutline actual = OutlineFileEntries::read(dir.filePath("Back.cds"));
    if (!keepsIconsAndDates) {
        // Markdown carries neither: items come back as folders when they have sub-items.
        std::function<void(OutlineEntry &)> clear = [&clear](OutlineEntry &entry) {
            // Goes through all levels; the lambda is held in a std::function so that it can call
            // itself. The root is left alone, as only its children are compared.
            for (OutlineEntry &child : entry.children) {
                child.created = QDateTime();
                // The rule by which Markdown items come back: 1 with sub-items, 2 without. In the
                // sample this turns Deep from 2 to 1 and Deeper from 1 to 2.
                child.iconType = child.children.empty() ? 2 : 1;
                clear(child);
            }
        };
        // Applied to both outlines. Changing only the expected one would leave the dates and icons
        // of the imported one to cause a difference.
        clear(expected.root);
        clear(actual.root);
    }
    QCOMPARE(actual.root.children == expected.root.children, true);
}

void TestCommandLine::exportsTheReportAsPdf()
{
    QTemporaryDir dir;
    writeSampleOutline(dir.filePath("Sample.cds"));
    const Run run = vantrel({"--export", dir.filePath("Sample.cds"), dir.filePath("Sample.pdf")});
    QCOMPARE(run.status, 0);
    const QByteArray pdf = fileBytes(dir.filePath("Sample.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.contains("/Type /Page"));
    // The exact list of files also shows that no temporary file was left beside the report.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Sample.cds", "Sample.pdf"}));
}

void TestCommandLine::forceReplaces()
{
    QTemporaryDir dir;
    writeSampleOutline(dir.filePath("Sample.cds"));
    writeBytes(dir.filePath("bookmarks.html"), "old");
    // The target already exists, so --force is needed, and --format names bookmarks explicitly
    // instead of leaving the choice to the .html extension.
    const Run run = vantrel({"--export", dir.filePath("Sample.cds"), dir.filePath("bookmarks.html"), "--format",
                             "bookmarks", "--force"});
    QCOMPARE(run.status, 0);
    QVERIFY(fileBytes(dir.filePath("bookmarks.html")).startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    // Imports over the very outline that was exported, without --format: the file has to be
    // recognised as bookmarks. Six items afterwards mean that none was lost or doubled on the way.
    const Run back = vantrel({"--import", dir.filePath("bookmarks.html"), dir.filePath("Sample.cds"), "--force"});
    QCOMPARE(back.status, 0);
    QCOMPARE(OutlineFileEntries::read(dir.filePath("Sample.cds")).root.descendantCount(), 6);
}

void TestCommandLine::optionsInAnyOrder_data()
{
    QTest::addColumn<QStringList>("arguments");   // %1 the source outline, %2 the target
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("holds");        // what the written file holds

    const QByteArray opml = "<?xml";
    // Targets named old.opml exist before the run and so need --force; the other targets are new
    // and do without it.
    QTest::newRow("--export --force A B") << QStringList{"--export", "--force", "%1", "%2"} << "old.opml" << opml;
    // The extension .xyz says nothing, so the format can come only from --format.
    QTest::newRow("--export --format opml A B") << QStringList{"--export", "--format", "opml", "%1", "%2"}
                                                << "out.xyz" << opml;
    // The first file name is the source and the second the target, wherever --export stands among
    // them.
    QTest::newRow("A --export B") << QStringList{"%1", "--export", "%2"} << "out.opml" << opml;
    QTest::newRow("A B --force --export") << QStringList{"%1", "%2", "--force", "--export"} << "old.opml" << opml;
    QTest::newRow("--export=A B") << QStringList{"--export=%1", "%2"} << "out.opml" << opml;
    QTest::newRow(".txt with --format markdown") << QStringList{"--format=markdown", "--export", "%1", "%2"}
                                                 << "notes.txt" << QByteArray("- **Home**");
}

void TestCommandLine::optionsInAnyOrder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);
    QFETCH(QByteArray, holds);
    QTemporaryDir dir;
    writeSampleOutline(dir.filePath("Sample.cds"));
    writeBytes(dir.filePath("old.opml"), "old");
    // Both placeholders are put in as full paths: %1 the sample outline, %2 the target of this
    // row.
    for (QString &argument : arguments)
        argument.replace("%1", dir.filePath("Sample.cds")).replace("%2", dir.filePath(target));

    const Run run = vantrel(arguments);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY(run.out.startsWith("Exported 6 items"));
    // On failure, the first 40 bytes are shown, enough to see which format was written instead.
    QVERIFY2(fileBytes(dir.filePath(target)).contains(holds), fileBytes(dir.filePath(target)).left(40).constData());
}

// A bookmarks file imported on the command line opens in the window with every item in its place.
void TestCommandLine::importsIntoAnOutlineTheWindowOpens()
{
    // The window is declared last and so destroyed first, while the folder and the dialogs it
    // works with are still there.
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    window.FormShow();
    const QString target = root.file("Files/Bookmarks.cds");
    const Run run = vantrel({"--import", QFINDTESTDATA("data/interchange/browser-bookmarks.html"), target});
    QCOMPARE(run.status, 0);
    window.OpenDataFile(target);
    QStringList lines;
    treeLines(window.TreeView1->outline()->root(), 1, lines);
    // Folders get icon 1, even the empty one, and links get icon 2. Recipes is on level 2, with
    // Baking on 3 and Bread on 4, so a folder closed too early or too late shows in the numbers.
    // Tags and keywords arrive among the comments.
    QCOMPARE(lines, (QStringList{
                        "1 Bookmarks Toolbar | Add bookmarks to this folder to see them on the toolbar |  |  | icon 1 | photo no",
                        "2 Docs & Guides – Example | Reference pages | https://www.example.com/docs?a=1&b=2 |  | icon 2 | photo no",
                        "2 Recipes |  |  |  | icon 1 | photo no",
                        "3 Café Soup 🍲 |  | https://food.example.org/soup | Tags: soup,winter | icon 2 | photo no",
                        "3 Baking |  |  |  | icon 1 | photo no",
                        "4 Bread <sourdough> |  | https://food.example.org/bread |  | icon 2 | photo no",
                        "1 News |  | https://news.example.net/ | Keyword: news | icon 2 | photo no",
                        "1 Plan (local file) |  | /home/ada/Documents/plan.pdf |  | icon 2 | photo no",
                        "1 Empty folder |  |  |  | icon 1 | photo no",
                    }));
}

// An outline saved by the window, exported and imported back, opens with the same items.
void TestCommandLine::windowOutlineGoesOutAndComesBack()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    window.FormShow();
    const QString source = root.file("Files/Sample.cds");
    writeSampleOutline(source);
    window.OpenDataFile(source);
    QStringList before;
    treeLines(window.TreeView1->outline()->root(), 1, before);
    // Without this check, two empty lists would compare equal at the end and the test would prove
    // nothing.
    QCOMPARE(before.size(), 6);
    // The window's own save writes the file that is exported.
    window.SaveOutlineFile(source);

    // Goes through OPML because that format keeps the icons, which are part of the compared lines.
    QCOMPARE(vantrel({"--export", source, root.file("Sample.opml")}).status, 0);
    QCOMPARE(vantrel({"--import", root.file("Sample.opml"), root.file("Files/Back.cds")}).status, 0);
    window.OpenDataFile(root.file("Files/Back.cds"));
    QStringList after;
    // The tree is asked for its root again, since the window has loaded another file in the
    // meantime.
    treeLines(window.TreeView1->outline()->root(), 1, after);
    QCOMPARE(after, before);
}

// The program itself: no display, no window, the exit status and one line on the error stream.
void TestCommandLine::theProgramRunsWithoutDisplay()
{
    QTemporaryDir dir;
    writeSampleOutline(dir.filePath("Sample.cds"));
    // Starts from the real environment, so the program still finds its libraries, and takes out
    // whatever names a display. QT_QPA_PLATFORM goes too: a test run with "offscreen" would pass
    // it on and hide a need for a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    // Starts the built program, waits up to a minute and returns exit code, output and errors. It
    // does not tell a crash from a normal end, so the window case below uses its own QProcess.
    const auto runProgram = [&](const QStringList &arguments) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(VANTREL_PROGRAM, arguments);
        program.waitForFinished(60000);
        return std::make_tuple(program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
                               QString::fromUtf8(program.readAllStandardError()));
    };
    // The report is the export to try here, because laying out pages needs fonts and painting,
    // which have to work without a display.
    const auto [status, out, err] = runProgram({"--export", dir.filePath("Sample.cds"), dir.filePath("Sample.pdf")});
    QCOMPARE(status, 0);
    QVERIFY(out.startsWith("Exported 6 items"));
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QVERIFY(fileBytes(dir.filePath("Sample.pdf")).startsWith("%PDF-"));

    // A source that does not exist: status 1, a single line of explanation and no new outline.
    const auto [failed, nothing, reason] = runProgram({"--import", dir.filePath("none.opml"), dir.filePath("New.cds")});
    QCOMPARE(failed, 1);
    QVERIFY(nothing.isEmpty());
    QCOMPARE(reason.count('\n'), 1);
    QVERIFY2(reason.startsWith("vantrel: Cannot import"), qPrintable(reason));
    QVERIFY(!QFileInfo::exists(dir.filePath("New.cds")));

    // The window has nowhere to go: one line and status 1, not an abort; nothing is made.
    QTemporaryDir empty;
    QProcess window;
    window.setProcessEnvironment(environment);
    // The program runs in an empty folder, so anything it makes in its working directory is seen
    // by the check below.
    window.setWorkingDirectory(empty.path());
    window.start(VANTREL_PROGRAM, QStringList());
    QVERIFY(window.waitForFinished(60000));
    // Checked before the exit code, which means something only if the process ended by itself and
    // was not aborted.
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 1);
    const QString noDisplay = QString::fromUtf8(window.readAllStandardError());
    QCOMPARE(noDisplay.count('\n'), 1);
    QVERIFY2(noDisplay.startsWith("vantrel: no display"), qPrintable(noDisplay));
    QVERIFY(QDir(empty.path()).isEmpty());

    // An unknown option: the usage on one line and status 2, with or without a display.
    const auto [unknown, none, usage] = runProgram({"--frobnicate"});
    QCOMPARE(unknown, 2);
    QVERIFY(none.isEmpty());
    QCOMPARE(usage.count('\n'), 1);
    QVERIFY2(usage.contains("Usage: vantrel"), qPrintable(usage));
}

void TestCommandLine::unreachableDisplayEndsWithOneLine_data()
{
    QTest::addColumn<QString>("platform");   // QT_QPA_PLATFORM; "" leaves it unset
    QTest::addColumn<QStringList>("arguments");
    // The rows reach the same unreachable display in different ways: through DISPLAY alone, with
    // the platform named as well, and through Qt's own -display option.
    QTest::newRow("DISPLAY set, no platform chosen") << "" << QStringList();
    QTest::newRow("DISPLAY set, xcb chosen") << "xcb" << QStringList();
    QTest::newRow("-display given") << "" << QStringList{"-display", ":99"};
}

// A display that is named but has no server behind it: one line naming it and status 1, never
// an abort; nothing is made in the folder.
void TestCommandLine::unreachableDisplayEndsWithOneLine()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, arguments);
    // An X server for display 99 listens on this socket. If there is one, the display can be
    // reached and the case cannot be tested.
    if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X99")))
        QSKIP("a display :99 is running here");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With a Wayland display at hand, Qt could open the window there and never try :99.
    environment.remove("WAYLAND_DISPLAY");
    // Logging rules inherited from the test run could add lines to the error stream or hide some,
    // and that stream is compared as a whole.
    environment.remove("QT_LOGGING_RULES");
    environment.insert("DISPLAY", ":99");
    // An empty platform means that the variable is removed, not set to nothing, so a value from
    // the test run cannot decide the platform.
    if (platform.isEmpty())
        environment.remove("QT_QPA_PLATFORM");
    else
        environment.insert("QT_QPA_PLATFORM", platform);
    QTemporaryDir empty;
    QProcess window;
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(empty.path());
    window.start(VANTREL_PROGRAM, arguments);
    QVERIFY(window.waitForFinished(60000));
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 1);
    const QString said = QString::fromUtf8(window.readAllStandardError());
    // Compares the complete error output, so Qt's own messages about the platform plugin must not
    // appear beside this line.
    QCOMPARE(said, QStringLiteral("vantrel: cannot open the display \":99\"; --export and --import work without "
                                  "one\n"));
    QVERIFY(window.readAllStandardOutput().isEmpty());
    QVERIFY(QDir(empty.path()).isEmpty());
}

// Supplies main with an application object for the tests that open the window in this process. The
// runs through QProcess have their own.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
