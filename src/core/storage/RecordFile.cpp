/*
 * Reads and writes record tables as SQLite files with two tables: `fields` describes the schema,
 * `records` holds one row per record. Reading opens the file read-only, checks its layout and
 * turns each cell into a RecordColumn value, for the whole table at once or batch by batch.
 * Writing builds a temporary file, either new or a changed copy of the target, commits it and then
 * puts it in the target's place, so a failure before that step leaves the target as it was. A
 * Mirror carries the records' rowids from a read or write to a later writeChanges(), which finds
 * the rows to update by them.
 */
#include "storage/RecordFile.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "storage/FieldText.h"
#include "storage/RecordRow.h"
#include "storage/RecordTableError.h"
#include "storage/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringConverter>
#include <QStringList>
#include <atomic>
#include <filesystem>
#include <limits>
#include <numeric>
#include <optional>
#include <algorithm>
#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

// The number of records after which stopIfAsked() makes a write fail; a negative number sets no
// limit.
std::atomic<int> failAfterRecords{-1};


[[noreturn]] void failRead(const QString &path, const QString &reason)
{
    throw RecordTableError(QStringLiteral("Cannot read \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason));
}

[[noreturn]] void failWrite(const QString &path, const QString &reason)
{
    throw RecordTableError(QStringLiteral("Cannot write \"%1\": %2.").arg(QDir::toNativeSeparators(path), reason));
}

// Holds the reason in a function-local static, built at the first call. It is returned by
// reference so that refuseWrites() can assign to it; an empty reason means that writes are
// allowed.
QString &writeRefusal()
{
    static QString reason;
    return reason;
}

// A write refused for the whole program, or a name the file system cannot hold, stops before any
// file is touched.
void stopIfRefused(const QString &target)
{
    if (!writeRefusal().isEmpty())
        failWrite(target, writeRefusal());
    QString problem = AtomicFile::nameProblem(target);
    if (problem.isEmpty())
        problem = SqliteDatabase::pathProblem(target);   // a file that could not be read again
    if (!problem.isEmpty())
        failWrite(target, problem);
}

// An SQL identifier in double quotes, with each quote inside it doubled: a"b becomes "a""b". Field
// names come from files and callers, so they go through here before they are put into a statement.
QString quoted(const QString &identifier)
{
    QString inner = identifier;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Date-times are declared TEXT like strings and memos, because bindCell() and BoundRow write them
// as ISO 8601 text. The declared type must suit the storage class readCell() asks for: SQLite
// converts values by it, so a text column would turn a bound integer into text.
QString declaredType(FieldType type)
{
    if (isIntegerType(type))
        return QStringLiteral("INTEGER");
    return type == FieldType::Blob ? QStringLiteral("BLOB") : QStringLiteral("TEXT");
}

// --- reading -------------------------------------------------------------------------------

void requireTable(SqliteDatabase &db, const QString &name)
{
    // SQLite's table names ignore the case of ASCII letters, hence NOCASE: a table created as
    // "Fields" is found and works in the later queries too.
    SqliteStatement query(
        db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    query.bindText(1, name);
    if (!query.step())
        failRead(db.displayName(), QStringLiteral("the file holds no record table (it has no table \"%1\")").arg(name));
}

FieldDef readFieldDef(const SqliteStatement &query, int position, const QString &path)
{
    // The position doubles as the index of the field in the schema, so a gap is refused: with
    // positions 0 and 2, the second row arrives with position 1 expected and fails. The storage
    // class is checked as well, since SQLite may hold text in a column declared as integer.
    if (query.columnType(0) != SQLITE_INTEGER || query.columnInt64(0) != position)
        failRead(path, QStringLiteral("the table \"fields\" does not number its fields 0, 1, 2, …"));
    if (query.columnType(1) != SQLITE_TEXT)
        failRead(path, QStringLiteral("field %1 has no name").arg(position));
    FieldDef field;
    field.name = query.columnText(1);
    bool known = false;
    field.type = fieldTypeFromName(query.columnText(2), &known);
    if (query.columnType(2) != SQLITE_TEXT || !known)
        failRead(path,
                 QStringLiteral("the field \"%1\" has an unknown type \"%2\"").arg(field.name, query.columnText(2)));
    // Only String fields have a width, and it must fit the int that holds it. For the other types
    // the stored size is ignored; writeFields() puts 0 there.
    if (field.type == FieldType::String) {
        const qint64 size = query.columnInt64(3);
        if (query.columnType(3) != SQLITE_INTEGER || size < 1 || size > std::numeric_limits<int>::max())
            failRead(path, QStringLiteral("the text field \"%1\" has no valid width").arg(field.name));
        field.size = int(size);
    }
    return field;
}

Schema readSchema(SqliteDatabase &db)
{
    // The order matters: readFieldDef() compares each position with the number of fields read so
    // far.
    SqliteStatement query(db, QStringLiteral("SELECT pos, name, type, size FROM fields ORDER BY pos"));
    Schema schema;
    while (query.step())
        schema.append(readFieldDef(query, int(schema.size()), db.displayName()));
    if (schema.isEmpty())
        failRead(db.displayName(), QStringLiteral("the file defines no fields"));
    if (const QString problem = schemaProblem(schema); !problem.isEmpty())
        failRead(db.displayName(), problem);
    return schema;
}

// The names of the columns of `records`, in lower case; each field must have one.
QSet<QString> requireColumns(SqliteDatabase &db, const Schema &schema)
{
    // The second column of table_info is the column's name. Columns that belong to no field are
    // allowed and are returned too, since any of them can hide one of the names of the rowid.
    SqliteStatement query(db, QStringLiteral("PRAGMA table_info(records)"));
    QSet<QString> columns;
    while (query.step())
        columns.insert(query.columnText(1).toLower());
    for (const FieldDef &field : schema) {
        if (!columns.contains(field.name.toLower()))
            failRead(db.displayName(), QStringLiteral("the table \"records\" has no column \"%1\"").arg(field.name));
    }
    return columns;
}

// The name under which SQLite gives a row's rowid: one of its three names that no column has.
QString rowIdName(const QSet<QString> &lowerCaseColumns)
{
    // A column of the same name takes precedence over the rowid, so with the columns "id" and
    // "rowid" the answer is "oid". When all three names are taken the result is empty, and the
    // rowids cannot be read.
    for (const char *name : {"rowid", "oid", "_rowid_"}) {
        if (!lowerCaseColumns.contains(QLatin1String(name)))
            return QLatin1String(name);
    }
    return QString();
}

// True when the file's header says it uses a rollback journal (not WAL): a copy of it can then be
// changed on its own, without files beside it.
bool inRollbackMode(const QString &path)
{
    // Bytes 18 and 19 of an SQLite header are the write and read versions: 1 for a rollback
    // journal, 2 for WAL. A file that cannot be opened or is too short counts as not in rollback
    // mode, which costs read() only the mirror's rowids.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header[18] == 1 && header[19] == 1;
}

// Refuses what is not a regular, non-empty file before SQLite opens it.
void requireReadableFile(const QString &path)
{
    if (const QString why = RegularFile::problem(path); !why.isEmpty())
        failRead(path, why);
    // SQLite takes an empty file for a valid database without tables, so without this check the
    // message would be about a missing table.
    if (QFileInfo(path).size() == 0)
        failRead(path, QStringLiteral("the file is empty"));
}

// What a record file declares: its schema, checked against its `records` table, and the name
// under which its rows' rowids can be read.
struct Layout
{
    Schema schema;
    QString rowIdName;
};

Layout readLayout(SqliteDatabase &db)
{
    // Both tables are looked for first, so that a database of another kind gets a message that
    // says so rather than an SQL error from the queries that follow.
    requireTable(db, QStringLiteral("fields"));
    requireTable(db, QStringLiteral("records"));
    Layout layout;
    layout.schema = readSchema(db);
    layout.rowIdName = rowIdName(requireColumns(db, layout.schema));
    return layout;
}

// Appends one value of the current row to its column; a value that does not fit the field is an error.
void readCell(const SqliteStatement &query, int column, const FieldDef &field, RecordColumn &values, int record,
              const QString &path)
{
    // SQLite lets each value have its own storage class whatever the column declares, so it is
    // checked cell by cell. A branch that accepts the value appends exactly one entry, which keeps
    // the columns equally long; whatever no branch accepts reaches the failRead() at the end.
    const int storage = query.columnType(column);
    if (storage == SQLITE_NULL) {
        values.appendNull();
        return;
    }
    if (isIntegerType(field.type) && storage == SQLITE_INTEGER) {
        const qint64 number = query.columnInt64(column);
        const auto [low, high] = integerRange(field.type);
        // Checked before the value is stored, because SQLite keeps up to 64 bits even where the
        // field's type allows fewer.
        if (number < low || number > high)
            failRead(path, QStringLiteral("record %1: the value %2 of field \"%3\" is out of range")
                               .arg(record)
                               .arg(number)
                               .arg(field.name));
        values.appendNumber(number);
        return;
    }
    if (RecordColumn::storesTexts(field.type) && storage == SQLITE_TEXT) {
        values.appendUtf8(query.columnUtf8(column), field.type == FieldType::String ? field.size : 0);
        return;
    }
    if (field.type == FieldType::Blob && storage == SQLITE_BLOB) {
        values.appendBytes(query.columnBlob(column));
        return;
    }
    // Text that does not parse as a date-time falls through to the error below, just as a wrong
    // storage class does.
    if (field.type == FieldType::DateTime && storage == SQLITE_TEXT) {
        if (const auto packed = RecordColumn::parseDateTime(query.columnUtf8(column))) {
            values.appendNumber(*packed);
            return;
        }
    }
    failRead(path, QStringLiteral("record %1: the field \"%2\" does not hold %3")
                       .arg(record)
                       .arg(field.name, valueKindName(field.type)));
}

// The number of records, so that the columns are allocated once.
int recordCountOf(SqliteDatabase &db)
{
    SqliteStatement query(db, QStringLiteral("SELECT count(*) FROM records"));
    const qint64 count = query.step() ? query.columnInt64(0) : 0;
    // Rows are indexed by int throughout, so a larger count is refused before it is narrowed.
    if (count > std::numeric_limits<int>::max())
        failRead(db.displayName(), QStringLiteral("the file holds more records than a table can"));
    return int(count);
}

// Every record, in rowid order; the rowids go into the mirror when it has a name for them.
std::vector<RecordColumn> readRecords(SqliteDatabase &db, const Schema &schema, int &count,
                                      RecordFile::Mirror &mirror)
{
    // With a name for the rowid, it is selected as column 0 and the fields start at column 1;
    // without one, the fields start at 0. `first` below carries this shift to readCell().
    const bool withRowIds = !mirror.rowIdName.isEmpty();
    QStringList names;
    if (withRowIds)
        names.append(mirror.rowIdName);
    std::vector<RecordColumn> columns;
    // Used only to reserve room; the count handed back is the number of rows actually stepped
    // through.
    const int expected = recordCountOf(db);
    for (const FieldDef &field : schema) {
        names.append(quoted(field.name));
        columns.emplace_back(field.type);
        columns.back().reserve(expected);
    }
    if (withRowIds)
        mirror.rowIds.reserve(expected);
    const QString order = withRowIds ? mirror.rowIdName : QStringLiteral("rowid");
    SqliteStatement query(db, QStringLiteral("SELECT %1 FROM records ORDER BY %2").arg(names.join(u", "), order));
    const int fieldCount = int(schema.size());
    const int first = withRowIds ? 1 : 0;
    count = 0;
    while (query.step()) {
        // Counted before the cells are read, so that error messages number the records from 1.
        ++count;
        if (withRowIds)
            mirror.rowIds.push_back(query.columnInt64(0));
        for (int i = 0; i < fieldCount; ++i)
            readCell(query, first + i, schema[i], columns[i], count, db.displayName());
    }
    return columns;
}

// Whether the integer column's values of the batch keep on in order after `last` (nulls first);
// `last` becomes the batch's last value (std::nullopt for null).
bool staysInOrder(const RecordColumn &column, int count, std::optional<qint64> &last, bool &seenAny)
{
    // `last` and `seenAny` live in the caller, so the first value of a batch is compared with the
    // last one of the batch before. Equal values are in order: 3, 5, 5 passes, while 3, 5, 4 fails
    // at the 4. A null is in order only before the first number.
    for (int row = 0; row < count; ++row) {
        const std::optional<qint64> value =
            column.isNull(row) ? std::nullopt : std::optional<qint64>(column.number(row));
        if (seenAny && ((last && !value) || (last && value && *value < *last)))
            return false;
        last = value;
        seenAny = true;
    }
    return true;
}

// Every record, `batchRows` at a time: in rowid order while `orderBy` keeps ascending in it (as in
// every file a save wrote), otherwise ordered by `orderBy`, ties in rowid order. Returns false,
// having stopped before handing out the batch out of order, when the records must be read again sorted.
bool readOrderedBatches(SqliteDatabase &db, const Schema &schema, int orderField, bool sorted, int batchRows,
                        const QString &rowIdName, const std::function<void(const RecordFile::Batch &)> &take)
{
    QStringList names;
    for (const FieldDef &field : schema)
        names.append(quoted(field.name));
    // A sorted run orders by the field and then by rowid, which settles ties; an unsorted run
    // orders by rowid alone. SQLite puts nulls first in ascending order, the same rule
    // staysInOrder() checks, so both runs deliver one order.
    QStringList order;
    if (sorted)
        order.append(quoted(schema[orderField].name));
    if (!rowIdName.isEmpty())
        order.append(rowIdName);
    QString sql = QStringLiteral("SELECT %1 FROM records").arg(names.join(u", "));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(u", ");
    SqliteStatement query(db, sql);
    const int fieldCount = int(schema.size());
    std::vector<RecordColumn> columns;
    for (const FieldDef &field : schema) {
        columns.emplace_back(field.type);
        columns.back().reserve(batchRows);
    }
    std::optional<qint64> last;
    bool seenAny = false;
    int record = 0;
    // The query is kept one step ahead: `more` tells whether a row is waiting that is not yet in a
    // batch. With batchRows 2, five records come as 2, 2 and 1, and four as 2 and 2 with no empty
    // batch after them. An empty table never reaches `take`.
    bool more = query.step();
    while (more) {
        // The columns are reused from batch to batch and keep their reserved room, so `take` must
        // be done with a batch's values, or have copied them, before it returns.
        for (RecordColumn &column : columns)
            column.clear();
        int count = 0;
        for (; more && count < batchRows; more = query.step()) {
            ++record;
            ++count;
            for (int i = 0; i < fieldCount; ++i)
                readCell(query, i, schema[i], columns[i], record, db.displayName());
        }
        // Checked before `take`, but earlier batches may already have been handed out; that is why
        // readInBatches() calls `restart` before it reads again.
        if (!sorted && !staysInOrder(columns[orderField], count, last, seenAny))
            return false;
        take(RecordFile::Batch{columns, count});
    }
    return true;
}

// --- writing -------------------------------------------------------------------------------

void bindCell(SqliteStatement &statement, int index, const RecordColumn &column, int row)
{
    // The date-time test must come before storesNumbers(), because a column keeps date-times as
    // packed numbers. Bound as such, 20261215140307 would reach the file as a number instead of
    // "2026-12-15T14:03:07", and readCell() accepts only the text.
    if (column.isNull(row))
        statement.bindNull(index);
    else if (column.type() == FieldType::DateTime)
        statement.bindUtf8(index, RecordColumn::dateTimeText(column.number(row)));
    else if (RecordColumn::storesNumbers(column.type()))
        statement.bindInt64(index, column.number(row));
    else if (RecordColumn::storesTexts(column.type()))
        statement.bindUtf8(index, column.utf8(row));
    else
        statement.bindBlob(index, column.bytes(row));
}

void stopIfAsked(int written, const QString &target)
{
    // With a limit of 3, three records are written and the check ahead of the fourth throws; a
    // limit of 0 stops before the first. The exception takes the same way out as a real write
    // error, through the removal of the temporary file.
    const int limit = failAfterRecords.load();
    if (limit >= 0 && written >= limit)
        failWrite(target, QStringLiteral("writing was stopped after %1 records").arg(written));
}

// Stores the schema in the form readFieldDef() expects: positions from 0 without gaps, types by
// name, and a size that counts for String fields only.
void writeFields(SqliteDatabase &db, const Schema &schema)
{
    SqliteStatement insert(db, QStringLiteral("INSERT INTO fields(pos, name, type, size) VALUES(?1, ?2, ?3, ?4)"));
    for (int i = 0; i < int(schema.size()); ++i) {
        insert.bindInt64(1, i);
        insert.bindText(2, schema[i].name);
        insert.bindText(3, fieldTypeName(schema[i].type));
        insert.bindInt64(4, schema[i].type == FieldType::String ? schema[i].size : 0);
        insert.step();
        insert.reset();
    }
}

bool holdsDateTimes(FieldType type)
{
    return type == FieldType::DateTime;
}

bool holdsBytes(FieldType type)
{
    return type == FieldType::Blob;
}

// One record of a write from a RecordSource, bound straight to the insert statement.
class BoundRow final : public RecordRow
{
public:
    // Keeps a reference to the schema, which must outlive this object, and one text buffer per
    // field.
    explicit BoundRow(const Schema &schema) : m_schema(schema), m_utf8(schema.size()) {}

    // Every field null, AutoInc fields numbered as a new table numbers its records.
    void start(SqliteStatement &insert, int record)
    {
        // Resetting a statement keeps its bindings, so without clearing them a field the source
        // does not set would repeat the value of the record before. Parameters count from 1 and
        // records from 0: the first record gets AutoInc value 1.
        m_insert = &insert;
        insert.clearBindings();
        for (int i = 0; i < int(m_schema.size()); ++i) {
            if (m_schema[i].type == FieldType::AutoInc)
                insert.bindInt64(i + 1, record + 1);
        }
    }

    void setText(int position, const QString &text) override
    {
        // fieldFor() rejects a bad position or a field of another kind before anything is bound. A
        // null text becomes NULL, while an empty one that is not null is stored as empty text.
        const FieldDef &field = fieldFor(position, &RecordColumn::storesTexts);
        if (text.isNull()) {
            m_insert->bindNull(position + 1);
            return;
        }
        // Into the field's own buffer, which the next record reuses: no allocation per text.
        const QString cut = field.type == FieldType::String ? FieldText::cut(text, field.size) : text;
        QByteArray &utf8 = m_utf8[position];
        // One UTF-16 unit needs at most 3 bytes in UTF-8, and a surrogate pair needs 4 for its two
        // units, so three times the length always suffices. A text of 10 units gets 30 bytes, of
        // which only the part up to `end` is bound.
        utf8.resize(cut.size() * 3);
        const char *end = m_encoder.appendToBuffer(utf8.data(), cut);
        m_insert->bindUtf8InPlace(position + 1, QByteArrayView(utf8.constData(), end - utf8.constData()));
    }

    void setNumber(int position, qint64 number) override
    {
        const FieldDef &field = fieldFor(position, &isIntegerType);
        const auto [low, high] = integerRange(field.type);
        // The same range that readCell() enforces, so that a number this would let through can be
        // read back. The exception ends the whole write.
        if (number < low || number > high)
            throw RangeError(outOfRangeText(field, QString::number(number)));
        m_insert->bindInt64(position + 1, number);
    }

    void setDateTime(int position, const QDateTime &when) override
    {
        const FieldDef &field = fieldFor(position, &holdsDateTimes);
        if (!when.isValid()) {
            m_insert->bindNull(position + 1);
            return;
        }
        // Years outside 1 to 9999 have no packed form. Such a date-time is an error, whereas an
        // invalid one was stored as null above.
        const auto packed = RecordColumn::packDateTime(when);
        if (!packed)
            throw RecordTableError(invalidValueText(field, when.toString(Qt::ISODate)));
        // Records written together often share their time.
        if (*packed != m_lastPacked) {
            m_lastPacked = *packed;
            m_lastDateTimeText = RecordColumn::dateTimeText(*packed);
        }
        m_insert->bindUtf8(position + 1, m_lastDateTimeText);
    }

    void setBytes(int position, const QByteArray &bytes) override
    {
        fieldFor(position, &holdsBytes);
        // An empty byte array is written as NULL, so a source cannot store an empty blob that
        // differs from a null one.
        if (bytes.isEmpty())
            m_insert->bindNull(position + 1);
        else
            m_insert->bindBlob(position + 1, bytes);
    }

private:
    // The field at position, which must hold the kind of value being set.
    const FieldDef &fieldFor(int position, bool (*holds)(FieldType)) const
    {
        if (position < 0 || position >= int(m_schema.size()))
            throw RecordTableError(QStringLiteral("The table has no field at position %1.").arg(position));
        const FieldDef &field = m_schema[position];
        if (!holds(field.type))
            throw RecordTableError(
                QStringLiteral("The field \"%1\" holds %2.").arg(field.name, valueKindName(field.type)));
        return field;
    }

    const Schema &m_schema;
    SqliteStatement *m_insert = nullptr;
    // The statement refers to these bytes instead of copying them, so a buffer must stay unchanged
    // from its binding to the step. Each field has its own, so setting one text does not disturb
    // another.
    std::vector<QByteArray> m_utf8;   // the text bound to each field, until the record is stepped
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    // Packed date-times are positive, so -1 matches none and the first one is always formatted.
    qint64 m_lastPacked = -1;
    QByteArray m_lastDateTimeText;
};

void writeRecords(SqliteDatabase &db, const Schema &schema, int count,
                  const std::function<void(int row, SqliteStatement &insert)> &bindRow)
{
    // The values are matched to the columns by position, which holds because writeDatabase() has
    // just created `records` with the fields in schema order.
    const QStringList marks(schema.size(), QStringLiteral("?"));
    SqliteStatement insert(db, QStringLiteral("INSERT INTO records VALUES(%1)").arg(marks.join(u',')));
    for (int row = 0; row < count; ++row) {
        stopIfAsked(row, db.displayName());
        bindRow(row, insert);
        insert.step();
        insert.reset();
    }
    // Checked once more after the last record, so a limit equal to `count` still fails the write,
    // before the COMMIT in writeDatabase().
    stopIfAsked(count, db.displayName());
}

// The SET part of an UPDATE, such as "id" = ?1, "name" = ?2. The parameters follow the schema's
// order; the number after the last field is left for the rowid.
QString assignments(const Schema &schema)
{
    QStringList parts;
    for (int i = 0; i < int(schema.size()); ++i)
        parts.append(QStringLiteral("%1 = ?%2").arg(quoted(schema[i].name)).arg(i + 1));
    return parts.join(u", ");
}

// Windows paths are wide strings; elsewhere the path must be the same bytes that Qt uses for the
// file, hence encodeName().
std::filesystem::path filesystemPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Also removes the files SQLite may keep beside a database: a journal left from an earlier attempt
// could otherwise be applied to the new temporary file. Files that do not exist are passed over.
void removeTemporary(const QString &temporary)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(temporary + QLatin1String(suffix));
}

void replaceFile(const QString &temporary, const QString &target)
{
    if (const QString why = AtomicFile::replace(temporary, target); !why.isEmpty())
        failWrite(target, why);
}

} // namespace

RecordFile::Stamp RecordFile::Stamp::of(const QString &path)
{
    Stamp stamp;
#ifdef Q_OS_UNIX
    struct stat status;
    // A file that cannot be examined yields the default stamp.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return stamp;
    stamp.size = status.st_size;
    // Nanoseconds since 1970. The cast makes the product 64 bits wide: 1,700,000,000 seconds
    // become 1.7e18, well below the limit of about 9.2e18.
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    // Tells apart a file from another one put in its place, even when size and time agree.
    stamp.node = status.st_ino;
#else
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.size = info.size();
    // Milliseconds scaled to nanoseconds, the unit of the other branch. `node` keeps its default
    // here.
    stamp.modified = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

// Everything is read into the returned contents, so a caller can take them over in one step.
RecordFile::Contents RecordFile::read(const QString &path)
{
    requireReadableFile(path);
    // Taken first: a change of the file while it is read leaves a stamp that no longer matches.
    const Stamp stamp = Stamp::of(path);
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
    Layout layout = readLayout(db);
    Contents contents;
    contents.schema = std::move(layout.schema);
    contents.mirror.rowIdName = layout.rowIdName;
    contents.columns = readRecords(db, contents.schema, contents.count, contents.mirror);
    // writeChanges() copies only the main file, and in WAL mode recent changes may lie in a file
    // beside it. Dropping the rowids and their name leaves a mirror that cannot serve for that;
    // the records themselves were read in full through SQLite.
    if (!inRollbackMode(path)) {
        contents.mirror.rowIdName.clear();
        contents.mirror.rowIds.clear();
    }
    contents.mirror.stamp = stamp;
    return contents;
}

void RecordFile::readInBatches(const QString &path, const QString &orderBy, int batchRows,
                               const std::function<void(const Schema &)> &accept,
                               const std::function<void(const Batch &)> &take,
                               const std::function<void()> &restart)
{
    requireReadableFile(path);
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
    // The records are read once, front to back: a small page cache does as well as a large one.
    db.exec(QStringLiteral("PRAGMA cache_size = -256"));
    const Layout layout = readLayout(db);
    const Schema &schema = layout.schema;
    const QString &rowId = layout.rowIdName;
    // Called before any record is read and before `orderBy` is looked up, so it may still be
    // followed by an exception.
    accept(schema);
    const int orderField = int(std::find_if(schema.cbegin(), schema.cend(),
                                            [&orderBy](const FieldDef &field) {
                                                return field.name.compare(orderBy, Qt::CaseInsensitive) == 0;
                                            }) -
                               schema.cbegin());
    if (orderField == int(schema.size()))
        failRead(path, QStringLiteral("the file has no field \"%1\"").arg(orderBy));
    // With a batch size of 0 the inner loop would never step the query and the outer one would
    // never end.
    const int rows = qMax(1, batchRows);
    // Only an integer field gets the attempt in file order, since staysInOrder() compares numbers;
    // for other types the sorted query runs at once.
    const bool inFileOrder = isIntegerType(schema[orderField].type) &&
                             readOrderedBatches(db, schema, orderField, false, rows, rowId, take);
    if (!inFileOrder) {
        // The receiver must drop every batch it has taken, because the sorted run starts again
        // from the first record. It is also called when no batch was handed out before.
        restart();
        readOrderedBatches(db, schema, orderField, true, rows, rowId, take);
    }
}

// `columns` must follow the schema's order and hold at least `count` rows each, as they are bound
// by index.
RecordFile::Mirror RecordFile::write(const QString &path, const Schema &schema,
                                     const std::vector<RecordColumn> &columns, int count)
{
    return writeRows(path, schema, count, [&columns](int row, SqliteStatement &insert) {
        for (int i = 0; i < int(columns.size()); ++i)
            bindCell(insert, i + 1, columns[i], row);
    });
}

RecordFile::Mirror RecordFile::write(const QString &path, const Schema &schema, int count,
                                     const RecordSource &source)
{
    // One BoundRow serves all records, so its text buffers and its last date-time carry over from
    // row to row. An exception from `source` ends the write and removes the temporary file.
    BoundRow bound(schema);
    return writeRows(path, schema, count, [&](int row, SqliteStatement &insert) {
        bound.start(insert, row);
        source(row, bound);
    });
}

RecordFile::Mirror RecordFile::writeRows(const QString &path, const Schema &schema, int count,
                                         const RowBinder &bindRow)
{
    // Comes before the first removal, so a refused write changes nothing on disk.
    stopIfRefused(path);
    const QString temporary = temporaryFileName(path);
    removeTemporary(temporary);
    try {
        {
            // The inner block closes the database before the file is moved: Windows does not
            // normally let an open file be replaced, and SQLite must be finished with it.
            SqliteDatabase db(temporary, SqliteDatabase::Mode::ReadWriteCreate, path);
            writeDatabase(db, schema, count, bindRow);
        }
        replaceFile(temporary, path);
    } catch (...) {
        removeTemporary(temporary);
        throw;
    }
    // A new table numbers its rows 1, 2, 3, … in the order they were inserted.
    Mirror mirror;
    // The new table has just the schema's columns, so their names alone decide which rowid name is
    // free.
    QSet<QString> names;
    for (const FieldDef &field : schema)
        names.insert(field.name.toLower());
    mirror.rowIdName = rowIdName(names);
    mirror.rowIds.resize(count);
    std::iota(mirror.rowIds.begin(), mirror.rowIds.end(), 1);
    mirror.stamp = Stamp::of(path);
    return mirror;
}

// `mirror` must describe the file as it stands, with a rowid name that is not empty. Rows in
// `changedRows` are updated by their rowid, and rows from mirror.rowIds.size() up to `count` are
// added; no record is deleted. With 3 rowids and a count of 5, rows 3 and 4 are inserted.
void RecordFile::writeChanges(const QString &path, const Schema &schema, const std::vector<RecordColumn> &columns,
                              int count, const std::vector<int> &changedRows, Mirror &mirror)
{
    stopIfRefused(path);
    const QString temporary = temporaryFileName(path);
    removeTemporary(temporary);
    // Collected apart from the mirror, which changes only once the file has been replaced; after a
    // failure it still matches the old file.
    std::vector<qint64> appended;
    try {
        std::error_code error;
        std::filesystem::copy_file(filesystemPath(path), filesystemPath(temporary),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            failWrite(path, QString::fromLocal8Bit(error.message()));
        {
            SqliteDatabase db(temporary, SqliteDatabase::Mode::ReadWriteCreate, path);
            writeChangedRecords(db, schema, columns, count, changedRows, mirror, appended);
        }
        replaceFile(temporary, path);
    } catch (...) {
        removeTemporary(temporary);
        throw;
    }
    mirror.rowIds.insert(mirror.rowIds.end(), appended.begin(), appended.end());
    mirror.stamp = Stamp::of(path);
}

void RecordFile::writeChangedRecords(SqliteDatabase &db, const Schema &schema,
                                     const std::vector<RecordColumn> &columns, int count,
                                     const std::vector<int> &changedRows, const Mirror &mirror,
                                     std::vector<qint64> &appended)
{
    const int fieldCount = int(columns.size());
    // The settings come before BEGIN because SQLite does not change them within a transaction.
    // Without a journal there is no rollback: after an error the copy is unusable, and
    // writeChanges() removes it.
    db.exec(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = NORMAL; BEGIN"));
    int written = 0;
    {
        SqliteStatement update(db, QStringLiteral("UPDATE records SET %1 WHERE %2 = ?%3")
                                       .arg(assignments(schema), mirror.rowIdName)
                                       .arg(fieldCount + 1));
        for (int row : changedRows) {
            stopIfAsked(written++, db.displayName());
            for (int i = 0; i < fieldCount; ++i)
                bindCell(update, i + 1, columns[i], row);
            // Each changed row must be one the file already holds, that is, an index below
            // mirror.rowIds.size().
            update.bindInt64(fieldCount + 1, mirror.rowIds[row]);
            update.step();
            update.reset();
        }
    }
    QStringList names, marks;
    for (int i = 0; i < fieldCount; ++i) {
        names.append(quoted(schema[i].name));
        marks.append(QStringLiteral("?%1").arg(i + 1));
    }
    // Names its columns, unlike the insert for a new file, since a file that was read may have
    // them in another order or have more of them.
    SqliteStatement insert(
        db, QStringLiteral("INSERT INTO records(%1) VALUES(%2)").arg(names.join(u", "), marks.join(u", ")));
    for (int row = int(mirror.rowIds.size()); row < count; ++row) {
        stopIfAsked(written++, db.displayName());
        for (int i = 0; i < fieldCount; ++i)
            bindCell(insert, i + 1, columns[i], row);
        insert.step();
        insert.reset();
        // SQLite chooses the rowid, usually one above the highest in use, so it is asked for
        // rather than computed: after rowids 1, 2 and 5 the next is 6, not 4.
        appended.push_back(sqlite3_last_insert_rowid(db.handle()));
    }
    stopIfAsked(written, db.displayName());
    db.exec(QStringLiteral("COMMIT"));
}

void RecordFile::writeDatabase(SqliteDatabase &db, const Schema &schema, int count, const RowBinder &bindRow)
{
    // No journal: a write that fails only ever leaves the temporary file, which is removed. A page
    // cache that holds the file until the commit writes each page once, in order.
    db.exec(QStringLiteral(
        "PRAGMA journal_mode = OFF; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -32768; BEGIN"));
    // Both numbers are stored in the header of the database file.
    db.exec(
        QStringLiteral("PRAGMA application_id = %1; PRAGMA user_version = %2").arg(applicationId).arg(layoutVersion));
    db.exec(QStringLiteral("CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT, type TEXT, size INTEGER)"));
    QStringList definitions;
    for (const FieldDef &field : schema)
        definitions.append(quoted(field.name) + QLatin1Char(' ') + declaredType(field.type));
    db.exec(QStringLiteral("CREATE TABLE records(%1)").arg(definitions.join(u", ")));
    writeFields(db, schema);
    writeRecords(db, schema, count, bindRow);
    db.exec(QStringLiteral("COMMIT"));
}

QString RecordFile::temporaryFileName(const QString &path)
{
    return AtomicFile::temporaryPath(path);
}

// Applies to every later write, counting changed and added records together; a negative number
// lifts the limit.
void RecordFile::failWritesAfterRecords(int records)
{
    failAfterRecords = records;
}

// Takes effect at the start of each later write, and the reason becomes part of the error message.
// An empty reason allows writes again.
void RecordFile::refuseWrites(const QString &reason)
{
    writeRefusal() = reason;
}

QString RecordFile::writesRefused()
{
    return writeRefusal();
}
