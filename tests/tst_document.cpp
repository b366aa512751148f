// The outline document without any window: placement on load, save and load round trips,
// renumbering after a save, move rules, the levels limit, the one-store rule (the file changes
// only at a save; Refresh goes back to it), needs-save from the undo stack, and the model's
// signals as Qt's model tester checks them.
#include "TestSupport.h"

#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "document/RecoveryCopy.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

// Each test drives an OutlineDocument through its calls, against files in a temporary folder, and
// then compares compact results: the tree as text, a snapshot of item values, the file's bytes,
// the undo stack's count or the number of signals sent. Most start from Fixture, which is filled
// either by adding items or by loading a file written with writeOutline(). In such a row the name
// is followed by the level and the zero-based position path. Items are looked up by their current
// name, so names within one outline must differ, and a lookup after a rename has to use the new
// name. Signal spies are created after the setup, so that they count the step under test and
// nothing before it.
Q_DECLARE_METATYPE(OutlineRow)

namespace {

// Searches depth first, in tree order, and returns the first item with this name. The node passed
// in is not itself compared, so the model's root can be given. Returns null when no item matches.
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

// All fields but the name keep the defaults of ItemValue; the round trip test relies on this for
// its plain child item.
ItemValue named(const QString &name)
{
    ItemValue value;
    value.name = name;
    return value;
}

struct Fixture
{
    // Members are built in this order and destroyed in reverse: the root must come before the path
    // taken from it, and the document is gone before the temporary root is.
    TempRoot root;
    OutlineDocument document;
    // This is just a path. Nothing exists there until a test writes or saves an outline, which is
    // why a test can check that a revert created no file.
    QString file = root.file(QStringLiteral("Outline.cds"));

    // Searches the tree afresh on each call, so it follows moves, undo and reloads. A pointer kept
    // across a load or revert would not.
    const OutlineItem *item(const QString &name) const { return find(document.model()->root(), name); }
    const OutlineItem *add(const QString &name, const QString &parent = {})
    {
        // A parent name that is not in the tree gives a null parent, which means the top level. A
        // misspelled parent therefore shows up as a wrong tree and not as an error here.
        return document.addItem(named(name), parent.isEmpty() ? nullptr : item(parent));
    }
    // A(B(D),C),E
    void buildExample()
    {
        // Additions go to the end of their parent, so the order matters: a parent before its
        // sub-items, and B before C. The five additions also leave five steps on the undo stack,
        // which tests must allow for when they count steps.
        add("A");
        add("B", "A");
        add("D", "B");
        add("C", "A");
        add("E");
    }
    // The short form holds names and nesting alone, as in "A(B(D),C),E"; snapshot() below is for
    // comparing the values as well.
    QString tree() const { return shape(document.model()->root()); }
};

// Every value of every item, in tree order: two equal snapshots are the same outline.
QString snapshot(const OutlineItem *node)
{
    // The node's sub-items are described, not the node itself. An item A with one sub-item B gives
    // "A|...[B|...[]]", so brackets show the nesting and ";" parts siblings. The time of creation
    // and Tag() are not included: a test that depends on either must check it separately.
    QStringList items;
    for (int i = 0; i < node->count(); ++i) {
        const OutlineItem *child = node->child(i);
        const ItemValue v = ItemParts::valueOf(*child);
        // The photo goes in as a hash of its stored bytes, which keeps the text short. The last
        // part tells whether the item's own comments() is empty, next to the comments text taken
        // from the value.
        items << QStringList{v.name, v.description, v.comments, v.link, v.photoPath, QString::number(v.iconType),
                             QString::number(qHash(child->photo())), QString::number(child->comments().isEmpty())}
                         .join(QLatin1Char('|')) +
                     QLatin1Char('[') + snapshot(child) + QLatin1Char(']');
    }
    return items.join(QLatin1Char(';'));
}

} // namespace

// Qt Test runs the private slots in the order declared here, and calls a slot named with "_data"
// first to fill the table for the test of the same name. A new test must be declared here as well
// as defined, or it is not run.
class TestDocument : public QObject
{
    Q_OBJECT
private slots:
    void loadPlacesByPositionPath_data();
    void loadPlacesByPositionPath();
    void refusedFileLeavesDocument();
    void roundTripKeepsEveryField();
    void saveRenumbersAndBinds();
    void moveRules_data();
    void moveRules();
    void addPastTwelveLevelsRefused();
    void editsStayInTheTreeUntilSave();
    void fileChangesOnlyAtSave_data();
    void fileChangesOnlyAtSave();
    void revertGoesBackToTheLastSave();
    void revertWithoutFileEmptiesAndForgetsUndo();
    void needsSaveFollowsTheUndoStack();
    void recoveredOutlineNeedsSaveUntilSaved();
    void recordsOfTheOutlineAsShown();
    void modelTesterFollowsEveryChange();
    void eachChangeAnnouncedOnce();
    void clearForgetsFileAndTable();
    void undoRestoresEachChange_data();
    void undoRestoresEachChange();
    void undoToTheSavedStateClearsNeedsSave();
    void itemsBroughtBackAfterASaveGetRecordsOfTheirOwn();
    void macroIsOneStep();
    void clearedPhotoStaysClearedAfterRefresh();
    void storedPhotoBytesAreKept_data();
    void storedPhotoBytesAreKept();
};

