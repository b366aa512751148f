// The interchange formats without a window: reading real-looking files of other programs,
// round trips of every format this program writes, the limits an import is fitted to, and bad
// input.
#include "TestSupport.h"

#include "interchange/BookmarksReader.h"
#include "interchange/BookmarksWriter.h"
#include "interchange/EntryDates.h"
#include "interchange/EntryTreeBuilder.h"
#include "interchange/HtmlWriter.h"
#include "interchange/ImportFitting.h"
#include "interchange/InterchangeError.h"
#include "interchange/InterchangeFiles.h"
#include "interchange/InterchangeFormat.h"
#include "interchange/MarkdownReader.h"
#include "interchange/MarkdownWriter.h"
#include "interchange/OpmlReader.h"
#include "interchange/OpmlWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One line per item: indent by level, then name | description | link | comments (line breaks shown as "/").
void describeInto(const OutlineEntry &entry, int level, QStringList &lines, bool withIcons)
{
    // The root is only a container: its children are printed at level 0 and its own name never
    // appears, so tests that care about the title compare root.name separately.
    for (const OutlineEntry &child : entry.children) {
        QString line = QString(2 * level, QLatin1Char(' ')) + child.name;
        // The three extras have fixed places, so an item with only a link reads "name |  | link",
        // the empty description still holding its place.
        QStringList extras = {QString(child.description).replace(QLatin1Char('\n'), QLatin1Char('/')), child.link,
                              QString(child.comments).replace(QLatin1Char('\n'), QLatin1Char('/'))};
        // Empty extras are dropped from the end only. Dropping one in the middle would make a link
        // look like a description.
        while (!extras.isEmpty() && extras.last().isEmpty())
            extras.removeLast();
        if (!extras.isEmpty())
            line += QStringLiteral(" | ") + extras.join(QStringLiteral(" | "));
        // The number is the raw iconType value, so the expected lists below depend on the values
        // of that enumeration.
        if (withIcons)
            line += QStringLiteral(" #%1").arg(child.iconType);
        lines.append(line);
        // A child's lines follow its own line directly, so the list shows the order of the items
        // as well as their nesting.
        describeInto(child, level + 1, lines, withIcons);
    }
}

QStringList describe(const OutlineEntry &root, bool withIcons = false)
{
    QStringList lines;
    describeInto(root, 0, lines, withIcons);
    return lines;
}

QByteArray pngOf(const QColor &color, int size = 8)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes straight into bytes, and it has to be open before the image is saved to
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

OutlineEntry entry(const QString &name, std::vector<OutlineEntry> children = {})
{
    OutlineEntry made;
    made.name = name;
    // The icon is chosen before the children are moved away on the next line. After the move the
    // vector could look empty and every item would become a document.
    made.iconType = children.empty() ? OutlineEntry::DocumentIcon : OutlineEntry::FolderIcon;
    made.children = std::move(children);
    return made;
}

// An outline that uses every field, with the texts that are hardest to carry through each format.
OutlineEntry richOutline()
{
    OutlineEntry root;
    root.name = QStringLiteral("Rich & <odd> \"title\"");
    // Made without children, so entry() gives it the document icon. The folder icon is set by hand
    // below, before the children are attached.
    OutlineEntry projects = entry(QStringLiteral("Projects"));
    projects.description = QStringLiteral("Everything *current* — see [notes]");
    // Lines that Markdown would take for a heading or a numbered list, an indent, an empty line,
    // HTML tags and a backslash: a writer that does not escape them changes the text or the
    // structure on the way back.
    projects.comments = QStringLiteral("First line\n  indented line\n# not a heading\n1. not a list\n\nSecond "
                                       "paragraph with <b>tags</b> & \\ backslash_");
    // Whole seconds in local time. A fraction of a second would be lost in a format that stores
    // seconds, and the comparison would then fail.
    projects.created = QDateTime(QDate(2026, 3, 14), QTime(9, 12, 44));
    projects.photo = pngOf(Qt::red);
    projects.iconType = OutlineEntry::FolderIcon;

    OutlineEntry site = entry(QStringLiteral("Site: a*b_c [x] `code`"));
    // The space, the ampersand and the angle brackets each need different care in XML, HTML and
    // Markdown, and the link still has to come back character for character.
    site.link = QStringLiteral("https://example.com/a b?x=1&y=<2>#frag");
    site.description = QStringLiteral("- starts with a dash");
    site.iconType = OutlineEntry::DocumentIcon;
    site.created = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));

    OutlineEntry file = entry(QStringLiteral("Ünïcødé 文件 ☺"));
    file.link = QStringLiteral("/home/ada/Documents/plan (final).pdf");
    // Another colour and size than the photo of Projects, so that two photos swapped in a round
    // trip are noticed.
    file.photo = pngOf(Qt::blue, 12);
    // Spaces at the end of a line and a tab at the start of one are what a Markdown or XML reader
    // most easily drops or changes.
    file.comments = QStringLiteral("trailing spaces  \n\ttab first");
    // A folder icon on an item without sub-items cannot be worked out from the structure. It comes
    // back only if the format stores the icon, which is why markdownRoundTrip switches the icon
    // comparison off.
    file.iconType = OutlineEntry::FolderIcon;

    projects.children = {site, file};

    // Twelve levels, the most an outline holds.
    OutlineEntry deep = entry(QStringLiteral("Level 12"));
    // Built from the inside out: "Level 12" is wrapped in "Level 11" and so on up to "Level 2".
    // That one becomes a child of Projects, which is level 1, so the chain ends exactly at level
    // 12.
    for (int level = 11; level >= 2; --level)
        deep = entry(QStringLiteral("Level %1").arg(level), {deep});
    projects.children.push_back(deep);

    // The children are copied in, so projects has to be complete by now. Later changes to it would
    // not reach the root.
    root.children = {projects, entry(QStringLiteral("Second top item"))};
    return root;
}

// Compares two outlines item by item, on the fields the format carries.
struct Fields
{
    // Every field is on by default and a test switches off what its format cannot carry. Name and
    // link have no switch, since they are compared for every format.
    bool description = true;
    bool comments = true;
    bool icons = true;
    bool created = true;
    bool photos = true;
};

