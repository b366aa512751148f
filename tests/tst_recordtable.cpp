/*
 * These Qt Test cases drive RecordTable, an in-memory table of typed fields that is loaded from
 * and written to a SQLite file, together with the field type names and OutlineSchema that go with
 * it. A test usually sets a file name and field definitions, creates or opens the table, changes
 * records through append, setValue and post, and ends with close, which may write the file, or
 * discard, which does not. What reaches the disk is checked by two routes: a second table that
 * reads the file back, and plain SQL through RawDatabase. Tests that touch files work inside their
 * own TempRoot, so the one state they share is the static switch that makes writes fail, which
 * cleanup resets.
 */
#include "TestSupport.h"

#include "storage/FieldText.h"
#include "storage/FieldDef.h"
#include "storage/FieldText.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <sqlite3.h>

namespace
{

// Every field type, small widths so cuts are easy to see.
Schema sampleSchema()
{
    // Tests also address these fields by position: Name is 1, Level 2, Count 3, and 8 is the first
    // position past the end. Only the String field has a width; a size of 0 stands for no width.
    // Changing the order or adding a field breaks those tests.
    return {
        {QStringLiteral("ID"), FieldType::AutoInc, 0},     {QStringLiteral("Name"), FieldType::String, 10},
        {QStringLiteral("Level"), FieldType::Smallint, 0}, {QStringLiteral("Count"), FieldType::Integer, 0},
        {QStringLiteral("Big"), FieldType::Largeint, 0},   {QStringLiteral("Notes"), FieldType::Memo, 0},
        {QStringLiteral("Photo"), FieldType::Blob, 0},     {QStringLiteral("When"), FieldType::DateTime, 0},
    };
}

using Values = QList<QPair<QString, QVariant>>;

// The new record is current afterwards and the table is back in browse state, so callers read its
// ID straight away. An empty list still stores a record, with nothing filled in but its number.
void addRecord(RecordTable &table, const Values &values)
{
    table.append();
    for (const auto &[field, value] : values)
        table.setValue(field, value);
    table.post();
}

// A new table of the sample schema bound to path, holding records with the given names.
void createSample(RecordTable &table, const QString &path, const QStringList &names = {})
{
    // Name and fields must be set before createDataSet. No file appears at this point; it is first
    // written by saveToFile or close.
    table.setFileName(path);
    table.setFieldDefs(sampleSchema());
    table.createDataSet();
    for (const QString &name : names)
        addRecord(table, {{QStringLiteral("Name"), name}});
}

// Saving first and then discarding writes the file exactly once and leaves no open table behind
// that could write it again.
void writeSample(const QString &path, const QStringList &names)
{
    RecordTable table;
    createSample(table, path, names);
    table.saveToFile();
    table.discard();
}

// The value of one field in every record, in the table's current order.
QVariantList walk(RecordTable &table, const QString &field)
{
    // Calling first() posts a pending edit, so a walk can change the table's state. It also leaves
    // the table at its end, and a caller that needs a current record has to move again.
    QVariantList values;
    for (table.first(); !table.eof(); table.next())
        values << table.value(field);
    return values;
}

// Reads through a fresh table, so the result comes from the disk and not from the memory of the
// table under test. Ending with discard keeps the check itself from writing.
QStringList namesInFile(const QString &path)
{
    RecordTable table;
    table.setFileName(path);
    table.open();
    QStringList names;
    for (const QVariant &name : walk(table, QStringLiteral("Name")))
        names << name.toString();
    table.discard();
    return names;
}


// Direct access to a file through SQLite itself, as other tools see it.
class RawDatabase
{
public:
    // SQLite takes the path as UTF-8 and creates the file if there is none, which the test with
    // the script-made file relies on.
    explicit RawDatabase(const QString &path) { sqlite3_open(path.toUtf8().constData(), &m_db); }
    // Tests put the object in a block of its own where a table opens the file next, so that the
    // connection is closed by then.
    ~RawDatabase() { sqlite3_close(m_db); }
    // Runs several statements separated by semicolons and stops at the first that fails, in which
    // case the result is false.
    bool exec(const QString &sql)
    {
        return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Every row of a query, its columns joined by "|", NULL shown as "<null>".
    QStringList rows(const QString &sql)
    {
        // Only the first statement in sql is run, as the rest of the text is not asked for. If it
        // can't be compiled, the error comes back as the single row, so a failed comparison prints
        // the reason; there is no statement to finalize then.
        QStringList result;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(m_db))};
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // SQLite converts numbers to text here, so an integer 1 compares as "1". The
                // pointer is valid only until the next step, hence the copy into a QString.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                columns << (text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
            }
            result << columns.join(u'|');
        }
        // A connection with unfinalized statements can't be closed by sqlite3_close, so this has
        // to happen before the destructor runs.
        sqlite3_finalize(statement);
        return result;
    }
    // The first row only, with its columns still joined; a query without rows gives a null string.
    QString one(const QString &sql) { return rows(sql).value(0); }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot once for each row of
// its "_data" partner. New tests must be declared here to run. The blank lines group them: helpers
// for types and schemas, the table in memory, text handling, and files.
class TestRecordTable : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, even one that failed half-way. The switch
    // is static, so without the reset a write in a later test would fail too; -1 turns it off.
    void cleanup() { RecordTable::failWritesAfterRecords(-1); }

    void fieldTypeNames();
    void outlineSchemaFits_data();
    void outlineSchemaFits();

    void states();
    void closedTableRefusesChanges();
    void appendNumbersRecords();
    void orders_data();
    void orders();
    void orderFollowsChanges();
    void locate_data();
    void locate();
    void findText();
    void fieldsByNameAndPosition();
    void nullsAndEmptyTexts();
    void widthCut_data();
    void widthCut();
    void valueChecks_data();
    void valueChecks();
    void pictures();
    void swapExchangesTables();

    void textOrderFollowsQString();
    void editedTextsKeepTheirValues();

    void roundTrip();
    void textsAsTheFileHoldsThem_data();
    void textsAsTheFileHoldsThem();
    void fileLayout();
    void foreignSchemaIsRead();
    void closeWritesBack_data();
    void closeWritesBack();
    void discardWritesNothing();
    void writeBackOfEdits_data();
    void writeBackOfEdits();
    void failedWriteBackOfEditsKeepsOldFile();
    void unreadableFiles_data();
    void unreadableFiles();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void writeIntoMissingFolderFails();
    void staleTemporaryFileIsReplaced();
};

// Converts each name to a type and back, so two types sharing a name or a misspelt name shows up.
void TestRecordTable::fieldTypeNames()
{
    const QStringList names = {"ftAutoInc",  "ftString", "ftSmallint", "ftInteger",
                               "ftLargeint", "ftMemo",   "ftBlob",     "ftDateTime"};
    for (const QString &name : names) {
        // Starts as the opposite of the expected result, so the function has to set it itself; the
        // unknown name below starts from true for the same reason.
        bool ok = false;
        const FieldType type = fieldTypeFromName(name, &ok);
        QVERIFY2(ok, qPrintable(name));
        QCOMPARE(fieldTypeName(type), name);
    }
    bool ok = true;
    fieldTypeFromName(QStringLiteral("ftWideString"), &ok);
    QVERIFY(!ok);
}

// Each row replaces one field of the outline schema, and a position of -1 replaces none. The rows
// differ from the real field in one respect each: name, width, type or letter case. The type
// travels as an int and is cast back in the test.
void TestRecordTable::outlineSchemaFits_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fits");

    QTest::newRow("unchanged") << -1 << QString() << 0 << 0 << true;
    QTest::newRow("renamed") << 1 << "Title" << int(FieldType::String) << 50 << false;
    QTest::newRow("wider") << 1 << "Name" << int(FieldType::String) << 60 << false;
    QTest::newRow("other type") << 10 << "Level" << int(FieldType::Integer) << 0 << false;
    QTest::newRow("name in other case") << 24 << "datecreated" << int(FieldType::DateTime) << 0 << false;
}