void TestDocument::loadPlacesByPositionPath_data()
{
    QTest::addColumn<QList<OutlineRow>>("rows");
    QTest::addColumn<QString>("expected");
    // D stands last in the file, after C, yet lands below B: its path {0, 0, 0} means first item,
    // its first sub-item, and the first below that. The place comes from the path and not from the
    // record before it.
    QTest::newRow("nested by path") << QList<OutlineRow>{{"A", 1, {0}}, {"B", 2, {0, 0}}, {"C", 1, {1}}, {"D", 3, {0, 0, 0}}}
                                    << "A(B(D)),C";
    // Path {1, 0} is the first sub-item of the second top-level item, so B1 goes below B although
    // A is also a possible parent by level.
    QTest::newRow("second child by path") << QList<OutlineRow>{{"A", 1, {0}}, {"B", 1, {1}}, {"B1", 2, {1, 0}}}
                                          << "A,B(B1)";
    // There is no top-level item at position 5, so the path {5, 0} leads nowhere. The item is
    // kept, at the end of the top level, instead of being dropped.
    QTest::newRow("parent not found: top level") << QList<OutlineRow>{{"A", 1, {0}}, {"Lost", 2, {5, 0}}} << "A,Lost";
    // Levels run from 1 to 12, so 13 and 0 are one step outside on either side.
    QTest::newRow("level out of range: top level") << QList<OutlineRow>{{"A", 1, {0}}, {"Deep", 13, {0}}, {"Zero", 0, {}}}
                                                   << "A,Deep,Zero";
    QTest::newRow("no level: top level") << QList<OutlineRow>{{"A", 1, {0}}, {"None", QVariant(), {0}}} << "A,None";
    // Level 3 needs three positions and the path has one, so the parent cannot be worked out.
    QTest::newRow("missing position: top level") << QList<OutlineRow>{{"A", 1, {0}}, {"Gap", 3, {0}}} << "A,Gap";
    // Gives a row an explicit record ID, so the order of the rows in the file can differ from the
    // order of their IDs.
    const auto id = [](int number) { return QVariantMap{{QStringLiteral("ID"), number}}; };
    // The file holds B, A, A1 with IDs 2, 1, 3. Read by ID, A comes first and A1 finds its parent
    // at position 0.
    QTest::newRow("records read in the order of their ID")
        << QList<OutlineRow>{{"B", 1, {1}, "1", {}, id(2)}, {"A", 1, {0}, "1", {}, id(1)}, {"A1", 2, {0, 0}, "1", {}, id(3)}}
        << "A(A1),B";
    // Past the first batch of records read, the file turns out not to be in ID order.
    QList<OutlineRow> late;
    QStringList lateShape{QStringLiteral("First")};
    for (int i = 0; i < 1500; ++i) {
        // N0 gets position 1 and ID 2, N1 position 2 and ID 3, and so on. Position 0 and ID 1 stay
        // free for the record appended last, which must still come out first among the 1501 items.
        late.append({QStringLiteral("N%1").arg(i), 1, {i + 1}, "1", {}, id(i + 2)});
        lateShape.append(QStringLiteral("N%1").arg(i));
    }
    late.append({"First", 1, {0}, "1", {}, id(1)});
    QTest::newRow("out of ID order late in a large file") << late << lateShape.join(QLatin1Char(','));
}

void TestDocument::loadPlacesByPositionPath()
{
    QFETCH(QList<OutlineRow>, rows);
    QFETCH(QString, expected);
    Fixture f;
    writeOutline(f.file, rows);
    QSignalSpy loaded(&f.document, &OutlineDocument::loaded);
    f.document.load(f.file);
    QCOMPARE(f.tree(), expected);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(f.document.fileName(), f.file);
    QVERIFY(!f.document.needsSave());
    // Each row counts towards the numbering, those put at the top level for want of a parent
    // included: with two rows read, the next free number is 3.
    QCOMPARE(f.document.nextFreeRecNo(), int(rows.size()) + 1);
}

// A load that throws must not have touched anything yet: the tree, the file name and the open
// table of the outline shown before all have to survive it.
void TestDocument::refusedFileLeavesDocument()
{
    Fixture f;
    f.buildExample();
    f.document.save(f.file);
    const QString bad = f.root.file(QStringLiteral("Bad.cds"));
    writeBytes(bad, "not a database at all");
    QVERIFY_THROWS_EXCEPTION(RecordTableError, f.document.load(bad));
    QCOMPARE(f.tree(), QStringLiteral("A(B(D),C),E"));
    QCOMPARE(f.document.fileName(), f.file);
    QVERIFY(f.document.fileRecords().active());
}