void compareEntries(const OutlineEntry &actual, const OutlineEntry &expected, const Fields &fields, const QString &where)
{
    // The counts are compared first because the loop runs over the expected children and reads the
    // actual ones at the same index.
    QCOMPARE(int(actual.children.size()), int(expected.children.size()));
    for (std::size_t i = 0; i < expected.children.size(); ++i) {
        const OutlineEntry &a = actual.children[i];
        const OutlineEntry &e = expected.children[i];
        // The path of names down to the item, such as "/Projects/Level 2", goes into each message,
        // because one comparison covers the whole tree.
        const QString at = where + QLatin1Char('/') + e.name;
        QVERIFY2(a.name == e.name, qPrintable(at + QStringLiteral(": name ") + a.name));
        QVERIFY2(a.link == e.link, qPrintable(at + QStringLiteral(": link ") + a.link));
        if (fields.description)
            QVERIFY2(a.description == e.description, qPrintable(at + QStringLiteral(": description ") + a.description));
        if (fields.comments)
            QVERIFY2(a.comments == e.comments, qPrintable(at + QStringLiteral(": comments ") + a.comments));
        if (fields.icons)
            QVERIFY2(a.iconType == e.iconType, qPrintable(at + QStringLiteral(": icon")));
        if (fields.created)
            QVERIFY2(a.created == e.created, qPrintable(at + QStringLiteral(": created ") + a.created.toString()));
        if (fields.photos)
            QVERIFY2(a.photo == e.photo, qPrintable(at + QStringLiteral(": photo")));
        compareEntries(a, e, fields, at);
        // A failed check returns only from the call it stands in. Without this test the callers
        // further up would go on comparing after the first difference and bury it under later
        // failures.
        if (QTest::currentTestFailed())
            return;
    }
}

QString sample(const QString &name)
{
    // The macro looks for the file near the sources and the test program, so the tests do not
    // depend on the directory they are started from.
    return QFINDTESTDATA(QStringLiteral("data/interchange/") + name);
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed start value gives the same bytes on every run, so a failure can be repeated. The
    // multiplication wraps at 32 bits, which is well defined for an unsigned type.
    quint32 state = 12345;
    for (char &byte : bytes) {
        state = state * 1103515245u + 12345u;
        // Takes the highest byte, because the low bits of such a generator repeat after a short
        // cycle and would give a regular pattern.
        byte = char(state >> 24);
    }
    return bytes;
}

// A browser's bookmarks file with one folder of `count` bookmarks, each <DT> left unclosed and
// without a description, and a second folder after it.
QByteArray bookmarkFolder(int count)
{
    QByteArray file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                      "charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n"
                      "    <DT><H3>Big</H3>\n    <DL><p>\n";
    // Numbering starts at 1, so the last bookmark is named after count itself, which
    // everyBookmarkOfABigFolderArrives uses to check the end of the list.
    for (int i = 1; i <= count; ++i)
        file += "        <DT><A HREF=\"https://example.com/" + QByteArray::number(i) + "\" ADD_DATE=\"1700000000\">Link " +
                QByteArray::number(i) + "</A>\n";
    // The folder "After" shows whether the reader finds its way back to the top level once the big
    // folder closes. If it lost its place, "After" would land inside "Big" or go missing.
    file += "    </DL><p>\n    <DT><H3>After</H3>\n    <DL><p>\n        <DT><A HREF=\"https://example.com/last\">Last</A>\n"
            "    </DL><p>\n</DL>\n";
    return file;
}