void TestRecordTable::outlineSchemaFits()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(bool, fits);

    Schema schema = OutlineSchema::fields();
    // Pins the layout at a few positions: 25 fields, with Index1 to Index12 at 12 to 23, which
    // leaves position 24 for the last field. The data rows use fixed positions and would hit other
    // fields if the layout moved.
    QCOMPARE(schema.size(), 25);
    QCOMPARE(schema[0], (FieldDef{QStringLiteral("ID"), FieldType::AutoInc, 0}));
    QCOMPARE(schema[8], (FieldDef{QStringLiteral("Photo"), FieldType::Blob, 0}));
    QCOMPARE(schema[9], (FieldDef{QStringLiteral("Type"), FieldType::String, 1}));
    QCOMPARE(schema[12], (FieldDef{QStringLiteral("Index1"), FieldType::Smallint, 0}));
    QCOMPARE(schema[23], (FieldDef{QStringLiteral("Index12"), FieldType::Smallint, 0}));
    if (position >= 0)
        schema[position] = FieldDef{name, FieldType(type), size};
    QCOMPARE(OutlineSchema::fits(schema), fits);

    // Independent of the data row: a schema with a field missing, or with the right fields in
    // another order, must not fit either.
    Schema shorter = OutlineSchema::fields();
    shorter.removeLast();
    QVERIFY(!OutlineSchema::fits(shorter));
    Schema swapped = OutlineSchema::fields();
    swapped.swapItemsAt(2, 3);
    QVERIFY(!OutlineSchema::fits(swapped));
}

// Walks one table through Inactive, Browse, Insert and Edit, including the changes of state that
// happen without an explicit append, edit or post.
void TestRecordTable::states()
{
    TempRoot root;
    RecordTable table;
    QCOMPARE(table.state(), RecordTable::State::Inactive);
    createSample(table, root.file("a.cds"));
    QCOMPARE(table.state(), RecordTable::State::Browse);
    // An empty table is at its end at once, so a loop from first() to eof() runs zero times.
    QVERIFY(table.eof());
    // A table that was just created counts as unchanged although its file doesn't exist yet.
    // Closing it writes the file all the same, as closeWritesBack checks.
    QVERIFY(!table.hasUnwrittenChanges());

    table.edit(); // an empty table starts a new record
    QCOMPARE(table.state(), RecordTable::State::Insert);
    // Cancelling an insert removes the record again, so the table is as empty as before.
    table.cancel();
    QCOMPARE(table.state(), RecordTable::State::Browse);
    QCOMPARE(table.recordCount(), 0);

    table.setValue(QStringLiteral("Name"), QStringLiteral("first")); // writing on an empty table appends
    QCOMPARE(table.state(), RecordTable::State::Insert);
    // A record being inserted has no position yet, so recNo is 0; posting it below makes it record
    // 1 of 1.
    QCOMPARE(table.recNo(), 0);
    table.post();
    QCOMPARE(table.state(), RecordTable::State::Browse);
    QCOMPARE(table.recordCount(), 1);
    QCOMPARE(table.recNo(), 1);

    table.setValue(QStringLiteral("Name"), QStringLiteral("changed")); // writing while browsing edits
    QCOMPARE(table.state(), RecordTable::State::Edit);
    // Cancelling an edit brings back the stored value, "first", and keeps the record.
    table.cancel();
    QCOMPARE(table.text(QStringLiteral("Name")), QStringLiteral("first"));

    table.edit();
    table.setValue(QStringLiteral("Name"), QStringLiteral("second"));
    table.first(); // moving posts the pending change
    QCOMPARE(table.state(), RecordTable::State::Browse);
    QCOMPARE(table.text(QStringLiteral("Name")), QStringLiteral("second"));
    QCOMPARE(table.recordCount(), 1);
    QVERIFY(table.hasUnwrittenChanges());

    table.discard();
    QCOMPARE(table.state(), RecordTable::State::Inactive);
    QVERIFY(!table.active());
}

// Without createDataSet or open, moving, changing and saving throw, while reading is lenient: a
// value is invalid, the count is 0 and eof is true. Code may therefore ask a closed table for
// values without a handler.
void TestRecordTable::closedTableRefusesChanges()
{
    RecordTable table;
    table.setFieldDefs(sampleSchema());
    QVERIFY_THROWS_EXCEPTION(RecordTableError, table.append());
    QVERIFY_THROWS_EXCEPTION(RecordTableError, table.first());
    QVERIFY_THROWS_EXCEPTION(RecordTableError, table.setValue(QStringLiteral("Name"), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(RecordTableError, table.saveToFile(QStringLiteral("x.cds")));
    QVERIFY(!table.value(QStringLiteral("Name")).isValid());
    QCOMPARE(table.recordCount(), 0);
    QVERIFY(table.eof());
}

// The number in the AutoInc field starts at 1 and goes on from the highest one present, whether
// that was assigned, set by hand or read from a file.
void TestRecordTable::appendNumbersRecords()
{
    TempRoot root;
    RecordTable table;
    createSample(table, root.file("a.cds"), {"a", "b", "c"});
    QCOMPARE(walk(table, QStringLiteral("ID")), (QVariantList{1, 2, 3}));

    table.append();
    table.setValue(QStringLiteral("Name"), QStringLiteral("dropped"));
    table.cancel();
    QCOMPARE(table.recordCount(), 3);
    QCOMPARE(table.text(QStringLiteral("Name")), QStringLiteral("c")); // back on the record current before

    // A number set by hand moves the counter: after 10 the next record gets 11, not 4.
    addRecord(table, {{QStringLiteral("ID"), 10}});
    addRecord(table, {{QStringLiteral("Name"), QStringLiteral("after ten")}});
    QCOMPARE(table.value(QStringLiteral("ID")).toInt(), 11);
    // Closing writes the records, so the next open has to find the highest number, 11, in the file
    // and not in memory.
    table.close();

    table.open(); // numbering goes on from the highest number in the file
    addRecord(table, {});
    QCOMPARE(table.value(QStringLiteral("ID")).toInt(), 12);
    table.discard();
}

// Traced for "Level;FullPath": the null level comes first (3), then level 1 with the null path
// (7), "Apple" (4), "apple" (6) and "z" (2), then level 2, where 1 and 5 are equal and stay in
// record order. "Apple" precedes "apple" because a capital has the lower code once case alone
// decides.
void TestRecordTable::orders_data()
{
    QTest::addColumn<QString>("index");
    QTest::addColumn<QVariantList>("ids");

    // Records (Level, FullPath): 1 (2,"b"), 2 (1,"z"), 3 (null,"a"), 4 (1,"Apple"), 5 (2,"b"),
    // 6 (1,"apple"), 7 (1,null).
    QTest::newRow("record order") << QString() << QVariantList{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("ID") << "ID" << QVariantList{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("level and path") << "Level;FullPath" << QVariantList{3, 7, 4, 6, 2, 1, 5};
    // Spaces around the names and their letter case make no difference to the order.
    QTest::newRow("names in any case") << " level ; FULLPATH " << QVariantList{3, 7, 4, 6, 2, 1, 5};
    QTest::newRow("path alone") << "FullPath" << QVariantList{7, 3, 4, 6, 1, 5, 2};
}

// Works without a file name, so the table lives in memory only and ends with discard.
void TestRecordTable::orders()
{
    QFETCH(QString, index);
    QFETCH(QVariantList, ids);

    RecordTable table;
    table.setFieldDefs({{QStringLiteral("ID"), FieldType::AutoInc, 0},
                        {QStringLiteral("Level"), FieldType::Smallint, 0},
                        {QStringLiteral("FullPath"), FieldType::String, 250}});
    table.createDataSet();
    const QList<QPair<QVariant, QVariant>> records = {{2, "b"}, {1, "z"},     {QVariant(), "a"}, {1, "Apple"},
                                                      {2, "b"}, {1, "apple"}, {1, QVariant()}};
    for (const auto &[level, path] : records)
        addRecord(table, {{QStringLiteral("Level"), level}, {QStringLiteral("FullPath"), path}});

    table.setIndexFieldNames(index);
    // The index is handed back exactly as it was set, spaces and letter case included.
    QCOMPARE(table.indexFieldNames(), index);
    QCOMPARE(walk(table, QStringLiteral("ID")), ids);
    table.first();
    table.next();
    // recNo counts from 1 along the active order, not along the records as stored. For
    // "Level;FullPath" position 2 holds record 7.
    QCOMPARE(table.recNo(), 2);
    QCOMPARE(table.value(QStringLiteral("ID")), ids[1]);
    table.discard();
}

// IDs 1, 2, 3 get levels 3, 1, 2. Ordered by level that is 2, 3, 1, so the current record 2 moves
// from second place to first without losing its status.
void TestRecordTable::orderFollowsChanges()
{
    RecordTable table;
    table.setFieldDefs(sampleSchema());
    table.createDataSet();
    for (int level : {3, 1, 2})
        addRecord(table, {{QStringLiteral("Level"), level}});
    table.locate(QStringLiteral("ID"), 2);
    table.setIndexFieldNames(QStringLiteral("Level"));
    QCOMPARE(table.value(QStringLiteral("ID")).toInt(), 2); // the current record stays current
    QCOMPARE(table.recNo(), 1);

    // Level 0 is below all others, so record 4 goes to the front and the order becomes 4, 2, 3, 1.
    addRecord(table, {{QStringLiteral("Level"), 0}}); // a new record takes its place in the order
    QCOMPARE(table.recNo(), 1);
    table.locate(QStringLiteral("ID"), 1);
    // Record 1 moves from last place to first when posted, and recNo follows it.
    table.setValue(QStringLiteral("Level"), -1);
    table.post();
    QCOMPARE(table.recNo(), 1);
    QCOMPARE(walk(table, QStringLiteral("ID")), (QVariantList{1, 4, 2, 3}));

    // Height is not in the schema, and an unknown name is refused even when another name in the
    // list is valid.
    QVERIFY_THROWS_EXCEPTION(RecordTableError, table.setIndexFieldNames(QStringLiteral("Level;Height")));
    table.discard();
}

// Record 1 has name and level, record 2 also a date, and record 3 only Count, which makes 3 the
// first record with a null Level or Name. Null and empty text are different things to search for:
// the first finds record 3, the second nothing.
void TestRecordTable::locate_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("foundId"); // 0: not found, the current record stays

    QTest::newRow("ID") << "ID" << QVariant(3) << 3;
    QTest::newRow("ID as text") << "ID" << QVariant("2") << 2;
    QTest::newRow("missing ID") << "ID" << QVariant(99) << 0;
    QTest::newRow("name") << "Name" << QVariant("beta") << 2;
    QTest::newRow("name in other case") << "Name" << QVariant("BETA") << 0;
    QTest::newRow("empty state") << "Level" << QVariant() << 3;
    QTest::newRow("null text finds the empty state") << "Name" << QVariant(QString()) << 3;
    QTest::newRow("empty text is no empty state") << "Name" << QVariant(QStringLiteral("")) << 0;
    QTest::newRow("date and time") << "When" << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))) << 2;
}

