// The search across the outlines of a root folder: folding, the query language, the index and its
// upkeep (outlines added, changed, deleted; a damaged index; a root where nothing can be written),
// the open outline's unsaved changes, the command line and the search window.
#include "TestSupport.h"

#include "cli/CommandLine.h"
#include "document/ItemValue.h"
#include "document/OutlineDocument.h"
#include "document/OutlineFinder.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "search/IndexMaintainer.h"
#include "search/MemoryOutlines.h"
#include "search/OutlineSearch.h"
#include "search/QueryMatcher.h"
#include "search/SearchHitModel.h"
#include "search/SearchHost.h"
#include "search/SearchIndex.h"
#include "search/SearchQuery.h"
#include "search/SearchWindow.h"
#include "search/SearchableOutline.h"
#include "search/TextFold.h"
#include "settings/BackupRestore.h"
#include "storage/OutlineTitles.h"
#include "storage/RecordFile.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTextStream>
#include <QtTest>

namespace {

// An item of a test outline and its sub-items.
struct Node
{
    // The tables below fill this struct by position, so the order of the members matters: name,
    // description, comments, link, children, photo. The members after the name have initializers,
    // so an entry may stop early, as {"Café corner", "Table by the roses"} does.
    QString name;
    QString description{};
    QString comments{};
    QString link{};
    QList<Node> children{};
    bool photo = false;
};

// Adds the nodes depth first: an item goes in before its children, because they need the pointer
// that addItem returned as their parent. A null parent puts the nodes at the top level. QVERIFY
// returns just from this function, so after a failure the test is marked as failed but its caller
// carries on.
void addNodes(OutlineDocument &document, const QList<Node> &nodes, const OutlineItem *parent)
{
    for (const Node &node : nodes) {
        ItemValue value;
        value.name = node.name;
        value.description = node.description;
        value.comments = node.comments;
        value.link = node.link;
        if (node.photo) {
            // What the picture shows doesn't matter; the item needs one so that has:photo can find
            // it.
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            value.photo = ItemPicture::fromImage(image);
        }
        const OutlineItem *item = document.addItem(value, parent);
        QVERIFY(item);
        addNodes(document, node.children, item);
    }
}

// Writes an outline file as the program saves one.
void saveOutline(const QString &path, const QList<Node> &nodes)
{
    // Starts from an empty document on each call, so saving to a path that already holds an
    // outline replaces its content. The tests use this to change an outline behind the back of the
    // index.
    OutlineDocument document;
    addNodes(document, nodes, nullptr);
    document.save(path);
}

// The expected hits of many tests are counted from these texts, so changing a word here can break
// tests far below. For example "rose" is in the name Roses, in the description of Café corner and,
// in the Work outline, in that of Garden planner: 3 hits in 2 outlines.
const QList<Node> kGarden = {
    {"Roses", "Climbing roses", "Prune in March", "", {
        {"Tools", "Secateurs and gloves", "", "https://example.org/secateurs"},
        {"Café corner", "Table by the roses"},
    }},
    {"Vegetables", "", "", "", {
        {"Tomatoes", "", "Water daily\nStake them when they grow"},
    }},
};
// "home" appears in the link of Recipes but in no other text of these items, which lets a test
// show that a plain word is looked for in links too. Photos is the one item with a picture; its
// empty link and children are spelled out because the photo flag comes last.
const QList<Node> kHome = {
    {"Kitchen", "Coffee machine", "Descale monthly", "", {
        {"Recipes", "", "Crème brûlée for Sunday", "file:///home/user/recipes.md"},
    }},
    {"Photos", "Holiday pictures", "", "", {}, true},
};
const QList<Node> kWork = {
    {"Projects", "", "", "", {
        {"Garden planner", "Rose beds layout"},
    }},
};

// "Garden.cds: Roses › Tools" for each hit.
QStringList places(const std::vector<SearchHit> &hits)
{
    // The order of the hits is kept, so comparing these lists also checks the order. An open
    // outline without a file has an empty outline name, and its line then starts with ": ".
    QStringList result;
    for (const SearchHit &hit : hits)
        result << hit.outline + QStringLiteral(": ") + hit.path.join(QStringLiteral(" › "));
    return result;
}

// A limit of 0 asks for every hit, so a comparison with the expected list also catches surplus
// ones. The scope is left at its default, which covers the outlines of the root folder and the
// open document.
QStringList findAll(OutlineSearch &search, const QString &query)
{
    SearchRequest request;
    request.text = query;
    request.limit = 0;
    return places(search.search(request).hits);
}

// A root folder with three outlines in its Files folder.
class Root : public TempRoot
{
public:
    // Writes the outlines but no index: a test has to call updateIndexNow or start an update
    // before it can expect one. The file names are in alphabetical order, the order in which the
    // expected hits list the outlines.
    Root()
    {
        QDir(path()).mkpath(QStringLiteral("Files"));
        saveOutline(outline("Garden.cds"), kGarden);
        saveOutline(outline("Home.cds"), kHome);
        saveOutline(outline("Work.cds"), kWork);
    }
    QString outline(const char *name) const { return file(QStringLiteral("Files/") + QLatin1String(name)); }
    // The index lies in the root folder itself, beside Files and not in it.
    QString index() const { return SearchIndex::pathIn(path()); }
};

// Runs the command line in the current folder.
int runFind(const QStringList &arguments, QString &out, QString &err)
{
    // What is printed lands in the caller's strings. A test that runs the command twice empties
    // them in between, or it would count the lines of both runs.
    QTextStream outStream(&out), errStream(&err);
    const int status = CommandLine::run(QStringList{QStringLiteral("vantrel")} + arguments, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return status;
}

// Stands in for the main window: a test sets the root, document and selected item that the search
// window asks for. Null pointers are meaningful here, for no open document and no selected item.
class FakeHost : public SearchHost
{
public:
    QString root;
    const OutlineDocument *document = nullptr;
    const OutlineItem *selected = nullptr;
    QList<SearchHit> opened;

    QString searchRootFolder() const override { return root; }
    const OutlineDocument *searchDocument() const override { return document; }
    const OutlineItem *searchSelectedItem() const override { return selected; }
    // Records the hit instead of showing it, so a test can read what was opened and in which
    // order.
    void openSearchHit(const SearchHit &hit) override { opened << hit; }
};

} // namespace

// Qt Test finds the tests through the private slots. A slot with a matching _data slot runs once
// for each row of that table, with cleanup after each row, and nearly every test builds its own
// Root, so rows don't see each other's files.
class TestSearch : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void foldsAsTheFindBar_data();
    void foldsAsTheFindBar();
    void foldKeepsOrigins();
    void parsesQueries_data();
    void parsesQueries();

