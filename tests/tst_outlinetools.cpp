// Finding items, checking links and moving items through the clipboard, on the document
// without any window.
#include "TestSupport.h"

#include "document/ItemLink.h"
#include "document/ItemParts.h"
#include "document/ItemTransfer.h"
#include "document/OutlineDocument.h"
#include "document/OutlineFinder.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"

#include <QDataStream>
#include <QDir>
#include <QMimeData>
#include <QTest>

namespace {

// Siblings are joined with commas and children follow their parent in brackets, so A holding B and
// C, followed by D, reads "A(B,C),D". An empty list gives an empty string, which is what the rows
// that expect no items compare with.
QString shape(const std::vector<ItemBranch> &branches)
{
    QStringList names;
    for (const ItemBranch &branch : branches) {
        names << branch.value.name +
                     (branch.children.empty() ? QString() : QStringLiteral("(%1)").arg(shape(branch.children)));
    }
    return names.join(QLatin1Char(','));
}

// Keeps the order of the list, so a comparison checks the order of the matches as well as which
// items are in it.
QString names(const std::vector<const OutlineItem *> &items)
{
    QStringList list;
    for (const OutlineItem *item : items)
        list << ItemParts::name(*item);
    return list.join(QLatin1Char(','));
}

// Searches depth first and returns the first exact name in outline order, or null. The starting
// node itself is not tested, which lets the search begin at the root. With two items of one name,
// only the earlier one can be reached.
const OutlineItem *find(const OutlineItem *node, const QString &name)
{
    for (int i = 0; i < node->count(); ++i) {
        const OutlineItem *child = node->child(i);
        if (ItemParts::name(*child) == name)
            return child;
        if (const OutlineItem *found = find(child, name))
            return found;
    }
    return nullptr;
}

// Fields without a parameter here keep the defaults of ItemValue; a test that needs a photo, icon
// or date sets it on the result.
ItemValue value(const QString &name, const QString &description = {}, const QString &comments = {},
                const QString &link = {})
{
    ItemValue v;
    v.name = name;
    v.description = description;
    v.comments = comments;
    v.link = link;
    return v;
}

// The root is declared before the document, so it is constructed first and destroyed last: the
// document is gone before the folder object it was saved under.
struct Fixture
{
    TempRoot root;
    OutlineDocument document;

    const OutlineItem *item(const QString &name) const { return find(document.model()->root(), name); }
    const OutlineItem *add(const ItemValue &v, const QString &parent = {})
    {
        // Both an empty parent name and a name that is not found pass null, which means the top
        // level. A misspelt parent therefore shows up only as a wrong tree.
        return document.addItem(v, parent.isEmpty() ? nullptr : item(parent));
    }
    // A chain of items L1 … Ln, each under the one before.
    const OutlineItem *chain(int levels)
    {
        // With 0 levels the loop does not run and null is returned, which pasteRules uses as the
        // top level.
        const OutlineItem *parent = nullptr;
        for (int level = 1; level <= levels; ++level)
            parent = document.addItem(value(QStringLiteral("L%1").arg(level)), parent);
        return parent;
    }
    // Café(Notes about the menu; Crème brûlée), Garden(Roses, Tools), Links
    void buildExample()
    {
        // Each parent must be added before its children, because add() looks it up by name.
        // "Roses" is Garden's description and not an item, so the six items form
        // Café(Menu(Recipe)),Garden(Tools),Links. Many expected results depend on these exact
        // texts.
        add(value("Café", "Where we meet", "Line one\nline two"));
        add(value("Menu", "Crème brûlée and CAFE au lait"), "Café");
        add(value("Recipe", {}, {}, "https://example.org/creme"), "Menu");
        add(value("Garden", "Roses"));
        add(value("Tools", "spade", "The shed key is under the pot"), "Garden");
        add(value("Links", {}, {}, "/home/someone/Straße.txt"));
    }
    QString tree() const { return shape(document.model()->root()); }
};

// Builds the branches without a document, so the chain can be made deeper than the 12 levels that
// decode() accepts.
QByteArray encodedChain(int levels)
{
    ItemBranch top;
    top.value = value(QStringLiteral("L1"));
    // Points at the deepest branch so far. Each children list receives just one element, so no
    // later push_back moves the branch this points to.
    ItemBranch *last = &top;
    for (int level = 2; level <= levels; ++level) {
        last->children.push_back(ItemBranch{value(QStringLiteral("L%1").arg(level)), {}});
        last = &last->children.back();
    }
    return ItemTransfer::encode({top});
}

} // namespace