// A search that fails must leave the table as it was: still on record 1, in browse state and not
// at the end.
void TestRecordTable::locate()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(int, foundId);

    RecordTable table;
    table.setFieldDefs(sampleSchema());
    table.createDataSet();
    addRecord(table, {{QStringLiteral("Name"), QStringLiteral("alpha")}, {QStringLiteral("Level"), 1}});
    addRecord(table, {{QStringLiteral("Name"), QStringLiteral("beta")},
                      {QStringLiteral("Level"), 2},
                      {QStringLiteral("When"), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))}});
    addRecord(table, {{QStringLiteral("Count"), 3}});
    table.first();
    // Setting a value while browsing starts an edit on record 1. The search has to post it, which
    // the last comparison confirms by returning to the record and finding 7.
    table.setValue(QStringLiteral("Count"), 7); // a pending change is stored before the search

    QCOMPARE(table.locate(field, value), foundId != 0);
    QCOMPARE(table.state(), RecordTable::State::Browse);
    QCOMPARE(table.value(QStringLiteral("ID")).toInt(), foundId != 0 ? foundId : 1);
    QVERIFY(!table.eof());
    table.locate(QStringLiteral("ID"), 1);
    QCOMPARE(table.value(QStringLiteral("Count")).toInt(), 7);
    table.discard();
}

// Unlike locate, findText returns a number and does not move. The result is 0 if nothing matches,
// letter case counts, and a number field is compared as text.
void TestRecordTable::findText()
{
    RecordTable table;
    table.setFieldDefs(sampleSchema());
    table.createDataSet();
    for (const char *name : {"b", "a", "b"})
        addRecord(table, {{QStringLiteral("Name"), QString::fromLatin1(name)}});
    table.setIndexFieldNames(QStringLiteral("Name"));
    // By name the order is 2, 1, 3, so record 2 is current. Searching "a" must give 2, its place
    // among the records, although it comes first in the index.
    table.first();
    QCOMPARE(table.findText(QStringLiteral("Name"), QStringLiteral("b")), 1); // record order, not the index
    QCOMPARE(table.findText(QStringLiteral("Name"), QStringLiteral("a")), 2);
    QCOMPARE(table.findText(QStringLiteral("Name"), QStringLiteral("B")), 0);
    QCOMPARE(table.findText(QStringLiteral("ID"), QStringLiteral("3")), 3);
    QCOMPARE(table.value(QStringLiteral("ID")).toInt(), 2); // nothing moved
    table.discard();
}

// Name lookup ignores letter case and gives -1 for an unknown name. Reading by an unknown name or
// a position past the last field throws instead, so a typing error in a field name isn't mistaken
// for an empty value.
void TestRecordTable::fieldsByNameAndPosition()
{
    RecordTable table;
    table.setFieldDefs(sampleSchema());
    table.createDataSet();
    addRecord(table, {{QStringLiteral("Name"), QStringLiteral("x")}, {QStringLiteral("Level"), 4}});
    QCOMPARE(table.fieldIndex(QStringLiteral("LEVEL")), 2);
    QCOMPARE(table.fieldIndex(QStringLiteral("Height")), -1);
    QCOMPARE(table.value(1), table.value(QStringLiteral("name")));
    QCOMPARE(table.text(2), QStringLiteral("4"));
    QVERIFY(table.isNull(3));
    table.setValue(3, 12);
    QCOMPARE(table.value(QStringLiteral("Count")).toInt(), 12);
    try {
        table.value(QStringLiteral("Height"));
        QFAIL("an unknown field was read");
    } catch (const RecordTableError &error) {
        // The message has to name the field that was asked for.
        QVERIFY(error.message().contains(QStringLiteral("Height")));
    }
    QVERIFY_THROWS_EXCEPTION(RecordTableError, table.value(8));
    table.discard();
}