    void finds_data();
    void finds();
    // Shares the table of finds, so a row added there is checked both through the index and
    // through the files, and the two ways of searching can't drift apart.
    void findsTheSameWithoutIndex_data() { finds_data(); }
    void findsTheSameWithoutIndex();
    void hitNamesFieldAndMarksMatch();
    void hostileQueriesAreText_data();
    void hostileQueriesAreText();
    void countsShortQueriesOffTheThread();

    void followsOutlinesAddedChangedAndDeleted();
    void searchesUnsavedChangesOfTheOpenOutline();
    void searchesTheOpenOutlineAndItsBranch();
    void rebuildsADamagedIndex();
    void fallsBackWhereNothingCanBeWritten_data();
    void fallsBackWhereNothingCanBeWritten();
    void indexIsNeverListedNorBackedUp();
    void updatesOnTheWorkerWithProgress();

    void commandLinePrintsHits();
    void commandLineJson();
    void commandLineExitStatus_data();
    void commandLineExitStatus();

    void windowFindsAsYouTypeAndOpensHits();
    void windowScopeAndCount();
};

// Both calls reset settings that outlive a single test. Qt Test runs cleanup even after a check
// has failed and left the test early, so resetting here keeps one failure from spreading to the
// tests that follow.
void TestSearch::cleanup()
{
    RecordFile::refuseWrites(QString());
    SearchIndex::limitPagesForTests(0);
}

void TestSearch::foldsAsTheFindBar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("case") << "Rose GARDEN" << "rose garden";
    QTest::newRow("accents") << "Café Crème Brûlée" << "cafe creme brulee";
    // The accent is a combining character of its own here, while the row above has letters with
    // the accent built in. Both spellings look the same on screen and have to fold alike.
    QTest::newRow("decomposed accent") << QStringLiteral("Cafe\u0301") << "cafe";
    // ß, Æ and Ł have no Unicode decomposition into a base letter and an accent, so stripping
    // accents alone would leave them as they are. One letter can become two, which makes the
    // folded text longer than the original.
    QTest::newRow("letters of their own") << "Straße Æsop Łódź" << "strasse aesop lodz";
    QTest::newRow("ligature") << QStringLiteral("\uFB01sh") << "fish";
    // A run of white space becomes one space, and none is left at either end. This is what lets a
    // phrase match across a line break.
    QTest::newRow("white space") << "  two\n\tlines  " << "two lines";
    QTest::newRow("control characters") << QStringLiteral("a\u0001b") << "ab";
}

void TestSearch::foldsAsTheFindBar()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(TextFold::fold(text), folded);
    // The find bar of the open outline and the search across outlines find the same items.
    QCOMPARE(TextFold::fold(text), OutlineFinder::fold(text));
    // Marks are worked out from the folding that keeps origins. If its text differed from the
    // plain fold, a position found in one would point to the wrong place in the other.
    QCOMPARE(TextFold::foldWithOrigins(text).text, folded);
}

void TestSearch::foldKeepsOrigins()
{
    // Each folded character knows the original characters it came from, so a snippet marks the
    // original text: "ß" folds to two letters, the decomposed accent goes with its letter.
    const QString text = QStringLiteral("Große  Cafe\u0301 x");
    const TextFold::Folded folded = TextFold::foldWithOrigins(text);
    QCOMPARE(folded.text, QStringLiteral("grosse cafe x"));
    const qsizetype cafe = folded.text.indexOf(QStringLiteral("cafe"));
    // In the original the word starts at 7 and takes 5 characters, since the accent counts as one;
    // in the folded text it also starts at 7 but takes 4. The second space lost before it makes up
    // for the letter gained from "ß". The end has to come out as 12, behind the accent, or the
    // mark would cut the letter apart.
    const int start = folded.originalStart(int(cafe));
    QCOMPARE(text.mid(start, folded.originalEnd(int(cafe), 4) - start), QStringLiteral("Cafe\u0301"));
    const qsizetype ss = folded.text.indexOf(QStringLiteral("ss"));
    // Both folded letters, at 3 and 4, come from the single character at 3, so the range has to be
    // 3 to 4 and not be empty or two characters long.
    QCOMPARE(text.mid(folded.originalStart(int(ss)), folded.originalEnd(int(ss), 2) - folded.originalStart(int(ss))),
             QStringLiteral("ß"));
}