// Reads the file into a second document, so nothing kept in memory by the first can make a lost
// field look as if it had been saved.
void TestDocument::roundTripKeepsEveryField()
{
    Fixture f;
    QImage photo(30, 20, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ItemValue value;
    value.name = QStringLiteral("Kitchen ✓");
    value.description = QStringLiteral("Where we cook");
    value.comments = QStringLiteral("Line one\nLine two");
    value.link = QStringLiteral("https://example.org/kitchen");
    value.photo = ItemPicture::fromImage(photo);
    value.iconType = 2;
    // A fixed time in the past, so that a save which stamped the current time would fail the
    // comparison below.
    value.created = QDateTime(QDate(2024, 3, 9), QTime(8, 15, 30));
    const OutlineItem *parent = f.document.addItem(value, nullptr);
    f.document.addItem(named(QStringLiteral("Sink")), parent);
    f.document.save(f.file);

    OutlineDocument again;
    again.load(f.file);
    QCOMPARE(shape(again.model()->root()), QStringLiteral("Kitchen ✓(Sink)"));
    const ItemValue read = ItemParts::valueOf(*again.model()->topItem(0));
    QCOMPARE(read.name, value.name);
    QCOMPARE(read.description, value.description);
    QCOMPARE(read.comments, value.comments);
    QCOMPARE(read.link, value.link);
    QCOMPARE(read.iconType, 2);
    // The size shows that the picture was stored and can be decoded. Its pixels are not compared
    // here; storedPhotoBytesAreKept() checks the bytes.
    QCOMPARE(read.photo.image().size(), QSize(30, 20));
    QCOMPARE(read.created, value.created);   // the time it was made, not the time of the save
    const ItemValue child = ItemParts::valueOf(*again.model()->topItem(0)->child(0));
    QVERIFY(child.comments.isEmpty());
    QVERIFY(again.model()->topItem(0)->child(0)->comments().isEmpty());   // no comments, no box
    // The sub-item was given a name and nothing else, so these last checks are about what unset
    // fields read back as: no comments, icon type 1 and a valid time of creation.
    QCOMPARE(child.iconType, 1);
    QVERIFY(child.created.isValid());
}

void TestDocument::saveRenumbersAndBinds()
{
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}, {"B", 1, {1}}});
    f.document.load(f.file);
    const OutlineItem *added = f.add(QStringLiteral("New"), QStringLiteral("B"));
    // Records 1 and 2 are taken by A and B, so a new item gets 3 at once. The number alone does
    // not mean that a record exists: hasRecord() stays false until the save has written one.
    QCOMPARE(added->Tag(), 3);
    QVERIFY(!f.document.hasRecord(added));
    QSignalSpy saved(&f.document, &OutlineDocument::saved);
    f.document.save(f.file);
    QCOMPARE(saved.count(), 1);
    // Walk order: A, B, New.
    QCOMPARE(f.item("A")->Tag(), 1);
    // The save numbers items in tree order from 1. New is the sub-item of the last item, so it is
    // the third one visited and happens to keep its number.
    QCOMPARE(f.item("B")->Tag(), 2);
    QCOMPARE(added->Tag(), 3);
    QVERIFY(f.document.hasRecord(added));
    QCOMPARE(f.document.fileRecords().recordCount(), 3);
    QCOMPARE(f.document.nextFreeRecNo(), 4);
    QVERIFY(!f.document.needsSave());
}

// The starting tree is A(B(D),C),E in each row. The "moves" column tells whether the tree changes,
// which is not the same as whether moveItem() accepts the move.
void TestDocument::moveRules_data()
{
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("target");   // "" = the top level
    QTest::addColumn<int>("row");          // -1 = last
    QTest::addColumn<bool>("moves");
    QTest::addColumn<QString>("expected");
    QTest::newRow("onto an item") << "E" << "C" << -1 << true << "A(B(D),C(E))";
    QTest::newRow("to the top level") << "D" << "" << -1 << true << "A(B,C),E,D";
    QTest::newRow("onto itself") << "A" << "A" << -1 << false << "A(B(D),C),E";
    QTest::newRow("below itself") << "A" << "D" << -1 << false << "A(B(D),C),E";
    QTest::newRow("before a sibling") << "C" << "A" << 0 << true << "A(C,B(D)),E";
    // The row is counted while the moved item is still in its old place: below A, B is row 0 and C
    // row 1, so 2 means after C. After the move B is at row 1.
    QTest::newRow("after a sibling") << "B" << "A" << 2 << true << "A(C,B(D)),E";
    QTest::newRow("to the top, first") << "E" << "" << 0 << true << "E,A(B(D),C)";
    // Allowed, but the item is there already: no change, no undo step, nothing to save.
    QTest::newRow("last sub-item onto its parent") << "C" << "A" << -1 << false << "A(B(D),C),E";
    // Row 0 below A is where B already stands.
    QTest::newRow("to its own place") << "B" << "A" << 0 << false << "A(B(D),C),E";
}

void TestDocument::moveRules()
{
    QFETCH(QString, moved);
    QFETCH(QString, target);
    QFETCH(int, row);
    QFETCH(bool, moves);
    QFETCH(QString, expected);
    Fixture f;
    f.buildExample();
    f.document.save(f.file);
    // Counted after the save because the save leaves the steps of buildExample() on the stack; the
    // check below looks for the difference.
    const int steps = f.document.undoStack()->count();
    QSignalSpy announced(&f.document, &OutlineDocument::needsSaveChanged);
    // Of the rows above, two are refused: an item onto itself, and A below its own descendant D.
    // Moving an item to where it already is returns true, although it adds no step, so the return
    // value cannot be compared with "moves".
    const bool refused = target == moved || (target == "D" && moved == "A");
    QCOMPARE(f.document.moveItem(f.item(moved), target.isEmpty() ? nullptr : f.item(target), row), !refused);
    QCOMPARE(f.tree(), expected);
    QCOMPARE(f.document.needsSave(), moves);
    QCOMPARE(f.document.undoStack()->count(), steps + (moves ? 1 : 0));
    QCOMPARE(announced.count(), moves ? 1 : 0);
}