// The outline an import gives after it is fitted to an empty outline.
ImportedOutline fitted(ImportedOutline outline)
{
    // The messages fit() returns are not used, and the notes from reading are cleared, so that the
    // result stands for the items alone.
    ImportFitting::fit(outline, EntryTreeBuilder::MaxLevels, EntryTreeBuilder::MaxItems);
    outline.notes.clear();
    return outline;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test: it is called before the test of the same name and fills the rows which that test then
// fetches.
class TestInterchange : public QObject
{
    Q_OBJECT
private slots:
    void readsFilesOfOtherPrograms_data();
    void readsFilesOfOtherPrograms();
    void readsBookmarkDatesAndTitle();
    void saysWhatAnImportChanged_data();
    void saysWhatAnImportChanged();
    void everyBookmarkOfABigFolderArrives_data();
    void everyBookmarkOfABigFolderArrives();
    void bookmarksExportIsFaithful();
    void opmlKeepsFeedSubscriptions();
    void readsMarkdownPhotoBesideTheFile();

    void opmlRoundTripLosesNothing();
    void markdownRoundTrip();
    void bookmarksRoundTrip();
    void opmlOutputIsWellFormedWithAnyText();
    void htmlPage();

    void fitsImportToTheOutline_data();
    void fitsImportToTheOutline();
    void refusesWhatCannotFit_data();
    void refusesWhatCannotFit();
    void nestingBeyondTheReaderIsPlacedAtLevel12_data();
    void nestingBeyondTheReaderIsPlacedAtLevel12();

    void badInputs_data();
    void badInputs();
    void refusesHugeFileUnread();
    void formatsFromNamesAndExtensions_data();
    void formatsFromNamesAndExtensions();
    void writeNeverReplacesWithoutBeingTold();
    void datesBothWays();
};

void TestInterchange::readsFilesOfOtherPrograms_data()
{
    // Column names and types have to match the QFETCH lines of the test exactly. A mismatch shows
    // up only when the test runs, not when it is compiled.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("expected");

    // The fields are name, description, link and comments. "Garden Blog" uses all four: the
    // address of the feed is its link, while type and web page become two lines of comments.
    QTest::newRow("outliner OPML") << "outliner-export.opml" << "opml"
                                   << QStringList{
                                          "Vegetable beds |  |  | Rotate the beds every year./Bed 3 needs lime. #1",
                                          "  Tomatoes & peppers |  |  | Start indoors in March #2",
                                          "  Beans #1",
                                          "    Runner beans — \"Scarlet\" #2",
                                          "    Broad beans #2",
                                          "Suppliers #1",
                                          "  Seed catalogue |  | https://seeds.example.org/catalogue?year=2026&lang=en #2",
                                          "  Garden Blog | Weekly tips | https://blog.example.net/feed.xml | "
                                          "Type: rss/Web page: https://blog.example.net/ #2",
                                          "Ideas ☘ für später #2",
                                      };
    // "Empty folder" ends in #2 here, but the one in the browser bookmarks row ends in #1. An OPML
    // item without sub-items comes in with the document icon, whereas a bookmarks file marks a
    // folder as such even when it is empty.
    QTest::newRow("feed list OPML 1.0, Latin-1") << "feed-subscriptions.opml" << "opml"
                                                 << QStringList{
                                                        "News #1",
                                                        "  World Desk |  | http://news.example.com/world.rss | "
                                                        "Type: rss/Web page: http://news.example.com/world #2",
                                                        "  Café Café |  | http://cafe.example.com/rss | Type: rss #2",
                                                        "Empty folder #2",
                                                    };
    // Tags and keywords have no field of their own and arrive as lines of the comments. The link
    // to a local file is expected as a plain path, not as a file address.
    QTest::newRow("browser bookmarks") << "browser-bookmarks.html" << "bookmarks"
                                       << QStringList{
                                              "Bookmarks Toolbar | Add bookmarks to this folder to see them on the toolbar #1",
                                              "  Docs & Guides – Example | Reference pages | https://www.example.com/docs?a=1&b=2 #2",
                                              "  Recipes #1",
                                              "    Café Soup 🍲 |  | https://food.example.org/soup | Tags: soup,winter #2",
                                              "    Baking #1",
                                              "      Bread <sourdough> |  | https://food.example.org/bread #2",
                                              "News |  | https://news.example.net/ | Keyword: news #2",
                                              "Plan (local file) |  | /home/ada/Documents/plan.pdf #2",
                                              "Empty folder #1",
                                          };
    QTest::newRow("bookmarks with the first folder outside a list")
        << "browser-bookmarks-lower.html" << "bookmarks"
        << QStringList{
               "Favourites bar #1",
               "  Mail |  | https://mail.example.com/ #2",
               "  Work #1",
               "    Wiki |  | https://intranet.example.com/wiki/Main_Page #2",
           };
    QTest::newRow("bookmarks declared ISO-8859-1") << "bookmarks-latin1.html" << "bookmarks"
                                                  << QStringList{
                                                         "München & Köln #1",
                                                         "  Straße – café | Grüße aus Ägypten | http://www.example.de/straße #2",
                                                     };
    // The curly quotes, the euro sign and the ellipsis lie in the range where windows-1252 has
    // characters and ISO-8859-1 has control codes, so decoding the file as ISO-8859-1 would fail
    // this row.
    QTest::newRow("bookmarks in windows-1252, undeclared")
        << "bookmarks-undeclared-1252.html" << "bookmarks"
        << QStringList{"“Quoted” price € 5 … naïve |  | https://shop.example.com/ #2"};
    QTest::newRow("bookmarks declared macintosh") << "bookmarks-macintosh.html" << "bookmarks"
                                                 << QStringList{"Crème brûlée |  | https://example.fr/ #2"};
    // The double slash in the description stands for an empty line between two paragraphs, which
    // has to survive. Links with the schemes place: and javascript: are taken over as they are.
    QTest::newRow("bookmarks with tags, keyword, notes and other schemes")
        << "bookmarks-tags-and-notes.html" << "bookmarks"
        << QStringList{
               "Dictionary | Look a word up./Second line of the note.//After a blank line. | https://dict.example.org/?q=%s "
               "| Tags: words,reference/Keyword: dict #2",
               "Most Visited |  | place:sort=8&maxResults=10 #2",
               "Show title |  | javascript:alert(document.title) #2",
           };
    QTest::newRow("markdown in windows-1252") << "notes-windows-1252.md" << "markdown"
                                             << QStringList{"Café au lait #1", "  “Quoted” naïve € 2 #2"};
    // The five lines of front matter, both rulers included, become comments of the first item
    // instead of items. saysWhatAnImportChanged checks the note that goes with this.
    QTest::newRow("markdown with front matter")
        << "front-matter.md" << "markdown"
        << QStringList{"Pack the tent |  |  | ---/title: Weekend notes/tags: [travel, coast]/date: 2026-05-01/--- #2",
                       "Check the tides #2"};
    // The long last line stays whole as a name: reading does not shorten it.
    QTest::newRow("markdown notes") << "notes.md" << "markdown"
                                    << QStringList{
                                           "Trip to the coast |  |  | Packing and bookings for the long weekend. #1",
                                           "  Bookings #1",
                                           "    Harbour Hotel | two nights, sea view | https://hotel.example.com/rooms?id=12&night=2 #1",
                                           "      Check-in after 3 pm #2",
                                           "      Parking: garage on Quay Street #2",
                                           "    Ferry | 09:40 from the north pier |  | Tickets are in the e-mail from Friday./Bring the booking code. #2",
                                           "  Packing #1",
                                           "    Clothes #1",
                                           "      Rain jacket #2",
                                           "      Walking boots #2",
                                           "    Camera |  |  | charge both batteries #2",
                                           "    A very long line that goes on and on about everything that must not be forgotten before leaving the house #2",
                                       };
}

void TestInterchange::readsFilesOfOtherPrograms()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(QStringList, expected);
    // The result of forImport is dereferenced directly, so each row needs a format name that an
    // import knows. The bare file name is enough there, since the format follows from names alone.
    const ImportedOutline outline = InterchangeFiles::read(sample(file), *InterchangeFormats::forImport(file, format));
    QCOMPARE(describe(outline.root, true), expected);
    // None of these files nests deeper than the reader keeps, so no item may have been moved up.
    QCOMPARE(outline.flattened, 0);
}

void TestInterchange::readsBookmarkDatesAndTitle()
{
    const ImportedOutline bookmarks =
        InterchangeFiles::read(sample("browser-bookmarks.html"), InterchangeFormat::Bookmarks);
    QCOMPARE(bookmarks.root.name, QStringLiteral("Bookmarks"));
    // The folder has a date of its own, 100 seconds before that of its first bookmark, so a date
    // assigned to the wrong one of the two is noticed.
    QCOMPARE(bookmarks.root.children[0].created, QDateTime::fromSecsSinceEpoch(1700000000));
    QCOMPARE(bookmarks.root.children[0].children[0].created, QDateTime::fromSecsSinceEpoch(1700000100));
    // Microseconds, as some browsers write them, are the same second.
    const ImportedOutline other =
        InterchangeFiles::read(sample("browser-bookmarks-lower.html"), InterchangeFormat::Bookmarks);
    QCOMPARE(other.root.children[0].children[0].created, QDateTime::fromSecsSinceEpoch(1609459200));

    const ImportedOutline opml = InterchangeFiles::read(sample("outliner-export.opml"), InterchangeFormat::Opml);
    QCOMPARE(opml.root.name, QStringLiteral("Garden Plans"));
}

