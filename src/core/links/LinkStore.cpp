/*
 * Keeps check results in an SQLite table with one row for each outline and link. keep() only
 * queues in memory; flush() moves queued rows to the table, and the destructor flushes what is
 * left. Work on the file goes through use(), which opens it on first need and, after a failure,
 * deletes it and runs the work once more on a new one. A second failure sets m_problem, and from
 * then on the store neither reads nor writes.
 */
#include "links/LinkStore.h"

#include "storage/RecordTableError.h"
#include "storage/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <utility>

namespace {

const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS results ("
    " outline TEXT NOT NULL, link TEXT NOT NULL, checked_at TEXT NOT NULL, class TEXT NOT NULL,"
    " status INTEGER NOT NULL, final TEXT NOT NULL, PRIMARY KEY (outline, link))");

QString timeText(const QDateTime &time)
{
    // Whole seconds only: a time read back has lost its milliseconds. An invalid time becomes an
    // empty text, which timeOf() reads as invalid again.
    return time.toUTC().toString(Qt::ISODate);
}

QDateTime timeOf(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    return time.isValid() ? time.toUTC() : QDateTime();
}

void rollback(SqliteDatabase &db)
{
    try {
        db.exec(QStringLiteral("ROLLBACK"));
    } catch (const RecordTableError &) {
        // No transaction was open any more: nothing to give back.
    }
}

} // namespace

QString LinkStore::fileName()
{
    return QStringLiteral(".vantrel-links.sqlite");
}

QString LinkStore::pathIn(const QString &rootFolder)
{
    return QDir(rootFolder).filePath(fileName());
}

LinkStore::LinkStore(const QString &path) : m_path(path) {}

LinkStore::~LinkStore()
{
    flush();
}

SqliteDatabase &LinkStore::database()
{
    // m_db is set before the table exists, so a throw below has to pass through use(), which drops
    // the connection; otherwise the next call would hand it out without a table.
    if (!m_db) {
        m_db = std::make_unique<SqliteDatabase>(m_path, SqliteDatabase::Mode::ReadWriteCreate);
        // Derived data: speed over safety; a file a crash has damaged is made afresh.
        m_db->exec(QStringLiteral("PRAGMA synchronous = OFF"));
        m_db->exec(kCreate);
    }
    return *m_db;
}

void LinkStore::use(const std::function<void(SqliteDatabase &)> &work)
{
    if (!m_problem.isEmpty())
        return;
    try {
        work(database());
        return;
    } catch (const RecordTableError &) {
        // The connection is closed before its file goes. A journal left behind could be taken by
        // SQLite for the new file's own and rolled back into it.
        m_db.reset();
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
    }
    try {
        work(database());
    } catch (const RecordTableError &error) {
        m_db.reset();
        m_problem = error.message();
    }
}

QHash<QString, LinkResult> LinkStore::resultsFor(const QString &outline)
{
    QHash<QString, LinkResult> results;
    use([&](SqliteDatabase &db) {
        // use() may run this twice, so rows read before a failure are dropped first. Results still
        // queued by keep() are not seen here.
        results.clear();
        SqliteStatement select(db, QStringLiteral("SELECT link, checked_at, class, status, final FROM results "
                                                  "WHERE outline = ?1"));
        select.bindText(1, outline);
        while (select.step()) {
            LinkResult result;
            result.checkedAt = timeOf(select.columnText(1));
            result.linkClass = LinkClasses::fromWord(select.columnText(2)).value_or(LinkClass::NotChecked);
            result.status = int(select.columnInt64(3));
            result.finalAddress = select.columnText(4);
            results.insert(select.columnText(0), result);
        }
    });
    return results;
}

void LinkStore::keep(const QString &outline, const QString &link, const LinkResult &result)
{
    if (m_problem.isEmpty())
        m_unwritten.push_back({outline, link, result});
}

void LinkStore::flush(int maxRows)
{
    if (m_unwritten.empty())
        return;
    const size_t count = maxRows < 0 ? m_unwritten.size() : qMin(m_unwritten.size(), size_t(maxRows));
    const auto end = m_unwritten.begin() + qsizetype(count);
    // The rows leave the queue before use() runs and stay const in it, so a second run writes the
    // same ones. With 2500 queued and maxRows 1000, three calls take 1000, 1000 and 500. The queue
    // empties even when m_problem stops the writing.
    const std::vector<Unwritten> rows(std::make_move_iterator(m_unwritten.begin()), std::make_move_iterator(end));
    m_unwritten.erase(m_unwritten.begin(), end);
    use([&](SqliteDatabase &db) {
        db.exec(QStringLiteral("BEGIN"));
        try {
            // The primary key makes this overwrite an older result for the same outline and link;
            // within a batch the later row wins.
            SqliteStatement insert(db, QStringLiteral("INSERT OR REPLACE INTO results "
                                                      "(outline, link, checked_at, class, status, final) "
                                                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
            for (const Unwritten &row : rows) {
                insert.reset();
                insert.bindText(1, row.outline);
                insert.bindText(2, row.link);
                insert.bindText(3, timeText(row.result.checkedAt));
                insert.bindText(4, LinkClasses::word(row.result.linkClass));
                insert.bindInt64(5, row.result.status);
                insert.bindText(6, row.result.finalAddress);
                insert.step();
            }
            db.exec(QStringLiteral("COMMIT"));
        } catch (const RecordTableError &) {
            rollback(db);
            throw;
        }
    });
}

void LinkStore::keepOnly(const QString &outline, const QSet<QString> &links)
{
    use([&](SqliteDatabase &db) {
        // The links to drop are gathered first, so nothing is deleted while the SELECT is still
        // stepping, and no transaction is opened when there are none.
        QStringList gone;
        SqliteStatement select(db, QStringLiteral("SELECT link FROM results WHERE outline = ?1"));
        select.bindText(1, outline);
        while (select.step()) {
            if (QString link = select.columnText(0); !links.contains(link))
                gone.append(link);
        }
        if (gone.isEmpty())
            return;
        db.exec(QStringLiteral("BEGIN"));
        try {
            SqliteStatement remove(db, QStringLiteral("DELETE FROM results WHERE outline = ?1 AND link = ?2"));
            for (const QString &link : gone) {
                remove.reset();
                remove.bindText(1, outline);
                remove.bindText(2, link);
                remove.step();
            }
            db.exec(QStringLiteral("COMMIT"));
        } catch (const RecordTableError &) {
            rollback(db);
            throw;
        }
    });
}