// The second column is the query as describe() writes it back: folded terms in quotes, with their
// field, minus or OR. It shows how the text was split without looking inside the parsed query.
void TestSearch::parsesQueries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read");
    QTest::newRow("words") << "Rose  Tools" << R"("rose" "tools")";
    QTest::newRow("phrase") << R"("Rose   garden" tools)" << R"("rose garden" "tools")";
    QTest::newRow("exclusion") << "rose -thorn" << R"("rose" -"thorn")";
    // OR joins just the words on either side of it. This reads as (rose or tulip) and bed, not as
    // rose or (tulip and bed).
    QTest::newRow("or") << "rose OR tulip bed" << R"("rose" OR "tulip" "bed")";
    QTest::newRow("or chain") << "a OR b OR c" << R"("a" OR "b" OR "c")";
    // The short prefixes desc and comment are written back under the full field names description
    // and comments.
    QTest::newRow("fields") << "name:rose desc:red comment:prune link:example"
                            << R"(name:"rose" description:"red" comments:"prune" link:"example")";
    QTest::newRow("field phrase") << R"(NAME:"rose garden")" << R"(name:"rose garden")";
    QTest::newRow("has") << "has:link -has:photo" << "has:link -has:photo";
    QTest::newRow("excluded field") << "rose -link:http" << R"("rose" -link:"http")";
    // Without a closing quote there is no phrase: the quote stays part of the first word, giving
    // the two terms "new with its quote and york.
    QTest::newRow("unclosed quote") << R"("new york)" << R"(""new" "york")";
    QTest::newRow("lower or is a word") << "rose or tulip" << R"("rose" "or" "tulip")";
    // An OR with no term on one side has nothing to join and is looked for as a word, as are a
    // lower-case or a quoted one.
    QTest::newRow("or at the ends") << "OR rose OR" << R"("or" "rose" "or")";
    QTest::newRow("quoted or") << R"(rose "OR" tulip)" << R"("rose" "or" "tulip")";
    // A prefix counts when its text follows directly. After the space rose is a term of its own,
    // and "name:" is looked for as it stands.
    QTest::newRow("prefix alone") << "name: rose" << R"("name:" "rose")";
    QTest::newRow("other prefix") << "has:wings foo:bar" << R"("has:wings" "foo:bar")";
    QTest::newRow("lone minus") << "- rose" << R"("-" "rose")";
    QTest::newRow("empty phrase") << R"("" rose)" << R"("rose")";
    // Operators of other query languages are plain words here. The raw string needs its x
    // delimiter because the text contains a bracket followed by a quote, which would otherwise end
    // it.
    QTest::newRow("syntax of other languages") << R"(a AND b NEAR(c) * ^d)"
                                               << R"x("a" "and" "b" "near(c)" "*" "^d")x";
    QTest::newRow("blank") << "   " << "";
}

void TestSearch::parsesQueries()
{
    QFETCH(QString, typed);
    QFETCH(QString, read);
    QCOMPARE(SearchQuery::parse(typed).describe(), read);
}

// Expected hits are listed outline by outline in file name order, and within an outline from top
// to bottom with an item before its sub-items. They are not ranked by how well they match.
void TestSearch::finds_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    const QString tools = QStringLiteral("Garden.cds: Roses › Tools");
    const QString cafe = QStringLiteral("Garden.cds: Roses › Café corner");
    const QString roses = QStringLiteral("Garden.cds: Roses");
    const QString recipes = QStringLiteral("Home.cds: Kitchen › Recipes");
    const QString planner = QStringLiteral("Work.cds: Projects › Garden planner");
    QTest::newRow("accents") << "cafe" << QStringList{cafe};
    QTest::newRow("case and accents") << "CRÈME BRULEE" << QStringList{recipes};
    QTest::newRow("part of a word") << "ateur" << QStringList{tools};
    QTest::newRow("every word") << "rose table" << QStringList{cafe};
    // The words need not share a field: "roses" is in the name and "prune" in the comments of the
    // same item. They do have to belong to one item.
    QTest::newRow("words in different fields") << "roses prune" << QStringList{roses};
    QTest::newRow("phrase") << R"("by the roses")" << QStringList{cafe};
    QTest::newRow("phrase across lines") << R"("daily stake")" << QStringList{"Garden.cds: Vegetables › Tomatoes"};
    QTest::newRow("phrase not in order") << R"("roses the by")" << QStringList{};
    // An exclusion drops the item that holds the word, not its sub-items: Roses goes because of
    // "Climbing roses", while Café corner below it stays.
    QTest::newRow("exclusion") << "rose -climbing" << QStringList{cafe, planner};
    QTest::newRow("or") << "secateurs OR descale" << QStringList{tools, "Home.cds: Kitchen"};
    // "zz" occurs nowhere; the alternative must still be found even though one side of the OR is
    // shorter than three characters.
    QTest::newRow("or with a short word") << "zz OR brûlée" << QStringList{recipes};
    QTest::newRow("name field") << "name:garden" << QStringList{planner};
    QTest::newRow("description field") << "desc:rose" << QStringList{roses, cafe, planner};
    QTest::newRow("comments field") << "comment:sunday" << QStringList{recipes};
    QTest::newRow("link field") << "link:example" << QStringList{tools};
    QTest::newRow("field leaves other fields") << "link:garden" << QStringList{};
    QTest::newRow("has link") << "has:link" << QStringList{tools, recipes};
    QTest::newRow("has photo") << "has:photo" << QStringList{"Home.cds: Photos"};
    QTest::newRow("has link and word") << "has:link home" << QStringList{recipes};
    // "Ü" folds to "u", which is in "Prune", "Secateurs", "brûlée", "pictures" and "layout", so
    // five items match. A single character must be found inside words just like a longer text.
    QTest::newRow("one character") << "Ü" << QStringList{roses, tools, recipes, "Home.cds: Photos", planner};
    QTest::newRow("two characters") << "af" << QStringList{cafe};
    QTest::newRow("short and long") << "ca corner" << QStringList{cafe};
    // "ca" is in the folded name of Café corner, which removes it from the three hits for "rose".
    QTest::newRow("excluded short") << "rose -ca" << QStringList{roses, planner};
    QTest::newRow("nothing") << "tulip" << QStringList{};
    // With nothing to look for, a query of exclusions finds nothing, rather than every item
    // without the word.
    QTest::newRow("exclusions alone") << "-rose" << QStringList{};
}

