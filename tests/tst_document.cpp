// The outline document without any window: placement on load, save and load round trips,
// renumbering after a save, move rules, the levels limit and the record binding.
#include "TestSupport.h"

#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

struct Row
{
    QString name;
    QVariant level;
    QList<int> path;
};
Q_DECLARE_METATYPE(Row)

namespace {

void writeOutline(const QString &file, const QList<Row> &rows)
{
    RecordTable table;
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(file);
    table.createDataSet();
    for (const Row &row : rows) {
        table.append();
        table.setValue(QStringLiteral("Name"), row.name);
        table.setValue(QStringLiteral("Level"), row.level);
        for (int i = 0; i < row.path.size(); ++i)
            table.setValue(QStringLiteral("Index%1").arg(i + 1), row.path[i]);
        table.post();
    }
    table.close();
}

// The tree as "A(B(D),C)".
QString shape(const OutlineItem *node)
{
    QStringList children;
    for (int i = 0; i < node->count(); ++i) {
        const OutlineItem *child = node->child(i);
        children << ItemParts::name(*child) + (child->count() ? QStringLiteral("(%1)").arg(shape(child)) : QString());
    }
    return children.join(QLatin1Char(','));
}

OutlineItem *find(const OutlineItem *node, const QString &name)
{
    for (int i = 0; i < node->count(); ++i) {
        OutlineItem *child = node->child(i);
        if (ItemParts::name(*child) == name)
            return child;
        if (OutlineItem *found = find(child, name))
            return found;
    }
    return nullptr;
}

ItemValue named(const QString &name)
{
    ItemValue value;
    value.name = name;
    return value;
}

struct Fixture
{
    TempRoot root;
    OutlineDocument document;
    QString file = root.file(QStringLiteral("Outline.cds"));

    OutlineItem *item(const QString &name) const { return find(document.model()->root(), name); }
    OutlineItem *add(const QString &name, const QString &parent = {})
    {
        return document.addItem(named(name), parent.isEmpty() ? nullptr : item(parent));
    }
    // A(B(D),C),E
    void buildExample()
    {
        add("A");
        add("B", "A");
        add("D", "B");
        add("C", "A");
        add("E");
    }
    QString tree() const { return shape(document.model()->root()); }
};

// Every value of every item, in tree order: two equal snapshots are the same outline.
QString snapshot(const OutlineItem *node)
{
    QStringList items;
    for (int i = 0; i < node->count(); ++i) {
        const OutlineItem *child = node->child(i);
        const ItemValue v = ItemParts::valueOf(*child);
        items << QStringList{v.name, v.description, v.comments, v.link, v.photoPath, QString::number(v.iconType),
                             QString::number(qHash(child->photo)), QString::number(child->comments.isEmpty())}
                         .join(QLatin1Char('|')) +
                     QLatin1Char('[') + snapshot(child) + QLatin1Char(']');
    }
    return items.join(QLatin1Char(';'));
}

} // namespace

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
    void editsReachOnlyTheItemsOwnRecord();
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
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nested by path") << QList<Row>{{"A", 1, {0}}, {"B", 2, {0, 0}}, {"C", 1, {1}}, {"D", 3, {0, 0, 0}}}
                                    << "A(B(D)),C";
    QTest::newRow("second child by path") << QList<Row>{{"A", 1, {0}}, {"B", 1, {1}}, {"B1", 2, {1, 0}}}
                                          << "A,B(B1)";
    QTest::newRow("parent not found: top level") << QList<Row>{{"A", 1, {0}}, {"Lost", 2, {5, 0}}} << "A,Lost";
    QTest::newRow("level out of range: top level") << QList<Row>{{"A", 1, {0}}, {"Deep", 13, {0}}, {"Zero", 0, {}}}
                                                   << "A,Deep,Zero";
    QTest::newRow("no level: top level") << QList<Row>{{"A", 1, {0}}, {"None", QVariant(), {0}}} << "A,None";
    QTest::newRow("missing position: top level") << QList<Row>{{"A", 1, {0}}, {"Gap", 3, {0}}} << "A,Gap";
}

void TestDocument::loadPlacesByPositionPath()
{
    QFETCH(QList<Row>, rows);
    QFETCH(QString, expected);
    Fixture f;
    writeOutline(f.file, rows);
    QSignalSpy loaded(&f.document, &OutlineDocument::loaded);
    f.document.load(f.file);
    QCOMPARE(f.tree(), expected);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(f.document.fileName(), f.file);
    QVERIFY(!f.document.needsSave());
    QCOMPARE(f.document.nextFreeRecNo(), int(rows.size()) + 1);
}