void TestDocument::addPastTwelveLevelsRefused()
{
    Fixture f;
    const OutlineItem *parent = nullptr;
    // Each new item becomes the parent of the next, which gives a single chain L1 to L12. Should
    // one addition fail, the null parent would start again at the top level, and the check of
    // Level() below would catch it.
    for (int level = 1; level <= 12; ++level)
        parent = f.document.addItem(named(QStringLiteral("L%1").arg(level)), parent);
    QVERIFY(parent);
    QCOMPARE(parent->Level(), 12);
    // A refused addition returns null and leaves the parent without sub-items.
    QVERIFY(!f.document.addItem(named(QStringLiteral("L13")), parent));
    QCOMPARE(parent->count(), 0);
    // A branch of two levels cannot go under level 11.
    const OutlineItem *branch = f.add(QStringLiteral("Top"));
    f.document.addItem(named(QStringLiteral("Under")), branch);
    const OutlineItem *level11 = parent->parent();
    // The limit counts the deepest item of the branch: below level 11, Top would be at 12 and
    // Under at 13. One level higher they land at 11 and 12, which just fits.
    QVERIFY(!f.document.moveItem(branch, level11));
    QVERIFY(f.document.moveItem(branch, level11->parent()));
}

void TestDocument::editsStayInTheTreeUntilSave()
{
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}, {"B", 1, {1}}, {"C", 1, {2}}});
    f.document.load(f.file);
    // Comparing bytes and not records also catches a write that would leave the same values in the
    // file.
    const QByteArray saved = fileBytes(f.file);
    QImage photo(5, 5, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    f.document.setDescription(f.item("B"), QStringLiteral("b text"));
    f.document.setComments(f.item("B"), QStringLiteral("b notes"));
    f.document.setIconType(f.item("B"), 2);
    f.document.setPhoto(f.item("C"), ItemPicture::fromImage(photo), QString());
    const OutlineItem *added = f.add(QStringLiteral("New"));
    f.document.setDescription(added, QStringLiteral("new text"));
    // By now a description, comments, an icon, a photo and a new item have been set, so this
    // covers the kinds of edit that might reach the file by a path of their own.
    QCOMPARE(fileBytes(f.file), saved);
    QVERIFY(f.document.needsSave());

    f.document.save(f.file);
    // The records come in tree order, A, B, C and New, which is what the fixed positions below
    // depend on.
    const QList<QVariantMap> records = readRecords(f.file);
    QCOMPARE(records.size(), 4);
    QCOMPARE(records[1]["Description"].toString(), QStringLiteral("b text"));
    QCOMPARE(records[1]["Comments"].toString(), QStringLiteral("b notes"));
    QCOMPARE(records[1]["Type"].toString(), QStringLiteral("2"));
    QVERIFY(!records[2]["Photo"].toByteArray().isEmpty());
    QCOMPARE(records[3]["Description"].toString(), QStringLiteral("new text"));
    // A and C never got a description, and their field must hold no value at all, not an empty
    // text.
    for (int i : {0, 2})
        QVERIFY(!records[i]["Description"].isValid());
}

void TestDocument::fileChangesOnlyAtSave_data()
{
    QTest::addColumn<QString>("command");
    // The text of each command is both the name of the row and the value the test branches on, so
    // a new entry needs a matching branch. "document goes" has none on purpose: there the
    // destructor at the end of the inner block is what is tested.
    for (const char *command : {"undo to the saved state", "revert", "load another", "clear", "records for a report",
                                "recovery copy", "document goes"})
        QTest::newRow(command) << QString::fromLatin1(command);
}

// After edits of every kind, no command but a save writes the outline's file.
void TestDocument::fileChangesOnlyAtSave()
{
    QFETCH(QString, command);
    Fixture f;
    const QString other = f.root.file(QStringLiteral("Other.cds"));
    writeOutline(other, {{"X", 1, {0}}});
    QByteArray saved;
    {
        // Declared inside the block and not taken from the fixture, so that it is destroyed before
        // the file is compared at the end.
        OutlineDocument document;
        writeOutline(f.file, {{"A", 1, {0}}, {"B", 2, {0, 0}}, {"C", 1, {1}}});
        document.load(f.file);
        saved = fileBytes(f.file);
        const OutlineItem *a = document.model()->topItem(0);
        const OutlineItem *c = document.model()->topItem(1);
        QImage photo(4, 4, QImage::Format_RGB32);
        photo.fill(Qt::red);
        document.setName(a, QStringLiteral("Renamed"));
        document.setDescription(a->child(0), QStringLiteral("described"));
        document.setPhoto(c, ItemPicture::fromImage(photo), QString());
        document.setLink(c, QStringLiteral("https://example.org"));
        document.addItem(named(QStringLiteral("Added")), c);
        // C goes first at the top level and takes its new sub-item along, so a change of order is
        // among the unsaved edits too.
        document.moveItem(c, nullptr, 0);
        if (command == "undo to the saved state") {
            // The load emptied the stack, so undoing as far as possible ends exactly at the
            // outline as read.
            while (document.undoStack()->canUndo())
                document.undoStack()->undo();
            QVERIFY(!document.needsSave());
        } else if (command == "revert") {
            document.revert();
        } else if (command == "load another") {
            document.load(other);
        } else if (command == "clear") {
            document.clear();
        } else if (command == "records for a report") {
            RecordTable records;
            document.writeRecords(records);
            // The three items read and the one added: the records are made from the tree and not
            // from the file.
            QCOMPARE(records.recordCount(), 4);
        } else if (command == "recovery copy") {
            // Both RecoveryCopy objects are given the same folder, which is how the second finds
            // what the first wrote. The recovered document reports the outline's own path as its
            // file name, and that too must not write to the file.
            RecoveryCopy copy(document, f.root.path());
            copy.update();
            copy.waitForWrite();
            OutlineDocument recovered;
            RecoveryCopy(recovered, f.root.path()).recover();
            QCOMPARE(recovered.fileName(), f.file);
        }
    }
    QCOMPARE(fileBytes(f.file), saved);
    // The second file must be left alone as well, above all when it was the one loaded over the
    // unsaved edits.
    QCOMPARE(readRecords(other).size(), 1);
}