void TestSearch::finds()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    Root root;
    OutlineSearch search(root.path());
    search.updateIndexNow();
    // The search falls back to reading the files when it has no index, with the same hits. Without
    // this check the test could pass without the index having been used.
    QVERIFY2(search.usesIndex(), qPrintable(search.message()));
    QVERIFY(QFileInfo(root.index()).isFile());
    QCOMPARE(findAll(search, query), expected);
}

void TestSearch::findsTheSameWithoutIndex()
{
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    Root root;
    // Set after Root has written its outlines and before the update, which then can't create an
    // index.
    RecordFile::refuseWrites(QStringLiteral("the folder is read-only"));
    OutlineSearch search(root.path());
    search.updateIndexNow();
    QVERIFY(!search.usesIndex());
    QCOMPARE(findAll(search, query), expected);
}

void TestSearch::hitNamesFieldAndMarksMatch()
{
    Root root;
    OutlineSearch search(root.path());
    search.updateIndexNow();
    SearchRequest request;
    request.text = QStringLiteral("cafe");
    std::vector<SearchHit> hits = search.search(request).hits;
    QCOMPARE(hits.size(), size_t(1));
    QCOMPARE(hits[0].field, SearchField::Name);
    QCOMPARE(hits[0].snippet, QStringLiteral("Café corner"));
    // A mark is a start and a length in the snippet, which keeps the original spelling: "cafe" was
    // typed and the first 4 characters, "Café", are marked.
    QCOMPARE(hits[0].marks, (QList<std::pair<int, int>>{{0, 4}}));
    // The position holds the index at each level from the top: item 0 is Roses, and its child 1 is
    // Café corner.
    QCOMPARE(hits[0].position, (QList<int>{0, 1}));
    QCOMPARE(hits[0].outlinePath, root.outline("Garden.cds"));

    // The first field that holds a word looked for; lines of comments joined in the snippet.
    request.text = QStringLiteral("stake");
    hits = search.search(request).hits;
    QCOMPARE(hits.size(), size_t(1));
    QCOMPARE(hits[0].field, SearchField::Comments);
    QCOMPARE(hits[0].snippet, QStringLiteral("Water daily Stake them when they grow"));
    // "Water daily " takes 12 characters, with the line break shown as a space, so "Stake" starts
    // at 12 and is 5 long.
    QCOMPARE(hits[0].marks, (QList<std::pair<int, int>>{{12, 5}}));

    // A long text is cut around the match.
    ItemTexts texts;
    // The match starts at 201 of 408 characters, far from both ends, so text has to be cut off on
    // both sides.
    texts.comments = QString(200, QLatin1Char('x')) + QStringLiteral(" needle ") + QString(200, QLatin1Char('y'));
    SearchHit hit;
    QueryMatcher(SearchQuery::parse(QStringLiteral("needle"))).describe(texts, hit);
    QVERIFY(hit.snippet.startsWith(QStringLiteral("…")));
    QVERIFY(hit.snippet.endsWith(QStringLiteral("…")));
    // The 2 leaves room for the ellipsis at each end, which doesn't count towards the snippet
    // length.
    QVERIFY(hit.snippet.size() <= QueryMatcher::SnippetLength + 2);
    QCOMPARE(hit.marks.size(), 1);
    // The mark has to allow for the leading ellipsis, or it would be off by one in the shown
    // snippet.
    QCOMPARE(hit.snippet.mid(hit.marks[0].first, hit.marks[0].second), QStringLiteral("needle"));
}

// These queries hold characters with a meaning in SQL or in full-text query languages. They have
// to arrive as the text to look for, neither failing nor changing what is searched.
void TestSearch::hostileQueriesAreText_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("itemName");   // an item that holds the text, so it must be found
    QTest::newRow("sql quote") << "'; DROP TABLE items;" << "x'; DROP TABLE items; x";
    QTest::newRow("double quotes") << R"(say "hi)" << R"(say "hi there)";
    QTest::newRow("full-text syntax") << "NEAR(a b)" << "NEAR(a b)";
    QTest::newRow("star and caret") << "*^abc" << "*^abc";
    QTest::newRow("column filter") << "{name}:abc" << "{name}:abc";
    // A raw string is needed: in an ordinary literal, \U would begin a universal character name.
    QTest::newRow("backslash") << R"(C:\Users\me)" << R"(C:\Users\me\notes)";
    QTest::newRow("and") << "rock AND roll" << "rock AND roll";
    QTest::newRow("quote inside word") << R"(5"screen)" << R"(a 5"screen)";
    QTest::newRow("percent and underscore") << "50%_off" << "50%_off";
}