// Null and empty text are kept apart in memory and in the file, and 0 is a value, not null. The
// test sets one text to each, swaps them, and reads both back after close and open.
void TestRecordTable::nullsAndEmptyTexts()
{
    TempRoot root;
    RecordTable table;
    createSample(table, root.file("a.cds"));
    addRecord(table, {{QStringLiteral("Name"), QStringLiteral("")}, {QStringLiteral("Notes"), QString()}});
    QVERIFY(!table.isNull(QStringLiteral("Name")));
    QVERIFY(table.isNull(QStringLiteral("Notes")));
    QVERIFY(table.isNull(QStringLiteral("Level")));
    // text() keeps the distinction too: an empty string that is not null for an empty text, a null
    // string for a null field.
    QVERIFY(table.text(QStringLiteral("Name")).isEmpty() && !table.text(QStringLiteral("Name")).isNull());
    QVERIFY(table.text(QStringLiteral("Notes")).isNull());
    table.setValue(QStringLiteral("Level"), 0);
    table.clearValue(QStringLiteral("Name"));
    table.setValue(QStringLiteral("Notes"), QStringLiteral(""));
    table.post();
    table.close();

    table.open();
    QVERIFY(table.isNull(QStringLiteral("Name")));
    QVERIFY(!table.isNull(QStringLiteral("Notes")));
    QCOMPARE(table.value(QStringLiteral("Notes")), QVariant(QStringLiteral("")));
    QCOMPARE(table.value(QStringLiteral("Level")), QVariant(qint64(0)));
    table.discard();
    RawDatabase raw(root.file("a.cds"));
    // typeof shows how SQLite itself stores the three fields, so a null written as an empty text,
    // or a number written as text, would be seen here.
    QCOMPARE(raw.one("SELECT typeof(Name) || ',' || typeof(Notes) || ',' || typeof(Level) FROM records"),
             QStringLiteral("null,text,integer"));
}

// Width counts characters, not UTF-16 units. The emoji takes two units, so 50 of them are 100
// units and still fit. At the edge, 49 letters and two emoji are 51 characters; the cut keeps one
// whole emoji and never half of a pair.
void TestRecordTable::widthCut_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    const QString smile = QStringLiteral("\U0001F600");
    QTest::newRow("name of 60") << "Name" << QString(60, u'n') << QString(50, u'n');
    QTest::newRow("name of 50") << "Name" << QString(50, u'n') << QString(50, u'n');
    QTest::newRow("accented") << "Name" << QString(60, u'é') << QString(50, u'é');
    QTest::newRow("outside the basic plane") << "Name" << smile.repeated(60) << smile.repeated(50);
    QTest::newRow("pair at the edge") << "Name" << QString(49, u'a') + smile + smile << QString(49, u'a') + smile;
    QTest::newRow("type digit") << "Type"
                                << "12"
                                << "1";
    QTest::newRow("description") << "Description" << QString(300, u'd') << QString(250, u'd');
    QTest::newRow("memo is not cut") << "Comments" << QString(5000, u'c') << QString(5000, u'c');
}

// The text must already be cut before the file is written, and must read the same after close and
// open.
void TestRecordTable::widthCut()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, stored);

    TempRoot root;
    RecordTable table;
    table.setFileName(root.file("outline.cds"));
    table.setFieldDefs(OutlineSchema::fields());
    table.createDataSet();
    addRecord(table, {{field, text}});
    QCOMPARE(table.text(field), stored);
    table.close();
    table.open();
    QCOMPARE(table.text(field), stored);
    table.discard();
}

// Limits are tested on both sides, such as 32767 and 32768. A fraction is accepted for a
// whole-number field, but 1e30 exceeds even 64 bits and must be reported as out of range, not as a
// wrong type. Text is accepted where it reads as a number or an ISO date.
void TestRecordTable::valueChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("error"); // "", "range" or "type"

    QTest::newRow("smallint top") << "Level" << QVariant(32767) << "";
    QTest::newRow("smallint bottom") << "Level" << QVariant(-32768) << "";
    QTest::newRow("smallint above") << "Level" << QVariant(32768) << "range";
    QTest::newRow("smallint below") << "Level" << QVariant(-32769) << "range";
    QTest::newRow("smallint fraction") << "Level" << QVariant(2.6) << "";
    QTest::newRow("smallint huge fraction") << "Level" << QVariant(1e30) << "range";
    QTest::newRow("integer top") << "Count" << QVariant(2147483647) << "";
    QTest::newRow("integer above") << "Count" << QVariant(qint64(2147483648)) << "range";
    QTest::newRow("autoinc above") << "ID" << QVariant(qint64(2147483648)) << "range";
    QTest::newRow("largeint") << "Big" << QVariant(qint64(1) << 40) << "";
    QTest::newRow("number as text") << "Level" << QVariant("12") << "";
    QTest::newRow("word for a number") << "Level" << QVariant("twelve") << "type";
    QTest::newRow("date as text") << "When" << QVariant("2026-12-15T14:03:07") << "";
    QTest::newRow("word for a date") << "When" << QVariant("yesterday") << "type";
}

// Each row ends in one of three ways: the value is taken, RangeError is raised, or another
// RecordTableError is raised. The row's error column says which one is right, so the wrong kind of
// error fails as well.
void TestRecordTable::valueChecks()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, error);

    RecordTable table;
    table.setFieldDefs(sampleSchema());
    table.createDataSet();
    addRecord(table, {{field, QVariant()}});
    // Taken before the attempt so that a refused number can be shown to leave the old value in
    // place.
    const QVariant before = table.value(field);
    try {
        table.setValue(field, value);
        QVERIFY2(error.isEmpty(), "no error was raised");
        QVERIFY(table.value(field).isValid());
    } catch (const RangeError &raised) {
        QCOMPARE(error, QStringLiteral("range"));
        QVERIFY2(raised.message().contains(QLatin1Char('"') + field + QLatin1Char('"')), qPrintable(raised.message()));
        QCOMPARE(table.value(field), before);
    } catch (const RecordTableError &raised) {
        QCOMPARE(error, QStringLiteral("type"));
        QVERIFY2(raised.message().contains(field), qPrintable(raised.message()));
    }
    table.discard();
}

// A picture is stored as PNG bytes in a Blob field. PNG is lossless, so single pixels can be
// compared exactly.
void TestRecordTable::pictures()
{
    RecordTable table;
    table.setFieldDefs(sampleSchema());
    table.createDataSet();
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(200, 10, 20));
    addRecord(table, {});
    table.setPicture(QStringLiteral("Photo"), image);
    QVERIFY(table.value(QStringLiteral("Photo")).toByteArray().startsWith("\x89PNG"));
    const QImage back = table.picture(QStringLiteral("Photo"));
    QCOMPARE(back.size(), image.size());
    QCOMPARE(back.pixel(1, 1), image.pixel(1, 1));

    // A null image empties the field, and reading it then gives a null image again, not an error.
    table.setPicture(QStringLiteral("Photo"), QImage());
    QVERIFY(table.isNull(QStringLiteral("Photo")));
    QVERIFY(table.picture(QStringLiteral("Photo")).isNull());
    // Bytes that are no picture don't raise an error; they only read back as a null image. Null
    // bytes, as below, make the field null.
    table.setPictureBytes(QStringLiteral("Photo"), QByteArray("not a picture"));
    QVERIFY(table.picture(QStringLiteral("Photo")).isNull());
    table.setPictureBytes(QStringLiteral("Photo"), QByteArray());
    QVERIFY(table.isNull(QStringLiteral("Photo")));
    // A picture goes into a Blob field only; the String field refuses it.
    QVERIFY_THROWS_EXCEPTION(RecordTableError, table.setPicture(QStringLiteral("Name"), image));
    table.discard();
}

// File name and records change places together, so each table goes on with the other's file. Both
// are discarded, as neither is meant to be written.
void TestRecordTable::swapExchangesTables()
{
    TempRoot root;
    RecordTable used;
    createSample(used, root.file("used.cds"), {"kept"});
    RecordTable scratch;
    createSample(scratch, root.file("new.cds"), {"one", "two"});
    used.swap(scratch);
    QCOMPARE(used.fileName(), root.file("new.cds"));
    QCOMPARE(walk(used, QStringLiteral("Name")), (QVariantList{"one", "two"}));
    QCOMPARE(walk(scratch, QStringLiteral("Name")), (QVariantList{"kept"}));
    scratch.discard();
    used.discard();
}