void TestInterchange::saysWhatAnImportChanged_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("note");

    // The note and the items column both say 5: what was read before the file breaks off is kept,
    // and the user is told the number.
    QTest::newRow("bookmark file cut short")
        << "bookmarks-truncated.html" << "bookmarks" << 5
        << "The file ends early (its bookmark lists are not closed): 5 entries were read.";
    QTest::newRow("front matter") << "front-matter.md" << "markdown" << 2
                                  << "The front matter at the top of the file (5 lines) was kept in the comments of "
                                     "the first item, \"Pack the tent\".";
    // The nine items are the nine lines expected for this file in readsFilesOfOtherPrograms_data.
    // An empty note means that there must be no notes.
    QTest::newRow("whole bookmark file") << "browser-bookmarks.html" << "bookmarks" << 9 << QString();
}

void TestInterchange::saysWhatAnImportChanged()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(int, items);
    QFETCH(QString, note);
    const ImportedOutline outline = InterchangeFiles::read(sample(file), *InterchangeFormats::forImport(file, format));
    QCOMPARE(outline.root.descendantCount(), items);
    // The whole list is compared, so an additional note fails the test just as a missing one does.
    QCOMPARE(outline.notes, note.isEmpty() ? QStringList() : QStringList{note});
}

void TestInterchange::everyBookmarkOfABigFolderArrives_data()
{
    QTest::addColumn<int>("count");
    // With every <DT> left open, a parser that nests open elements goes one level deeper for each
    // bookmark, and any limit on depth then cuts the folder short. 253 and 254 test both sides of
    // such a limit, and 5,000 goes far beyond it.
    QTest::newRow("253, where the parser used to stop") << 253;
    QTest::newRow("254") << 254;
    QTest::newRow("5,000") << 5000;
}

void TestInterchange::everyBookmarkOfABigFolderArrives()
{
    QFETCH(int, count);
    const ImportedOutline outline = BookmarksReader::read(bookmarkFolder(count));
    QCOMPARE(int(outline.root.children.size()), 2);
    const OutlineEntry &big = outline.root.children[0];
    // The number must match exactly: too few means lost bookmarks, too many means that those of
    // the second folder ended up here.
    QCOMPARE(int(big.children.size()), count);
    QCOMPARE(big.children.back().name, QStringLiteral("Link %1").arg(count));
    QCOMPARE(big.children.back().link, QStringLiteral("https://example.com/%1").arg(count));
    // The last bookmark has nothing below it, so the unclosed entries were read as neighbours and
    // not as one inside the other.
    QVERIFY(big.children.back().children.empty());
    QCOMPARE(describe(outline.root.children[1]), QStringList{"Last |  | https://example.com/last"});
    QVERIFY(outline.notes.isEmpty());
}

// What the bookmarks export writes reads back as the same outline, also the second time: every
// link whatever its scheme, names and links longer than their fields, tags and keywords,
// descriptions of several lines, and items with a link and sub-items.
void TestInterchange::bookmarksExportIsFaithful()
{
    // Starts from the three items of the sample, which bring a description of several lines, tags,
    // a keyword and two unusual schemes.
    ImportedOutline source = BookmarksReader::read(fileBytes(sample("bookmarks-tags-and-notes.html")));
    // The name has 62 characters and the link below 20 + 260 = 280. Both have to reach the file
    // uncut, which the checks on the written text confirm further down.
    OutlineEntry longOne = entry(QStringLiteral("A name far longer than the fifty characters a name field holds"));
    longOne.link = QStringLiteral("https://example.com/") + QString(260, QLatin1Char('x'));
    OutlineEntry parent = entry(QStringLiteral("Parent with a link"), {entry(QStringLiteral("Child"))});
    parent.link = QStringLiteral("https://parent.example/");
    parent.children[0].link = QStringLiteral("https://child.example/");
    source.root.children.push_back(longOne);
    source.root.children.push_back(parent);
    // 1,230 bookmarks in folders of 123.
    for (int folder = 0; folder < 10; ++folder) {
        OutlineEntry made = entry(QStringLiteral("Folder %1").arg(folder));
        // Set by hand because entry() saw no children yet and chose the document icon. The
        // comparison below includes the icons.
        made.iconType = OutlineEntry::FolderIcon;
        for (int i = 0; i < 123; ++i) {
            OutlineEntry link = entry(QStringLiteral("Link %1").arg(i));
            link.link = QStringLiteral("https://example.com/%1/%2").arg(folder).arg(i);
            made.children.push_back(link);
        }
        source.root.children.push_back(made);
    }
    // The starting outline is fitted as well, so both sides of the comparison have been through
    // the same step and a difference can come only from writing or reading. It holds 3 + 1 + 2 +
    // 10 + 1,230 = 1,246 items.
    const ImportedOutline first = fitted(source);
    QVERIFY(first.root.descendantCount() > 1230);
    const ImportedOutline once = fitted(BookmarksReader::read(BookmarksWriter::write(first.root)));
    QCOMPARE(describe(once.root, true), describe(first.root, true));
    // The second pass catches errors that build up, such as an ampersand escaped once more on each
    // export.
    const ImportedOutline twice = fitted(BookmarksReader::read(BookmarksWriter::write(once.root)));
    QCOMPARE(describe(twice.root, true), describe(first.root, true));

    const QString written = QString::fromUtf8(BookmarksWriter::write(first.root));
    // The ampersand is escaped inside the attribute and the scheme is left alone. Comparing
    // outlines would not show this, since a reader could undo a mistake that the writer makes.
    QVERIFY(written.contains(QStringLiteral("<DT><A HREF=\"place:sort=8&amp;maxResults=10\"")));
    QVERIFY(written.contains(QStringLiteral("<DT><A HREF=\"javascript:alert(document.title)\"")));
    // The comment lines "Tags: words,reference" and "Keyword: dict" turn back into the attributes
    // from which a browser takes them.
    QVERIFY(written.contains(QStringLiteral("TAGS=\"words,reference\" SHORTCUTURL=\"dict\"")));
    QVERIFY(written.contains(longOne.name + QStringLiteral("</A>")));
    QVERIFY(written.contains(QStringLiteral("HREF=\"") + longOne.link + QLatin1Char('"')));
    // Browsers show the folder and, in it, its own link.
    QVERIFY(written.contains(QStringLiteral("<DT><H3>Parent with a link</H3>")));
    QVERIFY(written.contains(
        QStringLiteral("<DT><A HREF=\"https://parent.example/\" FOLDER_LINK=\"true\">Parent with a link</A>")));
}