void TestSearch::hostileQueriesAreText()
{
    QFETCH(QString, query);
    QFETCH(QString, itemName);
    Root root;
    // The second item shows that the query doesn't simply match everything, and it is searched for
    // afterwards to show that the rows are still there.
    saveOutline(root.outline("Odd.cds"), {{itemName}, {QStringLiteral("unrelated")}});
    OutlineSearch search(root.path());
    search.updateIndexNow();
    QCOMPARE(findAll(search, query), QStringList{QStringLiteral("Odd.cds: ") + itemName});
    // The index is whole afterwards.
    QCOMPARE(findAll(search, QStringLiteral("unrelated")), QStringList{"Odd.cds: unrelated"});
}

void TestSearch::countsShortQueriesOffTheThread()
{
    Root root;
    OutlineSearch search(root.path());
    search.updateIndexNow();
    QSignalSpy counted(&search, &OutlineSearch::countReady);
    SearchRequest request;
    request.text = QStringLiteral("e");
    request.limit = 3;
    // The first 3 hits come back at once and the total follows by signal, so typing needn't wait
    // for the counting. QTRY_COMPARE below runs the event loop until that signal arrives.
    const SearchResults results = search.search(request);
    QCOMPARE(results.hits.size(), size_t(3));
    QVERIFY(results.countPending);
    QTRY_COMPARE(counted.count(), 1);
    // The signal carries the id of its search, then the hits and the outlines. The id tells a
    // receiver which search a late count belongs to.
    QCOMPARE(counted[0][0].toULongLong(), results.id);
    QCOMPARE(counted[0][1].toInt(), int(findAll(search, QStringLiteral("e")).size()));
    QCOMPARE(counted[0][2].toInt(), 3);

    // With more hits than shown, longer queries are counted the same way, inside the index.
    request.text = QStringLiteral("ros");
    // "ros" has 3 hits in 2 outlines, one more than the limit, so the total can't be known from
    // the hits returned.
    request.limit = 2;
    const SearchResults rose = search.search(request);
    QVERIFY(rose.countPending);
    QTRY_COMPARE(counted.count(), 2);
    QCOMPARE(counted[1][1].toInt(), 3);
    QCOMPARE(counted[1][2].toInt(), 2);
    // All the hits shown: the count comes at once.
    request.limit = 200;
    const SearchResults all = search.search(request);
    QVERIFY(!all.countPending);
    QCOMPARE(all.count, 3);
    QCOMPARE(all.outlines, 2);
}

void TestSearch::followsOutlinesAddedChangedAndDeleted()
{
    Root root;
    OutlineSearch search(root.path());
    search.updateIndexNow();
    QCOMPARE(findAll(search, QStringLiteral("planner")), QStringList{"Work.cds: Projects › Garden planner"});

    // Added, changed (the file replaced by a save), deleted, and a file copied in over another.
    saveOutline(root.outline("New.cds"), {{QStringLiteral("Planner for spring")}});
    // Garden planner was in the old Work.cds. Its rows must go when the file is indexed again, or
    // "planner" would still find it below.
    saveOutline(root.outline("Work.cds"), {{QStringLiteral("Meetings")}});
    QFile::remove(root.outline("Home.cds"));
    search.updateIndexNow();
    QCOMPARE(findAll(search, QStringLiteral("planner")), QStringList{"New.cds: Planner for spring"});
    QCOMPARE(findAll(search, QStringLiteral("kitchen")), QStringList{});
    QCOMPARE(findAll(search, QStringLiteral("meetings")), QStringList{"Work.cds: Meetings"});

    // Without an update, an outline changed since it was indexed is never searched by its old rows.
    saveOutline(root.outline("Work.cds"), {{QStringLiteral("Budget")}});
    SearchRequest request;
    request.text = QStringLiteral("meetings");
    // Just Work.cds has changed, so one outline is pending. Its old row for "Meetings" would match
    // but is held back, since the file no longer says so.
    const SearchResults stale = search.search(request);
    QVERIFY(stale.hits.empty());
    QCOMPARE(stale.outlinesPending, 1);
    // Nothing in the test asks for this update: the search that met the changed file started it.
    QTRY_VERIFY(!search.updatingIndex());
    QCOMPARE(findAll(search, QStringLiteral("budget")), QStringList{"Work.cds: Budget"});

    // An outline that cannot be read is skipped; the others are searched.
    writeBytes(root.outline("Broken.cds"), "not an outline");
    search.updateIndexNow();
    QCOMPARE(findAll(search, QStringLiteral("budget")), QStringList{"Work.cds: Budget"});
}