// Qt Test calls a _data slot first and then runs the slot of the same name once for each row. The
// class has no fields: each test makes its own fixture or root folder, so rows and tests can't
// affect each other.
class TestOutlineTools : public QObject
{
    Q_OBJECT
private slots:
    void fold_data();
    void fold();
    void findMatches_data();
    void findMatches();
    void findFollowsChanges();
    void nextMatch_data();
    void nextMatch();

    void linkKind_data();
    void linkKind();
    void linkCheck_data();
    void linkCheck();

    void copyKeepsEveryField();
    void decodeRefuses_data();
    void decodeRefuses();
    void plainTextIndentsNames();
    void fromPlainText_data();
    void fromPlainText();
    void longLinesKeepTheirText();
    void pasteRules_data();
    void pasteRules();
    void pastedItemsHaveRecordsOfTheirOwn();
};

// ---- Find ----

void TestOutlineTools::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("letter case") << "Kitchen SINK" << "kitchen sink";
    QTest::newRow("accents") << "Crème Brûlée à Orléans" << "creme brulee a orleans";
    // ß, æ, ø and ł have no Unicode decomposition into a base letter and an accent, so removing
    // accents alone would leave them as they are. ß and æ become two letters, so the folded text
    // can be longer than the original and positions in the two do not correspond.
    QTest::newRow("letters without accent parts") << "Straße Ærø Łódź Øst" << "strasse aero lodz ost";
    QTest::newRow("ligature and wide letters") << "ﬁle ＡＢ" << "file ab";
    // Tabs and line breaks count as white space: each run becomes one space, and the ends are
    // trimmed.
    QTest::newRow("white space") << "  two\n\tlines   here " << "two lines here";
    // Other control characters vanish without leaving a space, so the letters around them join up.
    QTest::newRow("control characters") << QStringLiteral("a\u0001b\u001Fc") << "abc";
    // The last letter folds to σ and not to the word-final form ς, so a word matches whether or
    // not it stands at the end.
    QTest::newRow("greek") << "ΚΑΦΈΣ" << "καφεσ";
    QTest::newRow("blank") << " \n\t" << "";
}

void TestOutlineTools::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(OutlineFinder::fold(text), folded);
}

void TestOutlineTools::findMatches_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("found");   // in outline order
    QTest::newRow("name, any case") << "GARDEN" << "Garden";
    // Café matches by its name and Menu by "CAFE au lait" in its description.
    QTest::newRow("accent typed or not") << "cafe" << "Café,Menu";
    // The query is folded too: "creme" is found in Menu's description and in the address of
    // Recipe's link.
    QTest::newRow("accent in the query") << "CRÈME" << "Menu,Recipe";
    QTest::newRow("description") << "roses" << "Garden";
    // Café's comments are "Line one\nline two"; folding turns the line break into a space, so the
    // query runs across it.
    QTest::newRow("comments across a line break") << "one line two" << "Café";
    QTest::newRow("comments") << "shed key" << "Tools";
    QTest::newRow("link") << "example.org" << "Recipe";
    QTest::newRow("link with a sharp s") << "strasse" << "Links";
    QTest::newRow("spaces around the query") << "  spade  " << "Tools";
    QTest::newRow("nothing") << "zebra" << "";
    // The query folds to an empty string, which every text contains, so it needs its own rule to
    // match nothing.
    QTest::newRow("blank query") << "   " << "";
    // "Café" is the name and "Where we meet" the description of the same item. The fields must be
    // kept apart by something a query can't match.
    QTest::newRow("not across two fields") << "cafe where" << "";
    // Menu's description ends in "lait" and the next item in the outline is Recipe, so this fails
    // if the texts of neighbouring items run together.
    QTest::newRow("not across two items") << "lait recipe" << "";
}

void TestOutlineTools::findMatches()
{
    QFETCH(QString, query);
    QFETCH(QString, found);
    Fixture f;
    f.buildExample();
    OutlineFinder finder(f.document.model());
    finder.find(query);
    QCOMPARE(names(finder.matches()), found);
    QCOMPARE(finder.count(), int(finder.matches().size()));
    for (const OutlineItem *match : finder.matches())
        QVERIFY(finder.isMatch(match));
}