void TestDocument::revertGoesBackToTheLastSave()
{
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}, {"B", 2, {0, 0}}, {"C", 1, {1}}});
    f.document.load(f.file);
    // This rename is saved, so the file now differs from the one loaded at the start. A revert to
    // the state of the load instead of the last save would bring back "B" and fail.
    f.document.setName(f.item("B"), QStringLiteral("Bee"));
    f.document.save(f.file);
    const QString savedTree = snapshot(f.document.model()->root());
    const QByteArray saved = fileBytes(f.file);
    f.document.setName(f.item("A"), QStringLiteral("Renamed"));
    f.document.setDescription(f.item("C"), QStringLiteral("described"));
    f.add(QStringLiteral("Added"), QStringLiteral("Bee"));
    // Created when unsaved edits already exist, so the single signal expected is the change of
    // needsSave() from true to false.
    QSignalSpy announced(&f.document, &OutlineDocument::needsSaveChanged);
    f.document.revert();
    QCOMPARE(snapshot(f.document.model()->root()), savedTree);
    QCOMPARE(f.document.undoStack()->count(), 0);
    QVERIFY(!f.document.needsSave());
    QCOMPARE(announced.count(), 1);
    QCOMPARE(f.document.fileName(), f.file);
    QCOMPARE(fileBytes(f.file), saved);
}

// Refresh of a new outline used to clear the model behind the undo stack, whose commands then
// pointed at freed items.
void TestDocument::revertWithoutFileEmptiesAndForgetsUndo()
{
    // Nothing is ever saved here, so the revert has no file to read and must empty the document,
    // with the cleared signal sent once.
    Fixture f;
    f.add(QStringLiteral("One"));
    f.add(QStringLiteral("Two"), QStringLiteral("One"));
    QVERIFY(f.document.needsSave());
    QSignalSpy cleared(&f.document, &OutlineDocument::cleared);
    f.document.revert();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(f.document.model()->Count(), 0);
    QVERIFY(!f.document.undoStack()->canUndo());
    QVERIFY(!f.document.needsSave());
    // QUndoStack does nothing when there is no step to undo; the count afterwards shows that no
    // old item came back.
    f.document.undoStack()->undo();   // nothing to undo
    QCOMPARE(f.document.model()->Count(), 0);
    QVERIFY(f.document.fileName().isEmpty());
    QVERIFY(!QFileInfo::exists(f.file));
}

// needsSave is the undo stack away from its clean state, and each change of it is announced.
void TestDocument::needsSaveFollowsTheUndoStack()
{
    Fixture f;
    f.buildExample();
    f.document.save(f.file);
    QSignalSpy announced(&f.document, &OutlineDocument::needsSaveChanged);
    f.document.setDescription(f.item("A"), QStringLiteral("one"));
    f.document.setDescription(f.item("A"), QStringLiteral("two"));
    // The first edit turns needsSave() on and the second finds it on already, so there is one
    // signal for two edits.
    QCOMPARE(announced.count(), 1);
    f.document.undoStack()->undo();
    // The two descriptions of the same item are not merged into one step: the first undo goes back
    // to "one", which is still not the saved state.
    QVERIFY(f.document.needsSave());
    f.document.undoStack()->undo();
    QVERIFY(!f.document.needsSave());
    f.document.undoStack()->redo();
    QVERIFY(f.document.needsSave());
    QCOMPARE(announced.count(), 3);
    // The three signals are the first edit, the second undo and the redo, in that order; each
    // carries the new state as its argument.
    const QList<bool> states = {announced[0][0].toBool(), announced[1][0].toBool(), announced[2][0].toBool()};
    QCOMPARE(states, (QList<bool>{true, false, true}));
    // Inside a macro the first step already counts.
    f.document.save(f.file);
    f.document.beginMacro(QStringLiteral("Import"));
    f.add(QStringLiteral("Imported"));
    QVERIFY(f.document.needsSave());
    f.document.endMacro();
    QVERIFY(f.document.needsSave());
    // One undo takes back the whole macro and lands on the state saved just before it.
    f.document.undoStack()->undo();
    QVERIFY(!f.document.needsSave());
}