void TestSearch::searchesUnsavedChangesOfTheOpenOutline()
{
    Root root;
    OutlineSearch search(root.path());
    search.updateIndexNow();
    OutlineDocument document;
    document.load(root.outline("Garden.cds"));
    search.setOpenDocument(&document);
    // The Tools item below Roses. The pointer is used again after the undo and for the second
    // rename.
    const OutlineItem *tools = document.model()->topItem(0)->child(0);
    document.setName(tools, QStringLiteral("Shears"));
    QVERIFY(document.needsSave());
    // The document is searched as it is on screen, and its file's rows are left aside.
    QCOMPARE(findAll(search, QStringLiteral("shears")), QStringList{"Garden.cds: Roses › Shears"});
    // The file on disk still has the name Tools. A hit here would mean that its indexed rows were
    // searched beside the document.
    QCOMPARE(findAll(search, QStringLiteral("name:tools")), QStringList{});
    QCOMPARE(findAll(search, QStringLiteral("kitchen")), QStringList{"Home.cds: Kitchen"});
    const QByteArray before = fileBytes(root.outline("Garden.cds"));

    // Undone, the document has no unsaved changes and the index answers again.
    document.undoStack()->undo();
    QVERIFY(!document.needsSave());
    QCOMPARE(findAll(search, QStringLiteral("name:tools")), QStringList{"Garden.cds: Roses › Tools"});
    QCOMPARE(fileBytes(root.outline("Garden.cds")), before);   // never written by a search

    // A save updates the index off the window's thread.
    document.setName(tools, QStringLiteral("Ladder"));
    document.save(root.outline("Garden.cds"));
    // Saving the open document started the update by itself; the test just waits for it to end.
    QTRY_VERIFY(!search.updatingIndex());
    // With the document taken away, the hit for "ladder" has to come from the saved file and not
    // from memory.
    search.setOpenDocument(nullptr);
    QCOMPARE(findAll(search, QStringLiteral("ladder")), QStringList{"Garden.cds: Roses › Ladder"});

    // A new outline never saved is searched too.
    OutlineDocument fresh;
    addNodes(fresh, {{QStringLiteral("Draft ladder")}}, nullptr);
    search.setOpenDocument(&fresh);
    QCOMPARE(findAll(search, QStringLiteral("ladder")),
             (QStringList{": Draft ladder", "Garden.cds: Roses › Ladder"}));
}

void TestSearch::searchesTheOpenOutlineAndItsBranch()
{
    Root root;
    OutlineSearch search(root.path());
    search.updateIndexNow();
    OutlineDocument document;
    document.load(root.outline("Garden.cds"));
    search.setOpenDocument(&document);
    SearchRequest request;
    // "o" is in Roses, Tools, Café corner and Tomatoes but not in Vegetables, so the last of these
    // can serve as a branch whose top item is no hit itself.
    request.text = QStringLiteral("o");
    request.limit = 0;
    request.scope = SearchScope::OpenOutline;
    QCOMPARE(places(search.search(request).hits),
             (QStringList{"Garden.cds: Roses", "Garden.cds: Roses › Tools", "Garden.cds: Roses › Café corner",
                          "Garden.cds: Vegetables › Tomatoes"}));
    request.scope = SearchScope::SelectedBranch;
    request.branch = document.model()->topItem(1);
    QCOMPARE(places(search.search(request).hits), QStringList{"Garden.cds: Vegetables › Tomatoes"});
    // Without a selected item the branch scope finds nothing; it does not widen to the whole
    // outline.
    request.branch = nullptr;
    QVERIFY(search.search(request).hits.empty());
}

void TestSearch::rebuildsADamagedIndex()
{
    Root root;
    // Written before the search is created, so the damage is met when the index is first opened.
    writeBytes(root.index(), QByteArray("this is not a database, only some bytes ").repeated(100));
    OutlineSearch search(root.path());
    search.updateIndexNow();
    QVERIFY2(search.usesIndex(), qPrintable(search.message()));
    QVERIFY(search.message().contains(QStringLiteral("built again")));
    QCOMPARE(findAll(search, QStringLiteral("cafe")), QStringList{"Garden.cds: Roses › Café corner"});

    // Damaged while the program runs: a search says so and the worker builds it again.
    writeBytes(root.index(), QByteArray(4096, 'x'));
    SearchRequest request;
    request.text = QStringLiteral("cafe");
    // The damaged index gives no hits, and the outlines count as pending, so a caller can tell
    // this from a query that matches nothing. The same search sets off the rebuild waited for
    // below.
    const SearchResults damaged = search.search(request);
    QVERIFY(damaged.hits.empty());
    QVERIFY(damaged.outlinesPending > 0);
    QTRY_VERIFY(!search.updatingIndex());
    QCOMPARE(findAll(search, QStringLiteral("cafe")), QStringList{"Garden.cds: Roses › Café corner"});
}

void TestSearch::fallsBackWhereNothingCanBeWritten_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only root") << "refused";
    QTest::newRow("index path is a folder") << "folder";
    QTest::newRow("disk full") << "full";
}

// Three ways to have no usable index: writing is refused, a folder occupies the path of the index
// file, or the index reaches its page limit while it is built. Each must end in a search of the
// files with a message that says so.
void TestSearch::fallsBackWhereNothingCanBeWritten()
{
    QFETCH(QString, how);
    Root root;
    if (how == QLatin1String("refused"))
        RecordFile::refuseWrites(QStringLiteral("the folder is read-only"));
    else if (how == QLatin1String("folder"))
        QVERIFY(QDir(root.path()).mkdir(SearchIndex::fileName()));
    else
        SearchIndex::limitPagesForTests(8);
    OutlineSearch search(root.path());
    search.updateIndexNow();
    QVERIFY(!search.usesIndex());
    QVERIFY2(search.message().contains(QStringLiteral("the outline files are searched instead")),
             qPrintable(search.message()));
    QCOMPARE(findAll(search, QStringLiteral("cafe")), QStringList{"Garden.cds: Roses › Café corner"});
    // Checked for this case because in the folder case something does exist at the path: the
    // folder made above.
    if (how == QLatin1String("refused"))
        QVERIFY(!QFileInfo::exists(root.index()));
    // The outline files are never written by any of it.
    QCOMPARE(OutlineTitles::titles(QDir(root.file("Files")).entryList(QDir::Files)).size(), 3);
}