// A feed list keeps its feeds: the link is the feed's address, the web page and type come back
// from the comments when the list is exported again.
void TestInterchange::opmlKeepsFeedSubscriptions()
{
    const ImportedOutline read = fitted(InterchangeFiles::read(sample("feed-subscriptions.opml"), InterchangeFormat::Opml));
    const QByteArray written = OpmlWriter::write(read.root);
    QXmlStreamReader xml(written);
    QStringList feeds;
    while (!xml.atEnd()) {
        // Only feeds carry xmlUrl, so folders are passed over and the list holds one line for each
        // feed.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.attributes().hasAttribute("xmlUrl")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // The note comes last so that its absence can be seen: an expected line ending in "|"
            // means that type and web page went back to their own attributes and were not written
            // into _note as well.
            feeds << QStringList{attributes.value("text").toString(), attributes.value("type").toString(),
                                 attributes.value("xmlUrl").toString(), attributes.value("htmlUrl").toString(),
                                 attributes.value("_note").toString()}
                         .join(QLatin1Char('|'));
        }
    }
    // The loop also ends when the parser meets an error, so without this check a file broken after
    // the last feed would pass.
    QVERIFY(!xml.hasError());
    QCOMPARE(feeds, (QStringList{"World Desk|rss|http://news.example.com/world.rss|http://news.example.com/world|",
                                 "Café Café|rss|http://cafe.example.com/rss||"}));
    // The written list has to give the same outline as the original, including the comments made
    // from type and web page.
    const ImportedOutline back = fitted(OpmlReader::read(written));
    QCOMPARE(describe(back.root, true), describe(read.root, true));
}

void TestInterchange::readsMarkdownPhotoBesideTheFile()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("pics");
    const QByteArray png = pngOf(Qt::green);
    // The space in this name is the reason for the angle brackets around the target below:
    // Markdown ends a plain link target at the first space.
    writeBytes(dir.filePath("pics/leaf one.png"), png);
    QImage(4, 4, QImage::Format_RGB32).save(dir.filePath("pics/bark.jpg"), "JPEG");
    // The targets are relative and have to be found from the folder of notes.md, not from the
    // directory the test runs in.
    writeBytes(dir.filePath("notes.md"), "- **Leaf**\n\n  ![leaf](<pics/leaf one.png>)\n"
                                         "- **Bark**\n\n  ![bark](pics/bark.jpg)\n"
                                         "- **Gone**\n\n  ![gone](pics/missing.png)\n");
    const ImportedOutline outline = InterchangeFiles::read(dir.filePath("notes.md"), InterchangeFormat::Markdown);
    // A PNG is kept byte for byte, without being encoded again.
    QCOMPARE(outline.root.children[0].photo, png);
    // The JPEG on disk arrives as PNG data, which decoding it explicitly as PNG proves. Its bytes
    // therefore cannot be compared, so the size is checked instead.
    QVERIFY(QImage::fromData(outline.root.children[1].photo, "PNG").size() == QSize(4, 4));
    // A picture that cannot be read stays as text, and the import says so.
    QVERIFY(outline.root.children[2].photo.isEmpty());
    // The alternative text and the target are both kept in the comments, so the reader of the
    // outline can still tell which picture was meant.
    QCOMPARE(outline.root.children[2].comments, QStringLiteral("gone <pics/missing.png>"));
    QCOMPARE(outline.notes.size(), 1);
    QVERIFY(outline.notes[0].contains("pics/missing.png"));
}

void TestInterchange::opmlRoundTripLosesNothing()
{
    const OutlineEntry source = richOutline();
    const ImportedOutline back = OpmlReader::read(OpmlWriter::write(source));
    // compareEntries starts at the children, so the title has to be compared here.
    QCOMPARE(back.root.name, source.name);
    // All fields are switched on, so for OPML icons, dates and photos have to return as exactly as
    // the texts.
    compareEntries(back.root, source, Fields(), QString());
}

void TestInterchange::markdownRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Rich Outline.md");
    const OutlineEntry source = richOutline();
    // The last argument forbids replacing an existing file. Here the path is new, so the call goes
    // through.
    InterchangeFiles::write(path, InterchangeFormat::Markdown, source, false);
    // Photos are written to a folder named after the file without its extension and numbered in
    // order. richOutline has two, on Projects and on the item with the file link, so 0001 and 0002
    // are expected.
    QVERIFY(QFileInfo::exists(dir.filePath("Rich Outline_files/0001.png")));
    QVERIFY(QFileInfo::exists(dir.filePath("Rich Outline_files/0002.png")));

    // Reads the file again through its path, because the photos can be found only from where the
    // file lies.
    const ImportedOutline back = InterchangeFiles::read(path, InterchangeFormat::Markdown);
    Fields fields;
    fields.icons = false;    // Markdown has no icons: items with sub-items come back as folders
    fields.created = false;
    // Descriptions, comments and photos remain switched on, so the hard texts of richOutline have
    // to survive the escaping of Markdown.
    compareEntries(back.root, source, fields, QString());
}

void TestInterchange::bookmarksRoundTrip()
{
    OutlineEntry source = richOutline();
    const ImportedOutline back = BookmarksReader::read(BookmarksWriter::write(source));
    QCOMPARE(back.root.name, source.name);
    // Folders and bookmarks, names, links and descriptions come back; a file link as its path.
    const OutlineEntry &projects = back.root.children[0];
    QCOMPARE(projects.name, QStringLiteral("Projects"));
    // Fields are checked one at a time here instead of through compareEntries. The comments and
    // photos of richOutline are not part of this comparison.
    QCOMPARE(projects.description, source.children[0].description);
    QCOMPARE(projects.created, source.children[0].created);
    QCOMPARE(projects.children[0].link, source.children[0].children[0].link);
    QCOMPARE(projects.children[0].created, source.children[0].children[0].created);
    QCOMPARE(projects.children[0].description, source.children[0].children[0].description);
    // Expected as the plain path /home/ada/... that went in, whatever form the link takes in the
    // file.
    QCOMPARE(projects.children[1].link, source.children[0].children[1].link);
    QCOMPARE(back.root.children[1].name, QStringLiteral("Second top item"));
    // The chain down to level 12 has to come back at its full depth, neither cut nor flattened.
    QCOMPARE(back.root.subLevels(), source.subLevels());

    // An item with both a link and sub-items is a folder whose first bookmark, marked, is its own
    // link: it reads back as one item.
    OutlineEntry folder = entry(QStringLiteral("Folder"), {entry(QStringLiteral("Child"))});
    // The link is added to an item that already has a child, and the child has no link of its own.
    // The result must still be two items, without a separate bookmark for the link of the folder.
    folder.link = QStringLiteral("https://folder.example/");
    OutlineEntry root;
    root.children = {folder};
    const ImportedOutline again = BookmarksReader::read(BookmarksWriter::write(root));
    QCOMPARE(describe(again.root), (QStringList{"Folder |  | https://folder.example/", "  Child"}));
}