void TestDocument::refusedFileLeavesDocument()
{
    Fixture f;
    f.buildExample();
    f.document.save(f.file, nullptr);
    const QString bad = f.root.file(QStringLiteral("Bad.cds"));
    writeBytes(bad, "not a database at all");
    QVERIFY_THROWS_EXCEPTION(RecordTableError, f.document.load(bad));
    QCOMPARE(f.tree(), QStringLiteral("A(B(D),C),E"));
    QCOMPARE(f.document.fileName(), f.file);
    QVERIFY(f.document.table().active());
}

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
    value.created = QDateTime(QDate(2024, 3, 9), QTime(8, 15, 30));
    OutlineItem *parent = f.document.addItem(value, nullptr);
    f.document.addItem(named(QStringLiteral("Sink")), parent);
    f.document.save(f.file, nullptr);

    OutlineDocument again;
    again.load(f.file);
    QCOMPARE(shape(again.model()->root()), QStringLiteral("Kitchen ✓(Sink)"));
    const ItemValue read = ItemParts::valueOf(*again.model()->topItem(0));
    QCOMPARE(read.name, value.name);
    QCOMPARE(read.description, value.description);
    QCOMPARE(read.comments, value.comments);
    QCOMPARE(read.link, value.link);
    QCOMPARE(read.iconType, 2);
    QCOMPARE(read.photo.image().size(), QSize(30, 20));
    QCOMPARE(read.created, value.created);   // the time it was made, not the time of the save
    const ItemValue child = ItemParts::valueOf(*again.model()->topItem(0)->child(0));
    QVERIFY(child.comments.isEmpty());
    QVERIFY(again.model()->topItem(0)->child(0)->comments.isEmpty());   // no comments, no box
    QCOMPARE(child.iconType, 1);
    QVERIFY(child.created.isValid());
}

void TestDocument::saveRenumbersAndBinds()
{
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}, {"B", 1, {1}}});
    f.document.load(f.file);
    OutlineItem *added = f.add(QStringLiteral("New"), QStringLiteral("B"));
    QCOMPARE(added->Tag, 3);
    QVERIFY(!f.document.hasRecord(added));
    QSignalSpy saved(&f.document, &OutlineDocument::saved);
    f.document.save(f.file, added);
    QCOMPARE(saved.count(), 1);
    // Walk order: A, B, New.
    QCOMPARE(f.item("A")->Tag, 1);
    QCOMPARE(f.item("B")->Tag, 2);
    QCOMPARE(added->Tag, 3);
    QVERIFY(f.document.hasRecord(added));
    QVERIFY(f.document.recordBound());
    QCOMPARE(f.document.table().text(QStringLiteral("Name")), QStringLiteral("New"));
    QCOMPARE(f.document.nextFreeRecNo(), 4);
    QVERIFY(!f.document.needsSave());
}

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
    QTest::newRow("after a sibling") << "B" << "A" << 2 << true << "A(C,B(D)),E";
    QTest::newRow("to the top, first") << "E" << "" << 0 << true << "E,A(B(D),C)";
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
    f.document.setNeedsSave(false);
    QCOMPARE(f.document.moveItem(f.item(moved), target.isEmpty() ? nullptr : f.item(target), row), moves);
    QCOMPARE(f.tree(), expected);
    QCOMPARE(f.document.needsSave(), moves);
}

void TestDocument::addPastTwelveLevelsRefused()
{
    Fixture f;
    OutlineItem *parent = nullptr;
    for (int level = 1; level <= 12; ++level)
        parent = f.document.addItem(named(QStringLiteral("L%1").arg(level)), parent);
    QVERIFY(parent);
    QCOMPARE(parent->Level(), 12);
    QVERIFY(!f.document.addItem(named(QStringLiteral("L13")), parent));
    QCOMPARE(parent->count(), 0);
    // A branch of two levels cannot go under level 11.
    OutlineItem *branch = f.add(QStringLiteral("Top"));
    f.document.addItem(named(QStringLiteral("Under")), branch);
    OutlineItem *level11 = parent->parent();
    QVERIFY(!f.document.moveItem(branch, level11));
    QVERIFY(f.document.moveItem(branch, level11->parent()));
}

