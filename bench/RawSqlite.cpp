/*
 * Reads and writes the two tables of an outline file, fields and records, through the SQLite C
 * interface alone. readAll loads both tables with their column names and declared types into Rows,
 * and writeAll builds a new file from such a Rows. readEveryValue walks the records without
 * keeping them. Db and Stmt own the handles and turn failures to open, prepare or exec into
 * exceptions.
 */
#include "RawSqlite.h"

#include <QByteArray>
#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Owns the connection. Declare it before the statements that use it: sqlite3_close refuses to
// close while a statement is unfinalized, and reverse destruction order finalizes them first.
struct Db
{
    sqlite3 *db = nullptr;
    explicit Db(const QString &path, int flags)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Db() { sqlite3_close(db); }
    void exec(const char *sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
};

struct Stmt
{
    sqlite3_stmt *stmt = nullptr;
    Stmt(Db &db, const QString &sql)
    {
        if (sqlite3_prepare_v2(db.db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db.db));
    }
    ~Stmt() { sqlite3_finalize(stmt); }
};

// Integers come back as qint64, the type bindValue tests for, so they survive a read and write as
// integers. Types without a case, NULL among them, become an empty QVariant.
QVariant columnValue(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(stmt, i));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                 sqlite3_column_bytes(stmt, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
    default:
        return QVariant();
    }
}

// The index i counts from 1 here, while columnValue counts from 0. Values that are not null,
// qint64 or bytes are bound as text.
void bindValue(sqlite3_stmt *stmt, int i, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(stmt, i);
    } else if (value.typeId() == QMetaType::LongLong) {
        sqlite3_bind_int64(stmt, i, value.toLongLong());
    } else if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because bytes is gone
        // before the statement is stepped.
        sqlite3_bind_blob(stmt, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
}

// Doubling inner quotes keeps a column name in one piece: a"b becomes "a""b".
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

namespace RawSqlite {

Rows readAll(const QString &path)
{
    Db db(path, SQLITE_OPEN_READONLY);
    Rows result;
    {
        Stmt fields(db, QStringLiteral("SELECT pos, name, type, size FROM fields ORDER BY pos"));
        while (sqlite3_step(fields.stmt) == SQLITE_ROW)
            result.fields.push_back({columnValue(fields.stmt, 0), columnValue(fields.stmt, 1),
                                     columnValue(fields.stmt, 2), columnValue(fields.stmt, 3)});
    }
    {
        Stmt info(db, QStringLiteral("PRAGMA table_info(records)"));
        while (sqlite3_step(info.stmt) == SQLITE_ROW) {
            // table_info returns the column's position first, then its name and its type, hence 1
            // and 2.
            result.columns << columnValue(info.stmt, 1).toString();
            result.declaredTypes << columnValue(info.stmt, 2).toString();
        }
    }
    Stmt rows(db, QStringLiteral("SELECT * FROM records ORDER BY rowid"));
    while (sqlite3_step(rows.stmt) == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(result.columns.size());
        // SELECT * yields columns in declaration order, the order table_info listed them, so value
        // i belongs to columns[i].
        for (int i = 0; i < result.columns.size(); ++i)
            row.push_back(columnValue(rows.stmt, i));
        result.rows.push_back(std::move(row));
    }
    return result;
}

void writeAll(const QString &path, const Rows &rows)
{
    // An existing file has to go first, since CREATE TABLE would fail on tables already in it.
    QFile::remove(path);
    Db db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // One transaction spares a sync to disk per row. If an exception leaves the function before
    // COMMIT, closing the connection rolls the work back.
    db.exec("BEGIN");
    db.exec("CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT, type TEXT, size INTEGER)");
    QStringList columns;
    // The name is quoted but the type goes in as given: Name with TEXT becomes "Name" TEXT. With
    // no columns at all the CREATE below is a syntax error and throws.
    for (int i = 0; i < rows.columns.size(); ++i)
        columns << quoted(rows.columns[i]) + QLatin1Char(' ') + rows.declaredTypes[i];
    db.exec(QStringLiteral("CREATE TABLE records(%1)").arg(columns.join(QStringLiteral(", "))).toUtf8().constData());
    {
        Stmt insertField(db, QStringLiteral("INSERT INTO fields VALUES(?, ?, ?, ?)"));
        for (const auto &field : rows.fields) {
            // A fields row needs at least four values, in the order readAll selects them.
            for (int i = 0; i < 4; ++i)
                bindValue(insertField.stmt, i + 1, field[i]);
            sqlite3_step(insertField.stmt);
            sqlite3_reset(insertField.stmt);
        }
    }
    QStringList marks;
    for (int i = 0; i < rows.columns.size(); ++i)
        marks << QStringLiteral("?");
    Stmt insert(db, QStringLiteral("INSERT INTO records VALUES(%1)").arg(marks.join(QLatin1Char(','))));
    for (const auto &row : rows.rows) {
        // Rows need a value for each column: sqlite3_reset keeps earlier bindings, so a short row
        // would repeat values from the row before.
        for (int i = 0; i < int(row.size()); ++i)
            bindValue(insert.stmt, i + 1, row[i]);
        if (sqlite3_step(insert.stmt) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db.db));
        sqlite3_reset(insert.stmt);
    }
    db.exec("COMMIT");
}

// The sum is not a size on disk. Text and blobs add their length in bytes, an integer just its
// lowest bit: "rose" adds 4, 7 adds 1 and 8 adds 0.
qint64 readEveryValue(const QString &path)
{
    Db db(path, SQLITE_OPEN_READONLY);
    Stmt rows(db, QStringLiteral("SELECT * FROM records ORDER BY rowid"));
    qint64 bytes = 0;
    const int columns = sqlite3_column_count(rows.stmt);
    while (sqlite3_step(rows.stmt) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(rows.stmt, i)) {
            case SQLITE_INTEGER:
                bytes += sqlite3_column_int64(rows.stmt, i) & 1;
                break;
            case SQLITE_TEXT:
                // Asking for the pointer makes SQLite produce the value before its length is
                // taken; no QString is built, unlike in readAll.
                bytes += sqlite3_column_text(rows.stmt, i) ? sqlite3_column_bytes(rows.stmt, i) : 0;
                break;
            case SQLITE_BLOB:
                bytes += sqlite3_column_blob(rows.stmt, i) ? sqlite3_column_bytes(rows.stmt, i) : 0;
                break;
            default:
                break;
            }
        }
    }
    return bytes;
}

} // namespace RawSqlite