void TestInterchange::opmlOutputIsWellFormedWithAnyText()
{
    OutlineEntry root;
    // XML 1.0 allows neither the bell character, nor the null character, nor half of a surrogate
    // pair, even in escaped form. The null and the surrogate are added as QChar because a string
    // literal is a poor way to carry them.
    OutlineEntry odd = entry(QStringLiteral("bell\a and nul") + QChar(0) + QStringLiteral(" and ") + QChar(0xD800));
    // An XML parser turns tabs and line breaks that stand raw in an attribute into spaces, so
    // these come back only if they were written in a protected form.
    odd.comments = QStringLiteral("tab\tline\r\nbreak");
    root.children = {odd};
    const QByteArray bytes = OpmlWriter::write(root);
    QXmlStreamReader xml(bytes);
    // Reads every token to the end, because the parser reports an error only when it reaches the
    // place.
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Other programs read the text without what XML cannot hold; this program reads it whole.
    QVERIFY(bytes.contains("text=\"bell and nul and \""));
    const ImportedOutline back = OpmlReader::read(bytes);
    // The name is compared with the original, forbidden characters included, so the cleaned text
    // attribute cannot be the only place where the name is stored.
    QCOMPARE(back.root.children[0].name, odd.name);
    QCOMPARE(back.root.children[0].comments, odd.comments);
}

void TestInterchange::htmlPage()
{
    // Eleven items of this outline have sub-items, Projects and "Level 2" to "Level 11", which
    // explains the 1 + 10 open blocks counted below.
    OutlineEntry root = richOutline();
    OutlineEntry script = entry(QStringLiteral("<script>alert(1)</script>"));
    script.link = QStringLiteral("javascript:alert(1)");
    // Added after the other top items and without children, so it does not change the number of
    // collapsible blocks.
    root.children.push_back(script);
    const QString html = QString::fromUtf8(HtmlWriter::write(root));
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    QVERIFY(html.contains("<title>Rich &amp; &lt;odd&gt; &quot;title&quot;</title>"));
    // Items with sub-items collapse and start open, so the page prints whole.
    QCOMPARE(html.count("<details open>"), 1 + 10);
    // A web address is escaped for HTML only, so its space stays a space. The local path in the
    // next check becomes a file address, where the space is encoded as %20.
    QVERIFY(html.contains("href=\"https://example.com/a b?x=1&amp;y=&lt;2&gt;#frag\""));
    QVERIFY(html.contains("href=\"file:///home/ada/Documents/plan%20(final).pdf\""));
    // The photo is embedded in the page as base64, so the page needs no picture files beside it.
    // pngOf is called again with the same arguments to get the bytes to look for.
    QVERIFY(html.contains("src=\"data:image/png;base64," + QString::fromLatin1(pngOf(Qt::red).toBase64()) + "\""));
    // The line break and the two spaces of the indent stand in the page as they are in the
    // comments.
    QVERIFY(html.contains("First line\n  indented line"));
    // Text is never markup, and a script link is shown, not followed.
    QVERIFY(!html.contains("<script>alert"));
    // These two checks belong together: the address must not become a link, but its text still has
    // to appear on the page.
    QVERIFY(!html.contains("href=\"javascript"));
    QVERIFY(html.contains("javascript:alert(1)"));
}

void TestInterchange::fitsImportToTheOutline_data()
{
    // The levels column is the number of levels free below the place of the import: 12 at the top,
    // 2 under a level-10 item, 1 under a level-11 item.
    QTest::addColumn<int>("levels");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("top level: all fits") << 12 << QStringList{"A", "  B", "    C", "      D"} << QStringList();
    // A takes level 11 and B level 12. C and D would be levels 13 and 14, so both move up beside B
    // and are counted as 2. The order of the file is kept.
    QTest::newRow("under a level-10 item") << 2 << QStringList{"A", "  B", "  C", "  D"}
                                           << QStringList{"2 items nested deeper than an outline holds (12 levels) "
                                                          "were placed at level 12."};
    QTest::newRow("under a level-11 item") << 1 << QStringList{"A", "B", "C", "D"}
                                           << QStringList{"3 items nested deeper than an outline holds (12 levels) "
                                                          "were placed at level 12."};
}

void TestInterchange::fitsImportToTheOutline()
{
    QFETCH(int, levels);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);
    ImportedOutline outline;
    // A chain of four, each inside the one before, so each level less moves exactly one item more.
    outline.root.children = {entry("A", {entry("B", {entry("C", {entry("D")})})})};
    // fit() changes the outline itself and returns the messages, so it has to run before the
    // outline is described. The room of 100 is ample, leaving depth as the only limit.
    QCOMPARE(ImportFitting::fit(outline, levels, 100), messages);
    QCOMPARE(describe(outline.root), expected);
}

void TestInterchange::refusesWhatCannotFit_data()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("message");
    // A, B and C make 3 items against room for 2, while 12 levels are more than enough, so only
    // the number of items can be the reason.
    QTest::newRow("more items than the outline can take")
        << 12 << 2 << "The file holds 3 items and the outline can take only 2 more (an outline holds at most 32,767 items).";
    // The other way round: there is plenty of room but no level left, and without any level
    // nothing can be moved up to fit.
    QTest::newRow("under a level-12 item") << 0 << 100 << "An outline holds at most 12 levels.";
}

void TestInterchange::refusesWhatCannotFit()
{
    QFETCH(int, levels);
    QFETCH(int, room);
    QFETCH(QString, message);
    ImportedOutline outline;
    outline.root.children = {entry("A", {entry("B"), entry("C")})};
    // Taken before the call to show that a refusal leaves the outline untouched instead of half
    // fitted.
    const QStringList before = describe(outline.root);
    try {
        ImportFitting::fit(outline, levels, room);
        // Reached only when nothing was thrown. It ends the test there, so a missing refusal
        // cannot pass unnoticed.
        QFAIL("not refused");
    } catch (const InterchangeError &error) {
        QCOMPARE(error.message(), message);
    }
    QCOMPARE(describe(outline.root), before);
}