void TestSearch::indexIsNeverListedNorBackedUp()
{
    Root root;
    OutlineSearch search(root.path());
    search.updateIndexNow();
    QVERIFY(QFileInfo(root.index()).isFile());
    // A copy of it in the Files folder would still not be taken for an outline.
    QFile::copy(root.index(), root.file("Files/") + SearchIndex::fileName());
    QVERIFY(!OutlineTitles::isOutlineFileExt(OutlineTitles::extensionOf(SearchIndex::fileName())));
    QVERIFY(!BackupRestore::endsInCds(SearchIndex::fileName()));
    QCOMPARE(IndexMaintainer::outlineFiles(root.path()), (QStringList{"Garden.cds", "Home.cds", "Work.cds"}));

    QTemporaryDir backup;
    // The callback answers Yes to whatever the backup asks, so no question holds up the test or
    // leaves a file out.
    BackupRestore backupRestore(root.path(), QStringLiteral("/"), [](const QString &) { return BackupRestore::Answer::Yes; });
    const BackupRestore::Summary summary = backupRestore.backupAll(backup.path());
    QVERIFY(summary.refused.isEmpty());
    // Comparing the start of the name also catches files that add an ending to the index's name,
    // such as a journal beside it.
    for (const QString &name : QDir(backup.path()).entryList(QDir::Files))
        QVERIFY2(!name.startsWith(SearchIndex::fileName()), qPrintable(name));
    // Shows that the backup did copy files; an empty folder would pass the loop above as well.
    QVERIFY(QFileInfo::exists(backup.filePath("Garden.cds")));
}

void TestSearch::updatesOnTheWorkerWithProgress()
{
    Root root;
    OutlineSearch search(root.path());
    // The spies are in place before the update starts, so no early signal is missed. A progress
    // signal carries the outlines done and then the total: the first already gives a total of 3,
    // and the last has 3 done.
    QSignalSpy progress(&search, &OutlineSearch::indexProgress);
    QSignalSpy updated(&search, &OutlineSearch::indexUpdated);
    search.startIndexUpdate();
    QVERIFY(search.updatingIndex());
    QTRY_COMPARE(updated.count(), 1);
    QVERIFY(progress.count() >= 3);
    QCOMPARE(progress.first()[1].toInt(), 3);
    QCOMPARE(progress.last()[0].toInt(), 3);
    QCOMPARE(findAll(search, QStringLiteral("kitchen")), QStringList{"Home.cds: Kitchen"});

    // Cancelled, an update keeps the outlines it finished and leaves the rest for the next one.
    Root other;
    IndexMaintainer maintainer(other.path(), std::make_shared<MemoryOutlines>());
    int reported = 0;
    // Cancelling is asked for through the second callback, which says yes from the second progress
    // report on. One outline is finished by then and must be in the index; the next update, not
    // cancelled, brings it to three.
    const IndexMaintainer::Outcome outcome =
        maintainer.update([&](const IndexMaintainer::Progress &) { ++reported; }, [&] { return reported >= 2; });
    QVERIFY(outcome.cancelled);
    QCOMPARE(SearchIndex(other.index(), SearchIndex::Opening::Existing).outlines().size(), size_t(1));
    QVERIFY(!maintainer.update().cancelled);
    QCOMPARE(SearchIndex(other.index(), SearchIndex::Opening::Existing).outlines().size(), size_t(3));
}

void TestSearch::commandLinePrintsHits()
{
    Root root;
    QString out, err;
    QCOMPARE(runFind({"--find", "rose"}, out, err), 0);
    // One line for each hit: outline, path and field, separated by tabs. The field is the first
    // one that holds the word, so Roses is reported by its name although its description has
    // "roses" too.
    QCOMPARE(out, QStringLiteral("Garden.cds\tRoses\tname\n"
                                 "Garden.cds\tRoses › Café corner\tdescription\n"
                                 "Work.cds\tProjects › Garden planner\tdescription\n"));
    QVERIFY2(err.isEmpty(), qPrintable(err));
    out.clear();
    // A query may begin with a minus and still be read as a query. Of the three hits for "rose",
    // the exclusion leaves two.
    QCOMPARE(runFind({"--find=-climbing rose"}, out, err), 0);
    QCOMPARE(out.count(QLatin1Char('\n')), 2);
}

void TestSearch::commandLineJson()
{
    Root root;
    QString out, err;
    // "secateurs" is in both the description and the link of Tools, and the description is
    // reported as the earlier field. Recipes has "recipes" in its name as well, but the prefix
    // limits the match to the link.
    QCOMPARE(runFind({"--find", "secateurs OR link:recipes", "--json"}, out, err), 0);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QJsonParseError error;
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(first.value("outline").toString(), QStringLiteral("Garden.cds"));
    QCOMPARE(first.value("path").toArray(), (QJsonArray{"Roses", "Tools"}));
    QCOMPARE(first.value("field").toString(), QStringLiteral("description"));
    QCOMPARE(first.value("snippet").toString(), QStringLiteral("Secateurs and gloves"));
    QCOMPARE(first.value("marks").toArray(), (QJsonArray{QJsonArray{0, 9}}));
    // The line is also compared as text, because a parsed object says nothing about the order of
    // the keys or the spacing.
    QVERIFY(lines[0].startsWith(QStringLiteral("{\"outline\": \"Garden.cds\", \"path\": [\"Roses\", \"Tools\"], ")));
    const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    QCOMPARE(second.value("field").toString(), QStringLiteral("link"));
    QCOMPARE(second.value("snippet").toString(), QStringLiteral("file:///home/user/recipes.md"));
}