// Some checks follow a change with no new call to find(): the finder keeps its query and must
// update its matches by itself. The others search again, to show that the texts it holds are still
// right after the edits.
void TestOutlineTools::findFollowsChanges()
{
    Fixture f;
    f.buildExample();
    OutlineFinder finder(f.document.model());
    finder.find(QStringLiteral("rose"));
    QCOMPARE(names(finder.matches()), QStringLiteral("Garden"));

    // Edits: only the edited texts change, everything after them is still found in its place.
    f.document.setDescription(f.item(QStringLiteral("Café")), QStringLiteral("A much longer description than before"));
    // "rosé" folds to "rose", so Menu joins the matches of the query already set, ahead of Garden
    // because the order is that of the outline.
    f.document.setComments(f.item(QStringLiteral("Menu")), QStringLiteral("rosé"));
    QCOMPARE(names(finder.matches()), QStringLiteral("Menu,Garden"));
    finder.find(QStringLiteral("shed key"));
    QCOMPARE(names(finder.matches()), QStringLiteral("Tools"));
    finder.find(QStringLiteral("longer description"));
    QCOMPARE(names(finder.matches()), QStringLiteral("Café"));
    // A null string empties the comments, so Menu must drop out when "rose" is searched again.
    f.document.setComments(f.item(QStringLiteral("Menu")), QString());
    finder.find(QStringLiteral("rose"));
    QCOMPARE(names(finder.matches()), QStringLiteral("Garden"));

    // Additions, moves and removals.

    f.add(value(QStringLiteral("Rosemary")), QStringLiteral("Café"));
    QCOMPARE(names(finder.matches()), QStringLiteral("Rosemary,Garden"));
    f.document.setComments(f.item(QStringLiteral("Links")), QStringLiteral("a rose by any other name"));
    QCOMPARE(names(finder.matches()), QStringLiteral("Rosemary,Garden,Links"));
    // A null parent with index 0 puts Links first at the top level, so its place among the matches
    // has to change as well.
    f.document.moveItem(f.item(QStringLiteral("Links")), nullptr, 0);
    QCOMPARE(names(finder.matches()), QStringLiteral("Links,Rosemary,Garden"));
    // Rosemary is a child of Café and goes with it, so two items leave the outline and one leaves
    // the matches.
    f.document.removeItem(f.item(QStringLiteral("Café")));
    QCOMPARE(names(finder.matches()), QStringLiteral("Links,Garden"));
    // Match numbers start at 0: Garden is the second of the two matches, so its number is 1.
    QCOMPARE(finder.matchNumber(f.item(QStringLiteral("Garden"))), 1);
    f.document.clear();
    QCOMPARE(finder.count(), 0);
}

void TestOutlineTools::nextMatch_data()
{
    QTest::addColumn<QString>("from");   // "" = nothing selected
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QString>("expected");
    // "e" is found in Café (Where), Menu, Recipe, Garden, Tools and Links (the link).
    QTest::newRow("first") << "" << false << "Café";
    QTest::newRow("last, backward") << "" << true << "Links";
    QTest::newRow("after a match") << "Menu" << false << "Recipe";
    QTest::newRow("before a match") << "Menu" << true << "Café";
    QTest::newRow("wraps at the end") << "Links" << false << "Café";
    QTest::newRow("wraps at the start") << "Café" << true << "Links";
}

void TestOutlineTools::nextMatch()
{
    QFETCH(QString, from);
    QFETCH(bool, backward);
    QFETCH(QString, expected);
    Fixture f;
    f.buildExample();
    OutlineFinder finder(f.document.model());
    finder.find(QStringLiteral("e"));
    // All six items match, so in outline order each step goes to the direct neighbour. The
    // expected names in the rows rely on this.
    QCOMPARE(finder.count(), 6);
    const OutlineItem *next = finder.next(from.isEmpty() ? nullptr : f.item(from), backward);
    QVERIFY(next);
    QCOMPARE(ItemParts::name(*next), expected);

    // From an item that is no match, the next match after it in outline order.
    finder.find(QStringLiteral("shed"));
    // Tools is the only match. Forward it lies after Café; backward there is no match before Café,
    // so the search wraps round to the end and reaches the same item.
    QCOMPARE(ItemParts::name(*finder.next(f.item(QStringLiteral("Café")), backward)), QStringLiteral("Tools"));
    finder.find(QStringLiteral("zebra"));
    // Without matches the result is null, so a caller must test it before using the item.
    QVERIFY(!finder.next(nullptr, backward));
}