void TestInterchange::nestingBeyondTheReaderIsPlacedAtLevel12_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("after");
    // The same tree is built three times, once in each format: L1 to L15 in a single chain, with
    // "after" inside L15 and so at level 16.
    QByteArray opml = "<opml><body>";
    QByteArray markdown;
    QByteArray bookmarks = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int level = 1; level <= 15; ++level) {
        opml += "<outline text=\"L" + QByteArray::number(level) + "\">";
        // Each level is indented by two more spaces, the width of "- ", which is what makes a
        // Markdown list item a child of the one above.
        markdown += QByteArray(2 * (level - 1), ' ') + "- L" + QByteArray::number(level) + "\n";
        bookmarks += "<DT><H3>L" + QByteArray::number(level) + "</H3>\n<DL><p>\n";
    }
    // Stands before the closing tags, so it belongs to L15 and not to the body.
    opml += "<outline text=\"after\"/>";
    for (int level = 1; level <= 15; ++level) {
        opml += "</outline>";
        bookmarks += "</DL><p>\n";
    }
    opml += "</body></opml>";
    bookmarks += "</DL>\n";
    markdown += QByteArray(2 * 15, ' ') + "- after\n";
    QTest::newRow("opml") << opml << "opml" << "after";
    QTest::newRow("markdown") << markdown << "markdown" << "after";
    // Puts the bookmark into the innermost list. The text searched for has to match what the loop
    // wrote for level 15 exactly, otherwise nothing is replaced and the row lacks its last item.
    bookmarks.replace("<DT><H3>L15</H3>\n<DL><p>\n", "<DT><H3>L15</H3>\n<DL><p>\n<DT><A HREF=\"http://a/\">after</A>\n");
    QTest::newRow("bookmarks") << bookmarks << "bookmarks" << "after |  | http://a/";
}

void TestInterchange::nestingBeyondTheReaderIsPlacedAtLevel12()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(QString, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("deep." + format);
    writeBytes(path, bytes);
    ImportedOutline outline = InterchangeFiles::read(path, *InterchangeFormats::forImport(path, format));
    // Reading alone already limits the depth to 12, before the outline is fitted to anything.
    QCOMPARE(outline.root.subLevels(), 12);
    // L13, L14, L15 and "after" were too deep, which makes four. L12 is at the last allowed level
    // and does not count.
    QCOMPARE(outline.flattened, 4);
    // Nothing is left to move here, because the outline already has 12 levels. The message comes
    // from what the reader counted, so that a move made while reading is still reported to the
    // user.
    const QStringList messages = ImportFitting::fit(outline, 12, 32767);
    QCOMPARE(messages, QStringList{"4 items nested deeper than an outline holds (12 levels) were placed at level 12."});
    // Level 12 holds L12 to L15 and "after", in the file's order.
    const OutlineEntry *level11 = &outline.root;
    // Follows the first child eleven times, from the root down to L11. at() throws if the chain is
    // shorter than expected.
    for (int level = 1; level <= 11; ++level)
        level11 = &level11->children.at(0);
    QCOMPARE(describe(*level11), (QStringList{"L12", "L13", "L14", "L15", after}));
}

void TestInterchange::badInputs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // The extension in the name column matters: it selects the reader, since the test passes no
    // format name.
    QTest::newRow("empty") << "empty.opml" << QByteArray() << "the file is empty";
    QTest::newRow("blank") << "blank.md" << QByteArray(" \n\n\t\n") << "the file is empty";
    // The body is closed while the outline element is still open.
    QTest::newRow("malformed XML") << "broken.opml" << QByteArray("<opml><body><outline text=\"a\"></body></opml>")
                                   << "it is not well-formed XML";
    QTest::newRow("not OPML") << "feed.opml" << QByteArray("<?xml version=\"1.0\"?><rss><channel/></rss>")
                              << "it is not an OPML file (its first element is <rss>, not <opml>)";
    QTest::newRow("OPML without body") << "head.opml" << QByteArray("<opml><head><title>x</title></head></opml>")
                                       << "it is not an OPML file (it has no <body>)";
    QTest::newRow("OPML without items") << "none.opml" << QByteArray("<opml><body></body></opml>") << "it holds no items";
    // The length is given because the data ends in three null bytes. Without it the text would
    // stop at the first of them and lose the bytes that mark it as binary.
    QTest::newRow("binary as OPML") << "binary.opml" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)
                                    << "it looks like binary data (not text), not an OPML file";
    // Content decides, not only the name.
    QTest::newRow("random bytes named .md") << "notes.md" << randomBytes(4096)
                                            << "it looks like binary data (not text), not a Markdown file";
    // A .txt file is read as Markdown, so almost any text would be accepted. The content has to be
    // recognised, or the XML would end up as items.
    QTest::newRow("OPML named .txt") << "list.txt" << fileBytes(sample("outliner-export.opml"))
                                     << "it looks like an OPML file, not a Markdown file";
    QTest::newRow("bookmarks named .opml") << "list.opml" << fileBytes(sample("browser-bookmarks.html"))
                                           << "it looks like a bookmarks file, not an OPML file";
    // On import .html stands for bookmarks, so the reason names that format and not a web page.
    QTest::newRow("OPML named .html") << "list.html" << fileBytes(sample("feed-subscriptions.opml"))
                                      << "it looks like an OPML file, not a bookmarks file";
    QTest::newRow("web page named .md") << "page.md" << QByteArray("<!DOCTYPE html>\n<html><body><p>x</p></body></html>")
                                        << "it looks like an HTML page, not a Markdown file";
    // Over the item limit, in one folder of unclosed <DT>s as browsers write them.
    QTest::newRow("bookmarks over the item limit") << "many.html" << bookmarkFolder(32768)
                                                   << "it holds more than 32,767 items";
    QTest::newRow("web page as bookmarks") << "page.html"
                                           << QByteArray("<html><body><p>Hello <a href='x'>x</a></p></body></html>")
                                           << "it is not a bookmarks file (it has no bookmark list)";
    QTest::newRow("bookmarks without bookmarks") << "bookmarks.html"
                                                 << QByteArray("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n</DL>")
                                                 << "it holds no items";
    // Each entity repeats the one before ten times: a is 10 characters, b 100, c 1,000, d 10,000
    // and e 100,000. The six uses of e would make 600,000 characters out of a few hundred bytes,
    // so the file has to be refused.
    QTest::newRow("entity bomb") << "bomb.opml"
                                 << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE opml [<!ENTITY a \"aaaaaaaaaa\">"
                                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                               "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                                               "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
                                               "<opml><body><outline text=\"&e;&e;&e;&e;&e;&e;\"/></body></opml>")
                                 << "it is not well-formed XML";
}