// Texts are kept as UTF-8 and compared without converting them; the order must be the one
// QString gives: letter case ignored first, then breaking ties, code units of UTF-16 otherwise.
void TestRecordTable::textOrderFollowsQString()
{
    // The list targets places where comparing UTF-8 bytes would go wrong. The emoji starts with
    // unit D83D in UTF-16 and so sorts before U+E000 and U+FFFD, though its UTF-8 bytes are
    // higher. U+212A folds to "k", and U+01C5 and U+01C4 fold to the same letter, so the "x" after
    // the latter decides. Positions matter too: the checks below expect entry 9 and entry 22.
    QStringList texts = {QStringLiteral("apple"), QStringLiteral("Apple"), QStringLiteral("_x"),
                         QStringLiteral("a"),     QStringLiteral("É"),     QStringLiteral("é"),
                         QStringLiteral("e"),     QStringLiteral("f"),     QStringLiteral("\U0001F600"),
                         QStringLiteral("\uFFFD"), QStringLiteral("\uE000"), QStringLiteral("\u212A"),
                         QStringLiteral("k"),     QStringLiteral("K"),     QStringLiteral("ß"),
                         QStringLiteral("ss"),    QStringLiteral("Zebra"), QStringLiteral("zebra"),
                         QStringLiteral(""),      QStringLiteral("\u01C5"), QStringLiteral("\u01C4x"),
                         QStringLiteral("日本"),  QStringLiteral("\U00010400"), QStringLiteral("\U00010428")};
    RecordTable table;
    table.setFieldDefs(sampleSchema());
    table.createDataSet();
    for (const QString &text : texts)
        addRecord(table, {{QStringLiteral("Notes"), text}});
    table.setIndexFieldNames(QStringLiteral("Notes"));
    QStringList ordered;
    for (const QVariant &text : walk(table, QStringLiteral("Notes")))
        ordered << text.toString();

    // The expected order is computed by QString itself. For "K" and "k" the folded comparison
    // gives 0 and the exact one puts "K" first; for "apple" and "Zebra" the folded one decides
    // alone.
    std::stable_sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return (folded != 0 ? folded : QString::compare(a, b, Qt::CaseSensitive)) < 0;
    });
    QCOMPARE(ordered, texts);
    // Both searches must find characters outside ASCII: the emoji is the 9th text added and the
    // Japanese word the 22nd, so these are their numbers.
    QCOMPARE(table.findText(QStringLiteral("Notes"), QStringLiteral("\U0001F600")), 9);
    QVERIFY(table.locate(QStringLiteral("Notes"), QStringLiteral("日本")));
    QCOMPARE(table.value(QStringLiteral("ID")).toInt(), 22);
    table.discard();
}

// Texts replaced many times, longer and shorter, in many records: each record keeps its own
// latest text, in memory and in the file.
void TestRecordTable::editedTextsKeepTheirValues()
{
    TempRoot root;
    const QString path = root.file("edits.cds");
    RecordTable table;
    createSample(table, path);
    // 200 records times 30 rounds makes 6000 replacements, enough for storage that is reused or
    // moved to show mixed-up texts.
    constexpr int records = 200;
    for (int i = 0; i < records; ++i)
        addRecord(table, {{QStringLiteral("Notes"), QStringLiteral("first %1").arg(i)}});
    // The expected text depends only on record and round, so it can be computed again instead of
    // being kept. Every third round is null; otherwise the piece is repeated 1 to 40 times. Record
    // 0 gets 1 + 7 % 40 = 8 pieces in round 1 and 1 + 42 % 40 = 3 in round 6, so texts both grow
    // and shrink.
    auto textOf = [](int record, int round) {
        return round % 3 == 2 ? QString() : QStringLiteral("ü%1-").arg(record).repeated(1 + (round * 7 + record) % 40);
    };
    for (int round = 0; round < 30; ++round) {
        table.first();
        // No index is set, so posting doesn't move a record and next() reaches each one in turn.
        for (int i = 0; i < records; ++i, table.next()) {
            table.edit();
            table.setValue(QStringLiteral("Notes"), textOf(i, round));
            table.post();
        }
    }
    table.saveToFile();
    table.discard();
    // The file name outlives discard, so the same object can open the file it has just written.
    table.open();
    table.first();
    for (int i = 0; i < records; ++i, table.next()) {
        QCOMPARE(table.isNull(QStringLiteral("Notes")), textOf(i, 29).isNull());
        QCOMPARE(table.text(QStringLiteral("Notes")), textOf(i, 29));
    }
    table.discard();
}

// Three records cover the extremes: all fields filled with awkward values, all empty but the
// number, and empty but not null bytes and text.
void TestRecordTable::roundTrip()
{
    TempRoot root;
    const QString path = root.file("all.cds");
    const QString unicode = QStringLiteral("Ünïcødé – 日本 \U0001F600");
    // The length is given because the data starts with a zero byte, which would otherwise end it
    // at once: three bytes and the seven of " binary" make 10.
    const QByteArray bytes("\x00\x01\xff binary", 10);
    const QDateTime when(QDate(2026, 12, 15), QTime(14, 3, 7, 450));
    // The first 10 characters of the text fit the width of Name exactly, so nothing is cut. Big
    // gets -2 to the power of 62, far outside 32 bits.
    const Values full = {{QStringLiteral("Name"), unicode.left(10)},
                         {QStringLiteral("Level"), -32768},
                         {QStringLiteral("Count"), 2147483647},
                         {QStringLiteral("Big"), QVariant(qint64(-1) << 62)},
                         {QStringLiteral("Notes"), unicode + QStringLiteral("\nsecond line")},
                         {QStringLiteral("Photo"), bytes},
                         {QStringLiteral("When"), when}};
    RecordTable table;
    createSample(table, path);
    addRecord(table, full);
    addRecord(table, {}); // every field empty but the number
    addRecord(table, {{QStringLiteral("Photo"), QByteArray("")}, {QStringLiteral("Notes"), QStringLiteral("")}});
    table.saveToFile();
    QVERIFY(!table.hasUnwrittenChanges());
    table.close();

    RecordTable read;
    read.setFileName(path);
    read.open();
    // The definitions come from the file, as the reading table was given none.
    QCOMPARE(read.fieldDefs(), sampleSchema());
    QCOMPARE(read.recordCount(), 3);
    read.first();
    QCOMPARE(read.value(QStringLiteral("ID")), QVariant(qint64(1)));
    for (const auto &[field, value] : full) {
        // When is left out because its milliseconds are lost. The others are compared as text,
        // since a number set as int may come back as a wider type.
        if (field != QLatin1String("When"))
            QCOMPARE(read.value(field).toString(), value.toString());
    }
    QCOMPARE(read.value(QStringLiteral("Photo")).toByteArray(), bytes);
    // 14:03:07.450 comes back as 14:03:07, hence the 450 ms taken off.
    QCOMPARE(read.value(QStringLiteral("When")).toDateTime(), when.addMSecs(-450)); // kept to the second
    QCOMPARE(read.value(QStringLiteral("When")).toDateTime().timeSpec(), Qt::LocalTime);
    read.next();
    // Starts at 1 because field 0 is the ID, which always gets a number here.
    for (int i = 1; i < sampleSchema().size(); ++i)
        QVERIFY(read.isNull(i));
    read.next();
    // Empty bytes are not null, just as with texts.
    QVERIFY(!read.isNull(QStringLiteral("Photo")));
    QVERIFY(read.value(QStringLiteral("Photo")).toByteArray().isEmpty());
    QVERIFY(!read.isNull(QStringLiteral("Notes")));
    QVERIFY(!read.hasUnwrittenChanges());
    read.discard();
}