// ---- Links ----

void TestOutlineTools::linkKind_data()
{
    QTest::addColumn<QString>("link");   // "<root>" stands for the test's root folder
    QTest::addColumn<int>("kind");
    // The kinds travel as int, a type the test table can hold without a metatype declaration for
    // the enum.
    const int none = int(ItemLink::Kind::None), web = int(ItemLink::Kind::Web), file = int(ItemLink::Kind::File),
              missing = int(ItemLink::Kind::MissingFile);
    QTest::newRow("none") << "  " << none;
    QTest::newRow("https") << "https://example.org/a" << web;
    QTest::newRow("mailto") << "mailto:ann@example.org" << web;
    QTest::newRow("host without scheme") << "www.example.org" << web;
    QTest::newRow("existing file") << "<root>/notes.txt" << file;
    QTest::newRow("existing folder") << "<root>/Files" << file;
    QTest::newRow("relative existing file") << "notes.txt" << file;
    QTest::newRow("file URL") << "file://<root>/notes.txt" << file;
    QTest::newRow("missing file") << "<root>/gone.txt" << missing;
    QTest::newRow("missing file URL") << "file://<root>/gone.txt" << missing;
    // The drive letter and colon look like a URL scheme, but the text must be read as a file path.
    QTest::newRow("windows path not here") << "C:\\Pictures\\gone.jpg" << missing;
}

void TestOutlineTools::linkKind()
{
    QFETCH(QString, link);
    QFETCH(int, kind);
    TempRoot root;
    QDir(root.path()).mkpath(QStringLiteral("Files"));
    writeBytes(root.file(QStringLiteral("notes.txt")), "notes");
    // The root folder exists only once the test runs, after the rows were made, so its path is
    // filled in here. QFETCH gives a local copy, so the table keeps its placeholder.
    link.replace(QStringLiteral("<root>"), root.path());
    QCOMPARE(int(ItemLink::kind(link)), kind);
    QCOMPARE(ItemLink::shownText(link).endsWith(QStringLiteral(" (not found)")),
             kind == int(ItemLink::Kind::MissingFile));
}

void TestOutlineTools::linkCheck_data()
{
    QTest::addColumn<QString>("text");     // "<root>" stands for the test's root folder
    QTest::addColumn<QString>("link");     // stored when accepted
    QTest::addColumn<QString>("error");    // "" when accepted
    const QString notALink =
        QStringLiteral("A link is a web address (http://, https:// or mailto:) or an existing file or folder.");
    QTest::newRow("https, trimmed") << "  https://example.org/x?y=1 " << "https://example.org/x?y=1" << "";
    QTest::newRow("http") << "http://example.org" << "http://example.org" << "";
    QTest::newRow("mailto") << "mailto:ann@example.org" << "mailto:ann@example.org" << "";
    // Accepted with an empty link: no error and nothing to store. A refused text also gives an
    // empty link, so only the error tells the two apart.
    QTest::newRow("empty removes the link") << "   " << "" << "";
    QTest::newRow("existing file") << "<root>/notes.txt" << "<root>/notes.txt" << "";
    // "Files/.." cancels out and the slash at the end is dropped, so one folder is stored in one
    // spelling.
    QTest::newRow("existing folder, cleaned") << "<root>/Files/../Files/" << "<root>/Files" << "";
    QTest::newRow("file URL stored as a path") << "file://<root>/notes.txt" << "<root>/notes.txt" << "";
    QTest::newRow("home folder") << "~" << QDir::homePath() << "";
    QTest::newRow("missing file") << "<root>/gone.txt" << ""
                                  << "There is no file or folder <root>/gone.txt.";
    QTest::newRow("http without host") << "http://" << "" << "http:// is not a complete web address.";
    // The scheme is one of the accepted ones, so the message names the incomplete address and not
    // the general rule.
    QTest::newRow("mailto without address") << "mailto:ann" << "" << "mailto:ann is not a complete web address.";
    QTest::newRow("other scheme") << "ftp://example.org" << "" << notALink;
    QTest::newRow("script") << "javascript:alert(1)" << "" << notALink;
    QTest::newRow("host without scheme") << "www.example.org" << "https://www.example.org" << "";
    QTest::newRow("host and page without scheme") << "example.org/a?b=1" << "https://example.org/a?b=1" << "";
    // linkKind expects kind() to report this same text as an existing file, but check() does not
    // accept a relative name.
    QTest::newRow("relative name") << "notes.txt" << "" << notALink;
    QTest::newRow("words") << "a b c" << "" << notALink;
    QTest::newRow("too long") << "https://example.org/" + QString(240, QLatin1Char('a')) << ""
                              << "A link holds at most 250 characters.";
}

