#include "storage/SqliteDatabase.h"

#include "storage/RecordTableError.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cstring>
#include <sqlite3.h>

namespace
{

constexpr int busyTimeoutMs = 5000;

} // namespace

QString SqliteDatabase::pathProblem(const QString &path)
{
    // SQLite keeps room for the names of its journal files ("-journal", "-wal") beside the file's.
    const sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    const int allowed = (vfs ? vfs->mxPathname : 512) - int(sizeof("-journal") - 1);
    const qsizetype bytes = QFileInfo(path).absoluteFilePath().toUtf8().size();
    if (bytes <= allowed)
        return {};
    return QStringLiteral("its path is %1 bytes long, and a record file's path may have at most %2")
        .arg(bytes)
        .arg(allowed);
}

SqliteDatabase::SqliteDatabase(const QString &path, Mode mode, const QString &displayName)
    : m_path(path), m_displayName(displayName.isEmpty() ? path : displayName), m_mode(mode)
{
    if (const QString problem = pathProblem(path); !problem.isEmpty())
        fail(problem);
    // One connection per operation, used by one thread: no need for SQLite's own locking.
    int flags = SQLITE_OPEN_NOMUTEX;
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    QByteArray name;
    if (mode == Mode::ReadOnly) {
        // A file is read as it stands: reading a database that another program left in WAL mode
        // must not create journal files beside it. Files are only ever replaced whole (by rename),
        // never changed in place while read.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = QUrl::fromLocalFile(absolutePath).toEncoded() + "?immutable=1";
    } else {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        // An absolute path never starts with "file:", so SQLite cannot take a file name for a URI.
        name = absolutePath.toUtf8();
    }
    const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // "unable to open database file" says nothing of why: the system's own reason does.
        const int systemError = m_db ? sqlite3_system_errno(m_db) : 0;
        const QString reason = systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError))
                               : m_db           ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                                : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        fail(reason);
    }
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
}

SqliteDatabase::~SqliteDatabase()
{
    sqlite3_close_v2(m_db);
}

void SqliteDatabase::exec(const QString &sql)
{
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

void SqliteDatabase::fail(const QString &reason) const
{
    const QString verb = m_mode == Mode::ReadOnly ? QStringLiteral("read") : QStringLiteral("write");
    QString why = !reason.isEmpty() ? reason
                  : m_db            ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                    : QStringLiteral("unknown error");
    // A file that could not be opened or written: the system's reason says why.
    if (reason.isEmpty() && m_db) {
        const int code = sqlite3_extended_errcode(m_db) & 0xff;
        const int systemError = sqlite3_system_errno(m_db);
        if ((code == SQLITE_CANTOPEN || code == SQLITE_IOERR) && systemError != 0)
            why += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemError)));
    }
    throw RecordTableError(
        QStringLiteral("Cannot %1 \"%2\": %3.").arg(verb, QDir::toNativeSeparators(m_displayName), why));
}

SqliteStatement::SqliteStatement(SqliteDatabase &db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    check(sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &m_stmt, nullptr));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::check(int resultCode) const
{
    if (resultCode != SQLITE_OK)
        m_db.fail();
}

void SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
}

void SqliteStatement::bindInt64(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
}

void SqliteStatement::bindText(int index, const QString &value)
{
    bindUtf8(index, value.toUtf8());
}

void SqliteStatement::bindUtf8(int index, QByteArrayView utf8)
{
    // A null pointer would bind NULL; an empty text must stay an empty text.
    const char *data = utf8.data() ? utf8.data() : "";
    check(sqlite3_bind_text64(m_stmt, index, data, sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::bindUtf8InPlace(int index, QByteArrayView utf8)
{
    const char *data = utf8.data() ? utf8.data() : "";
    check(sqlite3_bind_text64(m_stmt, index, data, sqlite3_uint64(utf8.size()), SQLITE_STATIC, SQLITE_UTF8));
}

void SqliteStatement::bindBlob(int index, const QByteArray &value)
{
    if (value.isEmpty())
        check(sqlite3_bind_zeroblob(m_stmt, index, 0));
    else
        check(sqlite3_bind_blob64(m_stmt, index, value.constData(), sqlite3_uint64(value.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::clearBindings()
{
    check(sqlite3_clear_bindings(m_stmt));
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.fail();
}

void SqliteStatement::reset()
{
    // The result code repeats the last step's error, which step() has already reported.
    sqlite3_reset(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

int SqliteStatement::columnType(int column) const
{
    return sqlite3_column_type(m_stmt, column);
}

bool SqliteStatement::columnIsNull(int column) const
{
    return columnType(column) == SQLITE_NULL;
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

QString SqliteStatement::columnText(int column) const
{
    return QString::fromUtf8(columnUtf8(column));
}

QByteArrayView SqliteStatement::columnUtf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return size > 0 ? QByteArray(data, size) : QByteArray("");
}