// Whatever bytes a file holds as text read back as QString::fromUtf8() reads them, cut to a
// String field's width in characters.
void TestRecordTable::textsAsTheFileHoldsThem_data()
{
    // Rows mix plain text, characters of several bytes around the width of 10, and sequences that
    // are not valid UTF-8. In "mixed at the edge" nine letters and two characters of three bytes
    // each are 11 characters, so the cut falls after the first of the two.
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii beyond the width") << QByteArray("abcdefghijklmnop");
    QTest::newRow("two-byte characters cut") << QByteArray("éééééééééééé");
    QTest::newRow("four-byte characters cut") << QByteArray("\xF0\x9F\x98\x80").repeated(12);
    QTest::newRow("mixed at the edge") << QByteArray("abcdefghi\xE6\x97\xA5\xE6\x9C\xAC");
    // The literal is split because "c" and "d" are hex digits and would otherwise be read as part
    // of the escape.
    QTest::newRow("invalid byte") << QByteArray("ab\xFF" "cd");
    QTest::newRow("invalid byte beyond the width") << QByteArray("abcdefghijkl\xFF");
    QTest::newRow("truncated sequence") << QByteArray("abc\xE6\x97");
    QTest::newRow("encoded surrogates") << QByteArray("\xED\xA0\x80").repeated(12);
    QTest::newRow("overlong forms") << QByteArray("\xE0\x80\xAF").repeated(12);
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80").repeated(12);
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" "abc");
    QTest::newRow("noncharacter") << QByteArray("a\xEF\xBF\xBF" "b");
    // The explicit length keeps the zero byte and what follows it.
    QTest::newRow("embedded nul") << QByteArray("a\0b", 3);
    QTest::newRow("empty") << QByteArray("");
}

// The expected text is worked out by Qt from the same bytes: whole for the memo, cut to 10
// characters for Name.
void TestRecordTable::textsAsTheFileHoldsThem()
{
    QFETCH(QByteArray, bytes);

    TempRoot root;
    const QString path = root.file("bytes.cds");
    writeSample(path, {QStringLiteral("x")});
    {
        RawDatabase raw(path);
        const QString hex = QString::fromLatin1(bytes.toHex());
        // A hex literal carries any byte, zero and invalid ones included, without quoting, and the
        // cast makes SQLite store those bytes as text unchecked. Both fields get the same bytes,
        // since one arg() call replaces both places marked %1.
        QVERIFY(raw.exec(QStringLiteral("UPDATE records SET Name = CAST(X'%1' AS TEXT), Notes = CAST(X'%1' AS TEXT)")
                             .arg(hex)));
    }
    const QString decoded = QString::fromUtf8(bytes);
    RecordTable table;
    table.setFileName(path);
    table.open();
    QCOMPARE(table.text(QStringLiteral("Name")), FieldText::cut(decoded, 10));
    QCOMPARE(table.text(QStringLiteral("Notes")), decoded);
    QVERIFY(!table.isNull(QStringLiteral("Notes")));
    // Saving and opening again must not change the texts any further.
    table.saveToFile();
    table.discard();
    table.open();
    QCOMPARE(table.text(QStringLiteral("Name")), FieldText::cut(decoded, 10));
    QCOMPARE(table.text(QStringLiteral("Notes")), decoded);
    table.discard();
}

// Fixes the file format as other programs see it: the two tables, their columns and the way values
// are stored. A change that breaks this test also changes what can be read from existing files.
void TestRecordTable::fileLayout()
{
    TempRoot root;
    const QString path = root.file("layout.cds");
    RecordTable table;
    table.setFileName(path);
    table.setFieldDefs(OutlineSchema::fields());
    table.createDataSet();
    addRecord(table, {{QStringLiteral("Name"), QStringLiteral("Top")},
                      {QStringLiteral("Level"), 1},
                      {QStringLiteral("DateCreated"), QDateTime(QDate(2026, 12, 15), QTime(14, 3, 7))}});
    addRecord(table, {{QStringLiteral("Name"), QStringLiteral("Sub")}, {QStringLiteral("Level"), 2}});
    // An index is active at the time of writing; the rows are nevertheless expected in record
    // order, numbered from 1.
    table.setIndexFieldNames(QStringLiteral("Level;FullPath"));
    table.close();

    RawDatabase raw(path);
    QCOMPARE(raw.one("PRAGMA application_id").toLongLong(), qint64(0x56414E54));
    QCOMPARE(raw.one("PRAGMA user_version"), QStringLiteral("1"));
    QCOMPARE(raw.rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
             (QStringList{"fields", "records"}));
    QCOMPARE(raw.rows("SELECT name, type FROM pragma_table_info('fields')"),
             (QStringList{"pos|INTEGER", "name|TEXT", "type|TEXT", "size|INTEGER"}));

    QStringList fields, columns;
    for (const FieldDef &field : OutlineSchema::fields()) {
        // Builds the expected rows from the schema itself, so a new outline field needs no change
        // here beyond the fixed count below.
        fields << QStringLiteral("%1|%2|%3").arg(field.name, fieldTypeName(field.type)).arg(field.size);
        // Blob columns are declared BLOB, texts, memos and dates TEXT, and all number types
        // INTEGER.
        const QString declared =
            field.type == FieldType::Blob ? "BLOB"
            : field.type == FieldType::String || field.type == FieldType::Memo || field.type == FieldType::DateTime
                ? "TEXT"
                : "INTEGER";
        columns << field.name + QLatin1Char('|') + declared;
    }
    QCOMPARE(raw.rows("SELECT name, type, size FROM fields ORDER BY pos"), fields);
    // With the count of 25 and a lowest position of 0, the numbering is seen to start at zero.
    QCOMPARE(raw.rows("SELECT pos FROM fields").size(), 25);
    QCOMPARE(raw.one("SELECT min(pos) FROM fields"), QStringLiteral("0"));
    QCOMPARE(raw.rows("SELECT name, type FROM pragma_table_info('records')"), columns);
    // Dates are stored as ISO text to the second without a time zone, and fields never set are
    // real NULLs, the Photo column included.
    QCOMPARE(raw.rows("SELECT rowid, ID, Name, Level, typeof(Photo), DateCreated FROM records ORDER BY rowid"),
             (QStringList{"1|1|Top|1|null|2026-12-15T14:03:07", "2|2|Sub|2|null|<null>"}));
    QVERIFY(!QFile::exists(RecordTable::temporaryFileName(path)));
}

// Reading depends on the fields table and the column names, not on the application id, the
// declared column types or the order of the columns. The unlisted column Extra is ignored, a NULL
// size reads as 0, and a date with a space in place of the "T" is accepted.
void TestRecordTable::foreignSchemaIsRead()
{
    TempRoot root;
    const QString path = root.file("made by a script.cds");
    {
        RawDatabase raw(path);
        QVERIFY(raw.exec("PRAGMA application_id = 1234;"
                         "CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT, type TEXT, size INTEGER);"
                         "INSERT INTO fields VALUES (0, 'Title', 'ftString', 5), (1, 'Year', 'ftInteger', 0),"
                         " (2, 'Seen', 'ftDateTime', NULL);"
                         "CREATE TABLE records(Extra, Seen, Year, Title);"
                         "INSERT INTO records(rowid, Title, Year, Seen, Extra) VALUES"
                         " (5, 'Second', 1999, '2001-02-03 04:05:06', 'x'), (2, 'First title', NULL, NULL, 'y');"));
    }
    RecordTable table;
    table.setFileName(path);
    table.open();
    const Schema expected = {{QStringLiteral("Title"), FieldType::String, 5},
                             {QStringLiteral("Year"), FieldType::Integer, 0},
                             {QStringLiteral("Seen"), FieldType::DateTime, 0}};
    QCOMPARE(table.fieldDefs(), expected);
    QVERIFY(!OutlineSchema::fits(table.fieldDefs()));
    // The rows were inserted as 5 and then 2, yet rowid 2 is read first. "First title" and
    // "Second" are cut to the width of 5.
    QCOMPARE(walk(table, QStringLiteral("Title")), (QVariantList{"First", "Secon"})); // rowid order, cut
    table.locate(QStringLiteral("Year"), 1999);
    QCOMPARE(table.value(QStringLiteral("Seen")).toDateTime(), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    // Cutting texts while reading does not count as a change, or merely looking at such a file
    // would rewrite it.
    QVERIFY(!table.hasUnwrittenChanges());
    table.close(); // unchanged: the file stays as the script made it
    QCOMPARE(RawDatabase(path).one("PRAGMA application_id"), QStringLiteral("1234"));
}

// Closing writes when there is something to write or when the table was newly created. An edit
// still open at that moment counts as a change and must not be lost.
void TestRecordTable::closeWritesBack_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<int>("change"); // 0 none, 1 posted, 2 still being edited
    QTest::addColumn<bool>("written");

    QTest::newRow("new file, unchanged") << false << 0 << true;
    QTest::newRow("new file, changed") << false << 1 << true;
    QTest::newRow("existing file, unchanged") << true << 0 << false;
    QTest::newRow("existing file, changed") << true << 1 << true;
    QTest::newRow("existing file, being edited") << true << 2 << true;
}