void TestOutlineTools::linkCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, link);
    QFETCH(QString, error);
    TempRoot root;
    QDir(root.path()).mkpath(QStringLiteral("Files"));
    writeBytes(root.file(QStringLiteral("notes.txt")), "notes");
    // The error is included because the message for a missing file quotes the full path.
    for (QString *s : {&text, &link, &error})
        s->replace(QStringLiteral("<root>"), root.path());
    const ItemLink::Checked checked = ItemLink::check(text);
    QCOMPARE(checked.error, error);
    QCOMPARE(checked.accepted(), error.isEmpty());
    QCOMPARE(checked.link, link);
}

// ---- Copy and paste ----

void TestOutlineTools::copyKeepsEveryField()
{
    Fixture f;
    QImage photo(30, 20, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ItemValue full = value(QStringLiteral("Kitchen ✓"), QStringLiteral("Where we cook"),
                           QStringLiteral("Line one\nLine two"), QStringLiteral("https://example.org/k"));
    full.photo = ItemPicture::fromImage(photo);
    full.photoPath = QStringLiteral("/pictures/kitchen.png");
    full.iconType = 2;
    full.created = QDateTime(QDate(2024, 3, 9), QTime(8, 15, 30));
    const OutlineItem *kitchen = f.add(full);
    f.add(value(QStringLiteral("Sink")), QStringLiteral("Kitchen ✓"));
    f.add(value(QStringLiteral("Tap")), QStringLiteral("Sink"));

    // No clipboard takes the data over here, so the test owns it and has to delete it.
    const std::unique_ptr<QMimeData> data(ItemTransfer::mimeData({ItemTransfer::capture(*kitchen)}));
    // The text for other programs holds name, link and description, with one tab per level.
    // Comments, photo and date are not in it, so the checks below pass only if fromMimeData()
    // prefers the complete item data to this text.
    QCOMPARE(data->text(), QStringLiteral("Kitchen ✓ <https://example.org/k> \u2014 Where we cook\n\tSink\n\t\tTap\n"));
    const ItemTransfer::TextItems read = ItemTransfer::fromMimeData(*data);
    QCOMPARE(shape(read.branches), QStringLiteral("Kitchen ✓(Sink(Tap))"));
    const ItemValue &copy = read.branches.front().value;
    QCOMPARE(copy.name, full.name);
    QCOMPARE(copy.description, full.description);
    QCOMPARE(copy.comments, full.comments);
    QCOMPARE(copy.link, full.link);
    QCOMPARE(copy.photoPath, full.photoPath);
    QCOMPARE(copy.photo.image().size(), QSize(30, 20));
    QCOMPARE(copy.photo.image().pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(copy.iconType, 2);
    QCOMPARE(copy.created, full.created);
    // A copy carries no record number, so it can't claim the record of the item it came from.
    QCOMPARE(copy.recNo, 0);
}

void TestOutlineTools::decodeRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = ItemTransfer::encode({ItemBranch{value(QStringLiteral("A")), {}}});
    QByteArray wrongVersion = good;
    // The header is a 32-bit number followed by a 16-bit version, and QDataStream writes the high
    // byte first. Index 5 is thus the low byte of the version, and 1 becomes 9. Writing through
    // the index detaches this copy, so good stays unchanged for the rows below.
    wrongVersion[5] = 9;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("other bytes") << QByteArray("Kitchen\n\tSink\n");
    QTest::newRow("another version") << wrongVersion;
    QTest::newRow("cut short") << good.left(good.size() - 3);
    // The items themselves are complete here; decode() must also check that the data ends with
    // them.
    QTest::newRow("bytes after the items") << good + QByteArray("xx");
    QTest::newRow("thirteen levels") << encodedChain(13);
    QByteArray huge;
    QDataStream out(&huge, QIODevice::WriteOnly);
    // A valid start followed by a count of 4294967295 and no items. The count must not be relied
    // on for a loop or for reserving memory.
    out << quint32(0x56544931) << quint16(1) << quint32(0xFFFFFFFF);
    QTest::newRow("count beyond the data") << huge;
}

void TestOutlineTools::decodeRefuses()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!ItemTransfer::decode(bytes));
    // Together with the row of thirteen levels this fixes the limit: 12 levels are read, 13 are
    // refused.
    QVERIFY(ItemTransfer::decode(encodedChain(12)));
}

