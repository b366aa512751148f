#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A small RAII layer over the SQLite C API. Errors are thrown as RecordTableError naming the file:
// "Cannot read "<file>": <reason>." for a read-only database, "Cannot write …" otherwise.
class SqliteDatabase
{
public:
    enum class Mode { ReadOnly, ReadWriteCreate };
    // displayName is the file that error messages name (by default the path itself), for example
    // the target of a write that goes to a temporary file first.
    SqliteDatabase(const QString &path, Mode mode, const QString &displayName = QString());
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Why SQLite cannot open a file at path ("" when it can): it takes paths up to its own limit
    // (about 500 bytes), shorter than the system's.
    static QString pathProblem(const QString &path);

    void exec(const QString &sql);
    QString path() const { return m_path; }
    QString displayName() const { return m_displayName; }
    Mode mode() const { return m_mode; }
    sqlite3 *handle() const { return m_db; }
    // Throws the error for this file; an empty reason stands for SQLite's last error message.
    [[noreturn]] void fail(const QString &reason = QString()) const;

private:
    QString m_path;
    QString m_displayName;
    Mode m_mode;
    sqlite3 *m_db = nullptr;
};

class SqliteStatement
{
public:
    SqliteStatement(SqliteDatabase &db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    void bindNull(int index); // 1-based, as SQLite counts
    void bindInt64(int index, qint64 value);
    void bindText(int index, const QString &value);
    void bindUtf8(int index, QByteArrayView utf8);
    // Without a copy: the bytes must stay as they are until the statement is stepped.
    void bindUtf8InPlace(int index, QByteArrayView utf8);
    void bindBlob(int index, const QByteArray &value); // an empty array is stored as an empty blob, not NULL

    void clearBindings(); // every parameter NULL again

    bool step(); // true while a row is available
    void reset();

    int columnCount() const;
    int columnType(int column) const; // SQLITE_INTEGER, SQLITE_TEXT, … (0-based column)
    bool columnIsNull(int column) const;
    qint64 columnInt64(int column) const;
    QString columnText(int column) const;
    QByteArrayView columnUtf8(int column) const; // valid until the next step or reset
    QByteArray columnBlob(int column) const;

private:
    void check(int resultCode) const;

    SqliteDatabase &m_db;
    sqlite3_stmt *m_stmt = nullptr;
};