void TestDocument::recoveredOutlineNeedsSaveUntilSaved()
{
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}});
    f.document.load(f.file);
    f.document.setName(f.item("A"), QStringLiteral("Changed"));
    RecoveryCopy(f.document, f.root.path()).update();

    OutlineDocument recovered;
    // The recovered outline must replace this item, not be added to it.
    recovered.addItem(named(QStringLiteral("Before")), nullptr);
    RecoveryCopy(recovered, f.root.path()).recover();
    QCOMPARE(shape(recovered.model()->root()), QStringLiteral("Changed"));
    QVERIFY(recovered.needsSave());
    QCOMPARE(recovered.undoStack()->count(), 0);   // the steps of the outline shown before are gone
    recovered.addItem(named(QStringLiteral("More")), nullptr);
    // This empties the stack again, which in a document loaded from its file would mean nothing to
    // save. After a recovery the tree differs from the file without any step on the stack, so
    // needsSave() has to stay true until a save.
    recovered.undoStack()->undo();
    QVERIFY(recovered.needsSave());   // undo never reaches a saved state
    recovered.save(f.file);
    QVERIFY(!recovered.needsSave());
    // Refresh of a recovered outline: the file as saved, nothing unsaved.
    RecoveryCopy(f.document, f.root.path()).update();
    OutlineDocument refreshed;
    RecoveryCopy(refreshed, f.root.path()).recover();
    QVERIFY(refreshed.needsSave());
    refreshed.revert();
    QVERIFY(!refreshed.needsSave());
    // The name comes from the file, into which the document named "recovered" saved it above; the
    // first document never saved its rename.
    QCOMPARE(shape(refreshed.model()->root()), QStringLiteral("Changed"));
}

// What a print reports: the tree as shown, unsaved items included, with nothing of the items changed.
void TestDocument::recordsOfTheOutlineAsShown()
{
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}});
    f.document.load(f.file);
    f.add(QStringLiteral("Unsaved"), QStringLiteral("A"));
    // Moves the unsaved item in front of A, so the order in the tree differs from the order in the
    // file. The record with the lowest ID must then be the unsaved item.
    f.document.moveItem(f.item("Unsaved"), nullptr, 0);
    const QString before = snapshot(f.document.model()->root());
    const QString photoPathTag = f.item("Unsaved")->photoPath();
    RecordTable records;
    f.document.writeRecords(records);
    QCOMPARE(records.recordCount(), 2);
    records.setIndexFieldNames(QStringLiteral("ID"));
    records.first();
    QCOMPARE(records.text(QStringLiteral("Name")), QStringLiteral("Unsaved"));
    // Writing the records must not renumber or otherwise alter what the items show, as this is a
    // report and not a save.
    QCOMPARE(snapshot(f.document.model()->root()), before);
    QCOMPARE(f.item("Unsaved")->photoPath(), photoPathTag);
    QVERIFY(f.document.needsSave());
    QCOMPARE(f.document.fileRecords().recordCount(), 1);   // the file as read, not the report's records
}

// Qt's model tester checks every signal and answer of the model (it fails the test on the first
// inconsistency), while the document goes through each kind of change.
void TestDocument::modelTesterFollowsEveryChange()
{
    Fixture f;
    // Attached while the model is still empty, so that it sees the first insertion too.
    QAbstractItemModelTester tester(f.document.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.buildExample();
    f.document.save(f.file);
    f.add(QStringLiteral("F"), QStringLiteral("D"));
    f.document.removeItem(f.item("C"));
    f.document.moveItem(f.item("E"), f.item("B"), 0);
    // B takes E and D with its sub-item F along. C has been removed and E has left the top level,
    // so after the rename of D the tree is A,B(E,Dee(F)).
    f.document.moveItem(f.item("B"), nullptr, -1);
    f.document.setName(f.item("D"), QStringLiteral("Dee"));
    f.document.setDescription(f.item("A"), QStringLiteral("a"));
    f.document.setComments(f.item("A"), QStringLiteral("notes\nmore"));
    f.document.setIconType(f.item("A"), 2);
    f.document.setLink(f.item("A"), QStringLiteral("https://example.org"));
    // Stops at the state of the save and not at the bottom of the stack: the steps of
    // buildExample() remain, or the tree would end up empty.
    while (f.document.needsSave())
        f.document.undoStack()->undo();
    QCOMPARE(f.tree(), QStringLiteral("A(B(D),C),E"));
    while (f.document.undoStack()->canRedo())
        f.document.undoStack()->redo();
    QCOMPARE(f.tree(), QStringLiteral("A,B(E,Dee(F))"));
    f.document.revert();
    QCOMPARE(f.tree(), QStringLiteral("A(B(D),C),E"));
    // Leaves an unsaved item for the load to discard, so the model is replaced while it differs
    // from the file.
    f.add(QStringLiteral("G"));
    f.document.load(f.file);
    f.document.clear();
    QCOMPARE(f.document.model()->rowCount(), 0);
}

void TestDocument::eachChangeAnnouncedOnce()
{
    Fixture f;
    f.buildExample();
    QSignalSpy changed(&f.document, &OutlineDocument::itemChanged);
    QSignalSpy rowsChanged(f.document.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy removing(&f.document, &OutlineDocument::aboutToRemoveItem);
    f.document.setDescription(f.item("C"), QStringLiteral("c"));
    f.document.setDescription(f.item("C"), QStringLiteral("c"));   // no change: no announcement
    f.document.setComments(f.item("C"), QStringLiteral("notes"));
    f.document.setLink(f.item("C"), QStringLiteral("https://example.org"));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(rowsChanged.count(), 3);
    f.document.removeItem(f.item("B"));
    // B is removed together with its sub-item D, but the signal is sent once for the branch, not
    // once for each item in it.
    QCOMPARE(removing.count(), 1);
    QCOMPARE(f.tree(), QStringLiteral("A(C),E"));
}

void TestDocument::clearForgetsFileAndTable()
{
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}});
    f.document.load(f.file);
    f.add(QStringLiteral("Unsaved"));
    f.document.clear();
    QCOMPARE(f.document.undoStack()->count(), 0);
    QVERIFY(f.document.fileName().isEmpty());
    QVERIFY(!f.document.needsSave());
    QVERIFY(!f.document.fileRecords().active());
    QCOMPARE(f.document.model()->Count(), 0);
    // With no items and no records, numbering starts from 1 again.
    QCOMPARE(f.document.nextFreeRecNo(), 1);
}