void TestOutlineTools::plainTextIndentsNames()
{
    Fixture f;
    f.buildExample();
    std::vector<ItemBranch> branches{ItemTransfer::capture(*f.item(QStringLiteral("Café"))),
                                     ItemTransfer::capture(*f.item(QStringLiteral("Links")))};
    // One line per item: the name, its link after it, then its description.
    QCOMPARE(ItemTransfer::plainText(branches),
             QStringLiteral("Café \u2014 Where we meet\n\tMenu \u2014 Crème brûlée and CAFE au lait\n"
                            "\t\tRecipe <https://example.org/creme>\nLinks <") +
                 f.item(QStringLiteral("Links"))->link() + QStringLiteral(">\n"));
}

void TestOutlineTools::fromPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one item per line") << "Milk\nBread\nEggs" << "Milk,Bread,Eggs";
    QTest::newRow("tabs") << "Food\n\tMilk\n\t\tSkimmed\n\tBread\nChores" << "Food(Milk(Skimmed),Bread),Chores";
    QTest::newRow("spaces") << "Food\n  Milk\n    Skimmed\n  Bread" << "Food(Milk(Skimmed),Bread)";
    // Indents are compared with each other and not divided by a fixed width. B at 6 and C at 3 are
    // both deeper than A at 0, and C is not deeper than B, so the two become siblings under A.
    QTest::newRow("uneven indents") << "A\n      B\n   C\nD" << "A(B,C),D";
    // The first line has no line above it to belong to, so it is a top-level item whatever its
    // indent; B at 0 then stands beside it.
    QTest::newRow("first line indented") << "    A\nB\n  C" << "A,B(C)";
    // "\r\n" counts as one line end and a lone "\r" as another.
    QTest::newRow("windows and old mac line ends") << "A\r\n\tB\rC\r\n" << "A(B),C";
    // A line of spaces alone has no effect on nesting, so B still belongs to A.
    QTest::newRow("blank lines skipped") << "\n\nA\n   \n\tB\n\n" << "A(B)";
    // A mark is removed only when a space follows it, so "-5 degrees" keeps its minus sign.
    QTest::newRow("list marks") << "- Food\n  - Milk\n  * Bread\n• Chores\n-5 degrees" << "Food(Milk,Bread),Chores,-5 degrees";
    QTest::newRow("inner white space") << "Big \t  red   dog" << "Big red dog";
    QTest::newRow("nothing") << " \n\t\n" << "";
}

void TestOutlineTools::fromPlainText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const ItemTransfer::TextItems items = ItemTransfer::fromPlainText(text);
    QCOMPARE(shape(items.branches), expected);
    QCOMPARE(items.shortened, 0);
    // Plain text from another program is read the same way from the clipboard.
    QMimeData data;
    data.setText(text);
    QCOMPARE(shape(ItemTransfer::fromMimeData(data).branches), expected);
}

void TestOutlineTools::longLinesKeepTheirText()
{
    const QString line = QStringLiteral("This line is much longer than the fifty characters a name holds");
    const ItemTransfer::TextItems items = ItemTransfer::fromPlainText(line + QStringLiteral("\nShort"));
    QCOMPARE(items.shortened, 1);
    const ItemValue &first = items.branches.front().value;
    // Up to "characters" the line has 50 characters, and the ellipsis would make 51. The cut
    // therefore falls back to the end of "fifty": 39 characters and the ellipsis make 40.
    QCOMPARE(first.name, QStringLiteral("This line is much longer than the fifty…"));
    QVERIFY(first.name.size() <= ItemTransfer::NameLength);
    // The comments take the whole line, not just the part cut off, so no text is lost. The short
    // line needs no such copy and its comments stay empty.
    QCOMPARE(first.comments, line);
    QCOMPARE(items.branches.back().value.name, QStringLiteral("Short"));
    QVERIFY(items.branches.back().value.comments.isEmpty());
}