void TestRecordTable::closeWritesBack()
{
    QFETCH(bool, fileExists);
    QFETCH(int, change);
    QFETCH(bool, written);

    TempRoot root;
    const QString path = root.file("Todo.cds");
    RecordTable table;
    if (fileExists) {
        writeSample(path, {"old"});
        table.setFileName(path);
        table.open();
        // The table keeps "old" in memory while the file now says "elsewhere". If that name is
        // still there afterwards, close has left the file alone.
        writeSample(path, {"elsewhere"}); // shows whether close writes the file again
    } else {
        createSample(table, path);
    }
    if (change > 0) {
        table.append();
        table.setValue(QStringLiteral("Name"), QStringLiteral("new"));
        // Skipped for a change of 2, which leaves the table in the middle of an insert for close
        // to finish.
        if (change == 1)
            table.post();
    }
    table.close();
    QVERIFY(!table.active());
    QVERIFY(QFile::exists(path));
    const QStringList names = namesInFile(path);
    // For the unchanged existing file this expects true; once close has written, the table's own
    // records have replaced the name.
    QCOMPARE(names.contains(QStringLiteral("elsewhere")), fileExists && !written);
    QCOMPARE(names.contains(QStringLiteral("new")), change > 0);
    QVERIFY(!QFile::exists(RecordTable::temporaryFileName(path)));
}

// Also shows that creating a table and adding records doesn't touch the disk.
void TestRecordTable::discardWritesNothing()
{
    TempRoot root;
    RecordTable table;
    createSample(table, root.file("a.cds"), {"unsaved"});
    table.discard();
    QVERIFY(!QFile::exists(root.file("a.cds")));
    table.close(); // closing a closed table does nothing
    QVERIFY(!QFile::exists(root.file("a.cds")));
}

// A table read from a file writes back only what changed: the file afterwards holds exactly the
// table's records, in their order, and (when the file is still the one read) its other records as
// they were, down to their rowids.
void TestRecordTable::writeBackOfEdits_data()
{
    // The row ids tell how the file was written. Ids 10, 20, 30 mean the rows were updated in
    // place, and appended ones go on with 31 and 32. Ids 1, 2, 3 mean the whole file was written
    // anew, which is expected when its content was replaced or it is in WAL mode.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("names");   // in the file afterwards
    QTest::addColumn<QStringList>("rowIds");  // in the file afterwards

    QTest::newRow("one record edited") << "edit" << QStringList{"one", "TWO", "three"} << QStringList{"10", "20", "30"};
    QTest::newRow("edited and appended") << "append" << QStringList{"one", "TWO", "three", "four"}
                                         << QStringList{"10", "20", "30", "31"};
    QTest::newRow("written twice") << "twice" << QStringList{"ONE", "TWO", "three", "four", "five"}
                                   << QStringList{"10", "20", "30", "31", "32"};
    QTest::newRow("file changed by another program") << "replaced" << QStringList{"one", "TWO", "three"}
                                                     << QStringList{"1", "2", "3"};
    QTest::newRow("file in WAL mode") << "wal" << QStringList{"one", "TWO", "three"} << QStringList{"1", "2", "3"};
}

void TestRecordTable::writeBackOfEdits()
{
    QFETCH(QString, change);
    QFETCH(QStringList, names);
    QFETCH(QStringList, rowIds);

    TempRoot root;
    const QString path = root.file("edits.cds");
    writeSample(path, {"one", "two", "three"});
    {
        // Rowids with gaps, as a file that other tools changed may have.
        RawDatabase raw(path);
        // Rows 1, 2, 3 become 10, 20, 30 while the ID column keeps its values, so record 2 can
        // still be located by ID below.
        QVERIFY(raw.exec("UPDATE records SET rowid = rowid * 10"));
        // The WAL setting is stored in the file and is still in force when the table opens it.
        if (change == "wal")
            QVERIFY(raw.exec("PRAGMA journal_mode = WAL"));
    }
    RecordTable table;
    table.setFileName(path);
    table.open();
    table.setIndexFieldNames(QStringLiteral("ID"));
    QVERIFY(table.locate(QStringLiteral("ID"), 2));
    table.setValue(QStringLiteral("Name"), QStringLiteral("TWO"));
    table.post();
    if (change == "append" || change == "twice")
        addRecord(table, {{QStringLiteral("Name"), QStringLiteral("four")}});
    if (change == "twice") {
        // The second write starts from a file the table has itself changed since reading it. It
        // must still be recognised, or the ids would start again at 1.
        table.saveToFile();
        table.first();
        table.setValue(QStringLiteral("Name"), QStringLiteral("ONE"));
        table.post();
        addRecord(table, {{QStringLiteral("Name"), QStringLiteral("five")}});
    }
    // The file now holds four records the table has never seen. Updating single rows would mix the
    // two sets, so the table's three records have to replace them all.
    if (change == "replaced")
        writeSample(path, {"other", "program's", "file", "with more records"});
    table.close();

    QCOMPARE(namesInFile(path), names);
    RawDatabase raw(path);
    QCOMPARE(raw.rows("SELECT rowid FROM records ORDER BY rowid"), rowIds);
    // No temporary file or journal may be left beside the file.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList{"edits.cds"});
}

// The same promise as for a full write, but for a write that only brings changes into an existing
// file: a failure leaves the file byte for byte as it was.
void TestRecordTable::failedWriteBackOfEditsKeepsOldFile()
{
    TempRoot root;
    const QString path = root.file("Keep.cds");
    writeSample(path, {"one", "two", "three"});
    const QByteArray before = fileBytes(path);
    RecordTable table;
    table.setFileName(path);
    table.open();
    table.setValue(QStringLiteral("Name"), QStringLiteral("ONE"));
    table.post();
    addRecord(table, {{QStringLiteral("Name"), QStringLiteral("four")}});

    // Two records are waiting, one edited and one appended. Failing after 0, 1 and 2 covers the
    // time before the first, between the two, and after both but before the write is complete.
    for (int failAfter : {0, 1, 2}) {
        RecordTable::failWritesAfterRecords(failAfter);
        QVERIFY_THROWS_EXCEPTION(RecordTableError, table.saveToFile());
        QCOMPARE(fileBytes(path), before);
        QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList{"Keep.cds"});
        // The changes must stay marked as unwritten after a failure, or the save at the end would
        // have nothing to write.
        QVERIFY(table.hasUnwrittenChanges());
    }
    RecordTable::failWritesAfterRecords(-1);
    table.saveToFile();
    QCOMPARE(namesInFile(path), (QStringList{"ONE", "two", "three", "four"}));
    table.discard();
}