void TestDocument::undoRestoresEachChange_data()
{
    QTest::addColumn<QString>("change");
    // Each text names the row and picks the branch in the test; one without a branch would fail
    // there, as no step would be added.
    for (const char *change : {"add", "add under", "delete branch", "move", "reorder", "rename", "description",
                               "comments", "comments removed", "photo", "unselect photo", "icon", "link"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TestDocument::undoRestoresEachChange()
{
    QFETCH(QString, change);
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}, {"B", 2, {0, 0}}, {"D", 3, {0, 0, 0}}, {"C", 2, {0, 1}}, {"E", 1, {1}}});
    f.document.load(f.file);
    // Saved before the snapshot is taken, so that "comments removed" has something to remove and
    // still starts from a clean state.
    f.document.setComments(f.item("C"), QStringLiteral("c notes"));
    f.document.save(f.file);
    const QString before = snapshot(f.document.model()->root());
    const QByteArray fileBefore = fileBytes(f.file);
    const int steps = f.document.undoStack()->count();
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::green);
    const OutlineItem *b = f.item("B");
    if (change == "add")
        f.add("New");
    else if (change == "add under")
        f.add("New", "D");
    else if (change == "delete branch")
        f.document.removeItem(f.item("A"));
    else if (change == "move")
        f.document.moveItem(b, f.item("E"));
    else if (change == "reorder")
        f.document.moveItem(f.item("C"), f.item("A"), 0);
    else if (change == "rename")
        f.document.setName(b, QStringLiteral("Bee"));
    else if (change == "description")
        f.document.setDescription(b, QStringLiteral("bee"));
    else if (change == "comments")
        f.document.setComments(b, QStringLiteral("notes"));
    else if (change == "comments removed")
        f.document.setComments(f.item("C"), QString());
    else if (change == "photo")
        f.document.setPhoto(b, ItemPicture::fromImage(photo), f.root.file(QStringLiteral("p.png")));
    else if (change == "unselect photo")
        f.document.clearPhoto(b);
    else if (change == "icon")
        f.document.setIconType(b, 2);
    else if (change == "link")
        f.document.setLink(b, QStringLiteral("https://example.org"));
    const QString after = snapshot(f.document.model()->root());
    // B has no photo, so clearing it leaves the snapshot as it was. It still has to add one step,
    // and the test leaves open whether needsSave() turns true.
    if (change != "unselect photo")
        QVERIFY(after != before);
    QVERIFY(f.document.needsSave() || change == "unselect photo");
    // One command is one step, whatever its size: deleting A takes B, D and C with it and must
    // come back in a single undo.
    QCOMPARE(f.document.undoStack()->count(), steps + 1);

    f.document.undoStack()->undo();
    QCOMPARE(snapshot(f.document.model()->root()), before);
    QVERIFY(!f.document.needsSave());
    // Redo followed by a second undo checks that a command can be run again after it was undone,
    // and not just taken back once.
    f.document.undoStack()->redo();
    QCOMPARE(snapshot(f.document.model()->root()), after);
    f.document.undoStack()->undo();
    QVERIFY(!f.document.needsSave());
    // Nothing of it reached the file.
    QCOMPARE(fileBytes(f.file), fileBefore);
}

void TestDocument::undoToTheSavedStateClearsNeedsSave()
{
    Fixture f;
    f.buildExample();
    f.document.save(f.file);
    // The undo below must take back this step alone: the clean state lies above the five steps
    // that built the outline, not at the bottom of the stack.
    f.add("After save");
    QVERIFY(f.document.needsSave());
    f.document.undoStack()->undo();
    QVERIFY(!f.document.needsSave());
    f.document.undoStack()->redo();
    QVERIFY(f.document.needsSave());
    // A load clears the stack: nothing of the previous outline can be undone into this one.
    f.document.load(f.file);
    QCOMPARE(f.document.undoStack()->count(), 0);
}