void TestDocument::editsReachOnlyTheItemsOwnRecord()
{
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}, {"B", 1, {1}}, {"C", 1, {2}}});
    f.document.load(f.file);
    f.document.locateRecord(1);   // another item's record is current
    f.document.setDescription(f.item("B"), QStringLiteral("b text"));
    f.document.setComments(f.item("B"), QStringLiteral("b notes"));
    f.document.setIconType(f.item("B"), 2);
    OutlineItem *added = f.add(QStringLiteral("New"));
    f.document.setDescription(added, QStringLiteral("new text"));
    f.document.setComments(added, QStringLiteral("new notes"));
    f.document.close();

    const QList<QVariantMap> records = readRecords(f.file);
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[1]["Description"].toString(), QStringLiteral("b text"));
    QCOMPARE(records[1]["Comments"].toString(), QStringLiteral("b notes"));
    QCOMPARE(records[1]["Type"].toString(), QStringLiteral("2"));
    for (int i : {0, 2}) {
        QVERIFY(!records[i]["Description"].isValid());
        QVERIFY(!records[i]["Comments"].isValid());
    }
    QCOMPARE(ItemParts::description(*added), QStringLiteral("new text"));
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
    QCOMPARE(removing.count(), 1);
    QCOMPARE(f.tree(), QStringLiteral("A(C),E"));
}

void TestDocument::clearForgetsFileAndTable()
{
    Fixture f;
    writeOutline(f.file, {{"A", 1, {0}}});
    f.document.load(f.file);
    f.document.setNeedsSave(true);
    f.document.clear();
    QVERIFY(f.document.fileName().isEmpty());
    QVERIFY(!f.document.needsSave());
    QVERIFY(!f.document.table().active());
    QCOMPARE(f.document.model()->Count(), 0);
    QCOMPARE(f.document.nextFreeRecNo(), 1);
}

void TestDocument::undoRestoresEachChange_data()
{
    QTest::addColumn<QString>("change");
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
    f.document.setComments(f.item("C"), QStringLiteral("c notes"));
    f.document.save(f.file, nullptr);
    const QString before = snapshot(f.document.model()->root());
    const QList<QVariantMap> recordsBefore = readRecords(f.file);
    const int steps = f.document.undoStack()->count();
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::green);
    OutlineItem *b = f.item("B");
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
    if (change != "unselect photo")
        QVERIFY(after != before);
    QVERIFY(f.document.needsSave() || change == "unselect photo");
    QCOMPARE(f.document.undoStack()->count(), steps + 1);

    f.document.undoStack()->undo();
    QCOMPARE(snapshot(f.document.model()->root()), before);
    QVERIFY(!f.document.needsSave());
    f.document.undoStack()->redo();
    QCOMPARE(snapshot(f.document.model()->root()), after);
    f.document.undoStack()->undo();
    // The record the change wrote through to is back as it was too.
    f.document.close();
    QCOMPARE(readRecords(f.file), recordsBefore);
}

void TestDocument::undoToTheSavedStateClearsNeedsSave()
{
    Fixture f;
    f.buildExample();
    f.document.save(f.file, nullptr);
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
    f.document.save(f.file, nullptr);   // B and C are records 1 and 2 now
    f.document.undoStack()->undo();
    QSet<int> tags;
    for (const char *name : {"A", "B", "C"})
        tags.insert(f.item(name)->Tag);
    QCOMPARE(tags.size(), 3);
    QVERIFY(!f.document.hasRecord(f.item("A")));
    f.document.setName(f.item("A"), QStringLiteral("Renamed"));
    f.document.close();
    const QList<QVariantMap> records = readRecords(f.file);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0]["Name"].toString(), QStringLiteral("B"));
    QCOMPARE(records[1]["Name"].toString(), QStringLiteral("C"));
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
    QCOMPARE(f.document.undoStack()->undoText(), QStringLiteral("Import"));
    f.document.undoStack()->undo();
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
    f.document.setPhoto(f.item("A"), ItemPicture::fromFile(picture), picture);
    f.document.clearPhoto(f.item("A"));
    f.document.load(f.file);   // Refresh: the record changes are written back first
    QVERIFY(ItemParts::photo(*f.item("A")).isEmpty());
    f.document.save(f.file, nullptr);
    f.document.load(f.file);
    QVERIFY(ItemParts::photo(*f.item("A")).isEmpty());
}

QTEST_GUILESS_MAIN(TestDocument)

void TestDocument::storedPhotoBytesAreKept_data()
{
    QTest::addColumn<QByteArray>("format");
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
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(file);
    table.createDataSet();
    table.append();
    table.setValue(QStringLiteral("Name"), QStringLiteral("Pictured"));
    table.setValue(QStringLiteral("Level"), 1);
    table.setValue(QStringLiteral("Index1"), 0);
    table.setPictureBytes(QStringLiteral("Photo"), bytes);
    table.post();
    table.close();

    OutlineDocument document;
    document.load(file);
    const OutlineItem *item = document.model()->topItem(0);
    QCOMPARE(item->photo, bytes);
    QCOMPARE(ItemParts::photo(*item).image().size(), QSize(64, 48));
    const QString saved = root.file(QStringLiteral("Saved.cds"));
    document.save(saved, nullptr);
    QCOMPARE(readRecords(saved).at(0)["Photo"].toByteArray(), bytes);
}

#include "tst_document.moc"