void TestInterchange::badInputs()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    writeBytes(path, bytes);
    try {
        InterchangeFiles::read(path, *InterchangeFormats::forImport(path));
        QFAIL("not refused");
    } catch (const InterchangeError &error) {
        const QString expected = QStringLiteral("Cannot import \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
        // Only the start is compared, so a message may go on with details, such as those of the
        // XML parser, without the rows having to repeat them.
        QVERIFY2(error.message().startsWith(expected), qPrintable(error.message()));
        // A refusal has to fit on a single line, even when its details come from a parser.
        QVERIFY(!error.message().contains(QLatin1Char('\n')));
    }
    // An import only reads: the file must be unchanged after the refusal.
    QCOMPARE(fileBytes(path), bytes);
}

void TestInterchange::refusesHugeFileUnread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.opml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Growing the empty file sets its size without writing any content. The size is counted in
    // units of 1024 * 1024 bytes, which the message also uses, hence exactly 300 MB.
    QVERIFY(file.resize(300LL * 1024 * 1024));   // sparse: costs no disk
    file.close();
    try {
        InterchangeFiles::read(path, InterchangeFormat::Opml);
        QFAIL("not refused");
    } catch (const InterchangeError &error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot import \"%1\": it is 300 MB, larger than the 64 MB a file to "
                                                 "import may have.")
                                      .arg(QDir::toNativeSeparators(path)));
    }
}

void TestInterchange::formatsFromNamesAndExtensions_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("named");
    QTest::addColumn<int>("exported");   // -1: none
    QTest::addColumn<int>("imported");
    // The formats are turned into plain numbers so that -1 can stand for "none" in the same
    // column.
    const int opml = int(InterchangeFormat::Opml), md = int(InterchangeFormat::Markdown),
              html = int(InterchangeFormat::Html), bookmarks = int(InterchangeFormat::Bookmarks),
              pdf = int(InterchangeFormat::Pdf);
    // The extension is recognised in capitals too. None of these paths has to exist, since only
    // the name is looked at.
    QTest::newRow(".opml") << "a/b.OPML" << "" << opml << opml;
    QTest::newRow(".md") << "notes.md" << "" << md << md;
    QTest::newRow(".html: a page out, bookmarks in") << "x.html" << "" << html << bookmarks;
    QTest::newRow(".htm") << "x.htm" << "" << html << bookmarks;
    // A format given by name wins over the extension: the same x.html without it would be exported
    // as a page.
    QTest::newRow("--format bookmarks") << "x.html" << "bookmarks" << bookmarks << bookmarks;
    QTest::newRow(".pdf: export only") << "r.pdf" << "" << pdf << -1;
    QTest::newRow("unknown extension") << "r.docx" << "" << -1 << -1;
    QTest::newRow("no extension") << "outline" << "" << -1 << -1;
    // An unknown name gives no format at all, although the extension .opml would be known. A
    // mistyped name is thus not quietly passed over.
    QTest::newRow("unknown --format") << "x.opml" << "yaml" << -1 << -1;
    QTest::newRow("--format html is no import") << "x.html" << "html" << html << -1;
}

void TestInterchange::formatsFromNamesAndExtensions()
{
    QFETCH(QString, path);
    QFETCH(QString, named);
    QFETCH(int, exported);
    QFETCH(int, imported);
    const auto forExport = InterchangeFormats::forExport(path, named);
    const auto forImport = InterchangeFormats::forImport(path, named);
    // Tested before it is dereferenced, because an empty result is an expected outcome in several
    // rows.
    QCOMPARE(forExport ? int(*forExport) : -1, exported);
    QCOMPARE(forImport ? int(*forImport) : -1, imported);
}

void TestInterchange::writeNeverReplacesWithoutBeingTold()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.opml");
    writeBytes(path, "keep me");
    const OutlineEntry root = richOutline();
    // The file exists and replacing is not allowed, so the call has to throw. The next check shows
    // that it did so before touching the content.
    QVERIFY_THROWS_EXCEPTION(InterchangeError, InterchangeFiles::write(path, InterchangeFormat::Opml, root, false));
    QCOMPARE(fileBytes(path), QByteArray("keep me"));
    // Same path and outline with replacing allowed: only the last argument differs, so it alone
    // decides.
    InterchangeFiles::write(path, InterchangeFormat::Opml, root, true);
    QVERIFY(fileBytes(path).startsWith("<?xml"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.opml"});

    // A target in a folder that cannot be written is refused with the file named.
    const QString blocked = dir.filePath("missing-folder/out.opml");
    try {
        // The folder in this path does not exist. Writing does not create it, even though
        // replacing is not in question.
        InterchangeFiles::write(blocked, InterchangeFormat::Opml, root, false);
        QFAIL("not refused");
    } catch (const InterchangeError &error) {
        QVERIFY2(error.message().startsWith("Cannot write \"" + QDir::toNativeSeparators(blocked) + "\""),
                 qPrintable(error.message()));
    }
}

void TestInterchange::datesBothWays()
{
    // Has no milliseconds, because neither text form below carries them and the comparison would
    // fail.
    const QDateTime local(QDate(2026, 12, 15), QTime(14, 3, 7));
    QCOMPARE(EntryDates::fromText(EntryDates::toRfc822(local)), local);
    // The text names its zone, so it has to be converted: 14:03:07 GMT is expected as the same
    // moment in local time, whatever zone the test runs in.
    QCOMPARE(EntryDates::fromText(QStringLiteral("Tue, 15 Dec 2026 14:03:07 GMT")),
             QDateTime(QDate(2026, 12, 15), QTime(14, 3, 7), Qt::UTC).toLocalTime());
    // Without a zone the text is taken as local time, unlike the GMT one above.
    QCOMPARE(EntryDates::fromText(QStringLiteral("2026-12-15T14:03:07")), local);
    QVERIFY(!EntryDates::fromText(QStringLiteral("yesterday")).isValid());
    QCOMPARE(EntryDates::fromUnixTime(EntryDates::toUnixTime(local)), local);
    // Thirteen digits are taken for milliseconds and divided by 1,000, which gives 1700000000
    // seconds. The unit has to follow from the size of the number, since the text does not name
    // it.
    QCOMPARE(EntryDates::fromUnixTime(QStringLiteral("1700000000000")), QDateTime::fromSecsSinceEpoch(1700000000));
    // A negative number gives an invalid date, not a moment before 1970.
    QVERIFY(!EntryDates::fromUnixTime(QStringLiteral("-5")).isValid());
}

QTEST_GUILESS_MAIN(TestInterchange)
#include "tst_interchange.moc"