void TestOutlineTools::pasteRules_data()
{
    QTest::addColumn<int>("parentLevel");   // 0 = the top level
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    QTest::newRow("top level") << 0 << "A\n\tB" << true;
    // Under a parent on level 10, A lands on level 11 and B on 12, the deepest level allowed.
    // Under level 11 in the next row, B would land on 13.
    QTest::newRow("branch reaching level 12") << 10 << "A\n\tB" << true;
    QTest::newRow("branch passing level 12") << 11 << "A\n\tB" << false;
    // A, B and C would fit on level 12, but D would land on 13. The paste is all or nothing, so
    // none of them is added.
    QTest::newRow("one deep line refuses all") << 11 << "A\nB\nC\n\tD" << false;
    QTest::newRow("under level 12") << 12 << "A" << false;
}

void TestOutlineTools::pasteRules()
{
    QFETCH(int, parentLevel);
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    Fixture f;
    const OutlineItem *parent = f.chain(parentLevel);
    // Saving first clears the unsaved state left by building the chain, so needsSave() below
    // reports on the paste alone.
    f.document.save(f.root.file(QStringLiteral("Chain.cds")));
    const QString before = f.tree();
    const auto branches = ItemTransfer::fromPlainText(text).branches;
    QCOMPARE(ItemTransfer::fitsUnder(parent, branches), pasted);
    // Called even when fitsUnder() has said no: paste() must refuse by itself, return an empty
    // list and leave the document unchanged.
    const std::vector<const OutlineItem *> added = ItemTransfer::paste(f.document, branches, parent);
    QCOMPARE(!added.empty(), pasted);
    QCOMPARE(f.document.needsSave(), pasted);
    if (!pasted) {
        QCOMPARE(f.tree(), before);
        return;
    }
    QCOMPARE(added.front()->parent(), parent);
    // The list holds just the top items of the paste, which go after the children already there.
    // Their first index is therefore the new child count less their number; at the top level it is
    // 0 because the outline was empty.
    QCOMPARE(added.front()->Index(), parent ? parent->count() - int(added.size()) : 0);
    // count() includes the nested items: under level 10, A and B make 10 + 2 = 12.
    QCOMPARE(f.document.model()->totalCount(), parentLevel + ItemTransfer::count(branches));
    // One undo step takes the whole paste back.
    f.document.undoStack()->undo();
    QCOMPARE(f.tree(), before);
    f.document.undoStack()->redo();
    QCOMPARE(f.document.model()->totalCount(), parentLevel + ItemTransfer::count(branches));
}

void TestOutlineTools::pastedItemsHaveRecordsOfTheirOwn()
{
    // A copy of an item with a record, pasted into the same outline, must not share that record.
    Fixture f;
    f.buildExample();
    const QString file = f.root.file(QStringLiteral("Outline.cds"));
    // Saving gives the six items their records, so the copy is taken from an item that has one.
    f.document.save(file);
    const OutlineItem *garden = f.item(QStringLiteral("Garden"));
    const std::vector<ItemBranch> copied{ItemTransfer::capture(*garden)};
    const std::vector<const OutlineItem *> added = ItemTransfer::paste(f.document, copied, f.item(QStringLiteral("Links")));
    QCOMPARE(f.tree(), QStringLiteral("Café(Menu(Recipe)),Garden(Tools),Links(Garden(Tools))"));
    // Taken from the result of paste(), because a search for "Garden" would find the original,
    // which comes before Links.
    const OutlineItem *copy = added.front();
    // The outline had six items before the paste, so numbers above 6 are new ones, and the copy
    // and its child must not share one either.
    QVERIFY(copy->Tag() > 6 && copy->child(0)->Tag() > 6 && copy->Tag() != copy->child(0)->Tag());
    QVERIFY(!f.document.hasRecord(copy));
    f.document.setDescription(copy, QStringLiteral("the copy"));
    f.document.save(file);
    QStringList described;
    // Reads the saved file back. Had the two Gardens shared a record, the new description would
    // not appear under the path of the copy alone.
    for (const QVariantMap &record : readRecords(file)) {
        if (record[QStringLiteral("Description")].toString() == QStringLiteral("the copy"))
            described << record[QStringLiteral("FullPath")].toString();
    }
    QCOMPARE(described, QStringList{QStringLiteral("Links^Garden")});
}

// Runs the tests with a QCoreApplication, so no display is needed; QImage works without one. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestOutlineTools)
#include "tst_outlinetools.moc"