// The first three rows name special cases the test handles itself; the others are SQL that spoils
// one thing in a good file. The reason is a part of the message that must appear, so each kind of
// damage has to be told apart.
void TestRecordTable::unreadableFiles_data()
{
    QTest::addColumn<QString>("damage"); // SQL run on a good file, or a special case
    QTest::addColumn<QString>("reason");

    QTest::newRow("zero bytes") << "empty"
                                << "the file is empty";
    QTest::newRow("text file") << "text"
                               << "not a database";
    QTest::newRow("truncated") << "truncate"
                               << "malformed";
    QTest::newRow("other program's database") << "DROP TABLE fields; DROP TABLE records; CREATE TABLE notes(x)"
                                              << "no table \"fields\"";
    QTest::newRow("no records table") << "DROP TABLE records"
                                      << "no table \"records\"";
    QTest::newRow("missing column") << "ALTER TABLE records DROP COLUMN Notes"
                                    << "no column \"Notes\"";
    // SQLite keeps the word as text even in an INTEGER column, so it's the table that has to check
    // the type of each value.
    QTest::newRow("text in a number field") << "UPDATE records SET Level = 'high'"
                                            << "\"Level\" does not hold";
    QTest::newRow("number out of range") << "UPDATE records SET Level = 40000"
                                         << "out of range";
    QTest::newRow("bad date") << "UPDATE records SET \"When\" = 'yesterday'"
                              << "\"When\" does not hold";
    QTest::newRow("number in a blob") << "UPDATE records SET Photo = 5"
                                      << "\"Photo\" does not hold";
    QTest::newRow("unknown field type") << "UPDATE fields SET type = 'ftWide' WHERE pos = 1"
                                        << "unknown type";
    // Leaves positions 0, 1, 3 to 7 and 9, so the numbers no longer run without a break.
    QTest::newRow("field numbers with a gap") << "UPDATE fields SET pos = 9 WHERE pos = 2"
                                              << "number its fields";
    // Position 2 is already "Level"; the lower-case name shows that duplicates are found without
    // regard to letter case, as lookups by name work that way.
    QTest::newRow("field named twice") << "UPDATE fields SET name = 'level' WHERE pos = 3"
                                       << "appears twice";
    QTest::newRow("no fields") << "DELETE FROM fields"
                               << "defines no fields";
}

// A file that can't be read must raise an error that names the file and the reason, leave the
// table closed with the fields it had, and not be altered.
void TestRecordTable::unreadableFiles()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);

    TempRoot root;
    const QString path = root.file("Broken.cds");
    QStringList names;
    // Enough records for the file to need several pages, so that cutting it in half removes data
    // in use.
    for (int i = 0; i < 400; ++i)
        names << QStringLiteral("n%1").arg(i);
    {
        RecordTable good;
        createSample(good, path, names);
        // Record 1 gets valid values in the fields that the damage rows spoil or remove, so the
        // file is good until the damage is done.
        good.locate(QStringLiteral("ID"), 1);
        good.setValue(QStringLiteral("Level"), 1);
        good.setValue(QStringLiteral("When"), QDateTime::currentDateTime());
        good.setValue(QStringLiteral("Photo"), QByteArray(300, 'p'));
        good.setValue(QStringLiteral("Notes"), QString(2000, u'n'));
        good.close();
    }
    QFile file(path);
    if (damage == QLatin1String("empty")) {
        QVERIFY(file.resize(0));
    } else if (damage == QLatin1String("text")) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Name;Level\nTop;1\n");
        file.close();
    } else if (damage == QLatin1String("truncate")) {
        QVERIFY(file.resize(file.size() / 2));
    } else {
        RawDatabase raw(path);
        QVERIFY(raw.exec(damage));
    }
    // Taken after the damage, as the comparison at the end is about what open does to the file.
    const QByteArray before = fileBytes(path);

    RecordTable table;
    table.setFileName(path);
    // These fields differ from those in the file. If a failed open had already taken over the
    // file's definitions, the check below would notice.
    table.setFieldDefs(OutlineSchema::fields());
    try {
        table.open();
        QFAIL("the file was read");
    } catch (const RecordTableError &error) {
        QVERIFY2(error.message().contains(QLatin1Char('"') + path + QLatin1Char('"')), qPrintable(error.message()));
        QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
    }
    QVERIFY(!table.active());
    QCOMPARE(table.fieldDefs(), OutlineSchema::fields());
    QCOMPARE(fileBytes(path), before);
}

// Five records are written, so 5 fails after the last one but before the commit, the latest point
// at which the old file must still survive.
void TestRecordTable::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<int>("failAfter");
    QTest::addColumn<bool>("byClose");

    QTest::newRow("before the first record") << 0 << false;
    QTest::newRow("part-way") << 2 << false;
    QTest::newRow("before the commit") << 5 << false;
    QTest::newRow("write-back at close") << 3 << true;
}

// Here a new table replaces an existing file as a whole. Creating it leaves the old file
// untouched, so the bytes taken beforehand stay valid up to the write.
void TestRecordTable::failedWriteKeepsOldFile()
{
    QFETCH(int, failAfter);
    QFETCH(bool, byClose);

    TempRoot root;
    const QString path = root.file("Keep.cds");
    writeSample(path, {"old one", "old two"});
    const QByteArray before = fileBytes(path);

    RecordTable table;
    createSample(table, path, {"a", "b", "c", "d", "e"});
    RecordTable::failWritesAfterRecords(failAfter);
    try {
        if (byClose)
            table.close();
        else
            table.saveToFile();
        QFAIL("the write succeeded");
    } catch (const RecordTableError &error) {
        QVERIFY2(error.message().contains(QLatin1Char('"') + path + QLatin1Char('"')), qPrintable(error.message()));
    }
    QCOMPARE(fileBytes(path), before);
    QVERIFY(!QFile::exists(RecordTable::temporaryFileName(path)));
    QCOMPARE(QDir(root.path()).entryList(QDir::Files), QStringList{"Keep.cds"});
    // A close that fails still closes the table, so there are no records left to save again. After
    // a failed saveToFile the table stays open with its five records.
    if (byClose) {
        QVERIFY(!table.active());
        return;
    }
    QVERIFY(table.hasUnwrittenChanges());
    QCOMPARE(table.recordCount(), 5);

    // With the switch off, the same table can save after all, which shows that the failure did no
    // harm to its records.
    RecordTable::failWritesAfterRecords(-1);
    table.saveToFile();
    QCOMPARE(namesInFile(path), (QStringList{"a", "b", "c", "d", "e"}));
    table.discard();
}

// The folders of a path are not created when saving. Creating the table still works, because the
// path isn't used until the write.
void TestRecordTable::writeIntoMissingFolderFails()
{
    TempRoot root;
    const QString path = root.file("missing/folder/a.cds");
    RecordTable table;
    createSample(table, path, {"a"});
    try {
        table.saveToFile();
        QFAIL("the write succeeded");
    } catch (const RecordTableError &error) {
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
    // The record is still marked as unwritten and could be saved under another name; discard drops
    // it here.
    QVERIFY(table.hasUnwrittenChanges());
    table.discard();
}

// A temporary file from an interrupted write is not a reason to fail. Its content here isn't even
// a database, so it has to be replaced and not opened and continued.
void TestRecordTable::staleTemporaryFileIsReplaced()
{
    TempRoot root;
    const QString path = root.file("a.cds");
    QFile stale(RecordTable::temporaryFileName(path));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("left over from a crash");
    stale.close();
    writeSample(path, {"fresh"});
    QCOMPARE(namesInFile(path), QStringList{"fresh"});
    QVERIFY(!QFile::exists(RecordTable::temporaryFileName(path)));
}

// Runs without a GUI application, which is enough because QImage doesn't need one. The moc file is
// included below since the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecordTable)
#include "tst_recordtable.moc"