// The exit status is 0 for hits, 1 for none and 2 for a command that can't be carried out.
// Whatever follows --find is taken as the query, so "--help" there is an exclusion with nothing to
// look for, not a request for help.
void TestSearch::commandLineExitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("hits") << QStringList{"--find", "cafe"} << 0 << "";
    QTest::newRow("no hits") << QStringList{"--find", "tulip"} << 1 << "";
    QTest::newRow("exclusion as the query") << QStringList{"--find", "-climbing"} << 2 << "nothing to look for";
    QTest::newRow("no query") << QStringList{"--find"} << 2 << "needs the text";
    QTest::newRow("blank query") << QStringList{"--find", "  "} << 2 << "needs the text";
    QTest::newRow("stray argument") << QStringList{"--find", "rose", "tools"} << 2 << "\"tools\" is not an option";
    QTest::newRow("query like an option") << QStringList{"--find", "--help"} << 2 << "nothing to look for";
}

void TestSearch::commandLineExitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, error);
    Root root;
    QString out, err;
    QCOMPARE(runFind(arguments, out, err), status);
    // For a refused command the message must name the reason and show the usage, and the output
    // stays empty so that a script reading it gets no stray text.
    if (status == 2) {
        QVERIFY2(err.contains(error), qPrintable(err));
        QVERIFY(err.contains(QStringLiteral("Usage: vantrel")));
        QVERIFY(out.isEmpty());
    }
}

void TestSearch::windowFindsAsYouTypeAndOpensHits()
{
    Root root;
    FakeHost host;
    host.root = root.path();
    SearchWindow window(&host);
    window.open();
    // Opening the window starts an index update. Waiting for it to end means the typed query meets
    // a complete index.
    QTRY_VERIFY(!window.search()->updatingIndex());
    QTest::keyClicks(window.QueryEdit, QStringLiteral("rose"));
    QTRY_COMPARE(window.hits()->count(), 3);
    QCOMPARE(window.CountLabel->text(), QStringLiteral("3 hits in 2 outlines"));
    QCOMPARE(SearchHitModel::placeText(window.hits()->hit(1)), QStringLiteral("Garden.cds › Roses › Café corner"));

    // The keys go to the query field and still move through the list. One press of Down leads to
    // the second hit, so the first was already current when the results came.
    QTest::keyClick(window.QueryEdit, Qt::Key_Down);
    QTest::keyClick(window.QueryEdit, Qt::Key_Return);
    QCOMPARE(host.opened.size(), 1);
    QCOMPARE(host.opened[0].path, (QStringList{"Roses", "Café corner"}));
    QCOMPARE(host.opened[0].position, (QList<int>{0, 1}));

    // F3 opens the next hit, the third, and with Shift the one before it, both counted from the
    // hit opened last.
    QTest::keyClick(window.QueryEdit, Qt::Key_F3);
    QCOMPARE(host.opened.last().outline, QStringLiteral("Work.cds"));
    QTest::keyClick(window.QueryEdit, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(host.opened.last().path, (QStringList{"Roses", "Café corner"}));

    // visualRect gives a position within the viewport, so the clicks have to be sent to the
    // viewport and not to the list itself.
    const QPoint first = window.HitList->visualRect(window.hits()->index(0)).center();
    QTest::mouseClick(window.HitList->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(window.HitList->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(host.opened.last().path, QStringList{"Roses"});

    // Narrowing as more is typed; Escape closes the window.
    QTest::keyClicks(window.QueryEdit, QStringLiteral(" -climbing"));
    QTRY_COMPARE(window.hits()->count(), 2);
    QTest::keyClick(window.QueryEdit, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void TestSearch::windowScopeAndCount()
{
    Root root;
    OutlineDocument document;
    document.load(root.outline("Garden.cds"));
    FakeHost host;
    host.root = root.path();
    host.document = &document;
    SearchWindow window(&host);
    window.open();
    QTRY_VERIFY(!window.search()->updatingIndex());
    QTest::keyClicks(window.QueryEdit, QStringLiteral("o"));
    QTRY_VERIFY(window.hits()->count() > 0);
    // Garden.cds has 4 hits, Home.cds 3 and Work.cds 2. The label is waited for because the total
    // can arrive after the first hits.
    QTRY_COMPARE(window.CountLabel->text(), QStringLiteral("9 hits in 3 outlines"));

    window.ScopeBox->setCurrentIndex(1);   // this outline
    QCOMPARE(window.CountLabel->text(), QStringLiteral("4 hits in 1 outline"));
    window.ScopeBox->setCurrentIndex(2);   // this item and its sub-items
    QCOMPARE(window.CountLabel->text(), QStringLiteral("No item is selected in the outline."));
    host.selected = document.model()->topItem(0);
    // The window isn't told when the selection in its host changes, so the search has to be run
    // again. It then finds Roses and its two sub-items, as the selected item belongs to its own
    // branch.
    window.searchNow();
    QCOMPARE(window.CountLabel->text(), QStringLiteral("3 hits in 1 outline"));

    QCOMPARE(SearchWindow::countText(1204, 7, false), QStringLiteral("1,204 hits in 7 outlines"));
    // The last argument says that the total isn't known yet: the number is then a lower bound with
    // a plus sign, and the outlines are left out.
    QCOMPARE(SearchWindow::countText(200, 3, true), QStringLiteral("200+ hits"));
    QCOMPARE(SearchWindow::countText(0, 0, false), QStringLiteral("No hits"));
}

// QTEST_MAIN sets up the application object that the window tests need. The moc file is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