// A save numbers the records afresh: an item deleted before it and brought back by undo must not
// take the number of an item that was saved, or its edits would land in that item's record.
void TestDocument::itemsBroughtBackAfterASaveGetRecordsOfTheirOwn()
{
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}, {"B", 1, {1}}, {"C", 1, {2}}});
    f.document.load(f.file);
    f.document.removeItem(f.item("A"));
    f.document.save(f.file);   // B and C are records 1 and 2 now
    // The save keeps the stack, so A comes back into an outline that was numbered without it. Its
    // old number 1 belongs to B by now.
    f.document.undoStack()->undo();
    QSet<int> tags;
    for (const char *name : {"A", "B", "C"})
        tags.insert(f.item(name)->Tag());
    QCOMPARE(tags.size(), 3);
    QVERIFY(!f.document.hasRecord(f.item("A")));
    // An edit of the item brought back, to see where it ends up: A stands first in the tree again,
    // so the next save has to put the new name into the first record and leave those of B and C as
    // they are.
    f.document.setName(f.item("A"), QStringLiteral("Renamed"));
    f.document.save(f.file);
    const QList<QVariantMap> records = readRecords(f.file);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0]["Name"].toString(), QStringLiteral("Renamed"));
    QCOMPARE(records[1]["Name"].toString(), QStringLiteral("B"));
    QCOMPARE(records[2]["Name"].toString(), QStringLiteral("C"));
}

void TestDocument::macroIsOneStep()
{
    Fixture f;
    f.add("Top");
    f.document.beginMacro(QStringLiteral("Import"));
    for (int i = 0; i < 50; ++i)
        f.add(QStringLiteral("Item %1").arg(i), QStringLiteral("Top"));
    f.document.endMacro();
    QCOMPARE(f.item("Top")->count(), 50);
    // The stack shows the name of the macro and not that of the last addition inside it.
    QCOMPARE(f.document.undoStack()->undoText(), QStringLiteral("Import"));
    f.document.undoStack()->undo();
    // Top was added before the macro began, so it stays while its 50 sub-items go.
    QCOMPARE(f.tree(), QStringLiteral("Top"));
    f.document.undoStack()->redo();
    QCOMPARE(f.item("Top")->count(), 50);
}

// Found by the operation fuzzer: the record kept the picture's file, so after a Refresh the
// next save read the photo from it again.
void TestDocument::clearedPhotoStaysClearedAfterRefresh()
{
    Fixture f;
    const QString picture = f.root.file(QStringLiteral("photo.png"));
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    writeOutline(f.file, {{"A", 1, {0}}});
    f.document.load(f.file);
    // Both the picture and the path of its file are passed. The file stays on disk throughout the
    // test, so a path left behind anywhere could still be read at the next save.
    f.document.setPhoto(f.item("A"), ItemPicture::fromFile(picture), picture);
    f.document.clearPhoto(f.item("A"));
    f.document.revert();   // Refresh
    // The outline on disk never held a photo, so there must be none after going back to it, nor
    // after the save and load that follow.
    QVERIFY(ItemParts::photo(*f.item("A")).isEmpty());
    f.document.save(f.file);
    f.document.load(f.file);
    QVERIFY(ItemParts::photo(*f.item("A")).isEmpty());
}

// Runs the tests with a QCoreApplication, without a display. QImage works without a GUI
// application; code that needs a window or a QPixmap could not be tested here.
QTEST_GUILESS_MAIN(TestDocument)

void TestDocument::storedPhotoBytesAreKept_data()
{
    QTest::addColumn<QByteArray>("format");
    // The name of each format is passed on to QImage::save() as it stands, so it has to be one
    // that Qt can write. JPEG is lossy, so a picture decoded and encoded again on the way would be
    // likely to come out with other bytes.
    QTest::newRow("PNG, as outlines were written before") << QByteArray("PNG");
    QTest::newRow("JPEG") << QByteArray("JPEG");
}

// An item keeps the bytes its record holds: a load decodes nothing, the picture is read from
// the bytes whatever their format, and a save writes the same bytes back.
void TestDocument::storedPhotoBytesAreKept()
{
    QFETCH(QByteArray, format);
    TempRoot root;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, format.constData()));

    const QString file = root.file(QStringLiteral("Photos.cds"));
    RecordTable table;
    // The record is written through RecordTable and not by saving a document, so the bytes in the
    // file are exactly those made above and no document has handled them before the load.
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(file);
    table.createDataSet();
    table.append();
    table.setValue(QStringLiteral("Name"), QStringLiteral("Pictured"));
    table.setValue(QStringLiteral("Level"), 1);
    // Level 1 with position 0: the first item at the top level, where topItem(0) looks for it
    // below.
    table.setValue(QStringLiteral("Index1"), 0);
    table.setPictureBytes(QStringLiteral("Photo"), bytes);
    table.post();
    // The table is closed before the document opens the same file.
    table.close();

    OutlineDocument document;
    document.load(file);
    const OutlineItem *item = document.model()->topItem(0);
    QCOMPARE(item->photo(), bytes);
    QCOMPARE(ItemParts::photo(*item).image().size(), QSize(64, 48));
    const QString saved = root.file(QStringLiteral("Saved.cds"));
    // Saved under another name, so the bytes read back must have gone through the document and
    // cannot be left over from the first file.
    document.save(saved);
    QCOMPARE(readRecords(saved).at(0)["Photo"].toByteArray(), bytes);
}

#include "tst_document.moc"
