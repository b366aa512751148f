/*
 * Keeps a searchable copy of outline files in one SQLite database and answers queries from it.
 * Opening a connection runs check(), which accepts a finished index, creates the tables in an
 * empty database if asked to, or refuses. Each outline owns a slot, and its items take ids from
 * that slot's range, so one shift leads from an item to its outline. The writing methods change
 * the items table, the full-text table and the outline's row inside one transaction, because
 * nothing in the schema keeps them in step. rows() and count() run statements made by IndexSql,
 * and fail() turns errors into SearchIndexError.
 */
#include "search/SearchIndex.h"

#include "search/IndexSql.h"
#include "search/SearchQuery.h"
#include "search/SearchableOutline.h"
#include "storage/RecordTableError.h"
#include "storage/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>

namespace {

constexpr int kApplicationId = 0x56534958;   // "VSIX"
// The layout of the tables and the rules of folding; an index of another version is built again.
constexpr int kVersion = 1;
// How long an Existing connection waits for a lock held by another one before SQLite reports that
// it is busy.
constexpr int kReaderBusyMs = 200;
// replaceOutline() asks whether it was cancelled at items 0, 256, 512 and so on, not at each item.
constexpr int kCancelCheckRows = 256;

// 0 means no limit. openDatabase() reads it, so a change affects only connections opened later,
// and not those opened as Existing.
std::atomic<int> pageLimitForTests{0};

// The words table is an external content table: it keeps the index but not the texts, and there
// are no triggers, so each change to items needs a matching change to words. The trigram tokenizer
// lets a piece of three or more characters be found inside a word. It may compare case exactly
// because the texts it gets are already folded.
const char *const kSchema[] = {
    "CREATE TABLE outlines(slot INTEGER PRIMARY KEY, file TEXT NOT NULL UNIQUE, exists_ INTEGER NOT NULL, "
    "size INTEGER, modified INTEGER, hash BLOB, items INTEGER NOT NULL DEFAULT 0, error TEXT)",
    // The folded texts under the fields' names (what the full-text index reads); the texts as they
    // are shown only where they differ from the folded ones.
    "CREATE TABLE items(id INTEGER PRIMARY KEY, path TEXT NOT NULL, position TEXT NOT NULL, "
    "has_photo INTEGER NOT NULL, name TEXT, description TEXT, comments TEXT, link TEXT, "
    "shown_name TEXT, shown_description TEXT, shown_comments TEXT, shown_link TEXT)",
    "CREATE VIRTUAL TABLE words USING fts5(name, description, comments, link, content='items', "
    "content_rowid='id', tokenize='trigram case_sensitive 1')",
};

// SQLite numbers placeholders from 1, so element 0 of the vector goes to placeholder 1. The order
// of the parameters must therefore be that of the placeholders in the SQL.
void bindParameters(SqliteStatement &statement, const std::vector<IndexSql::Parameter> &parameters)
{
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (const auto *text = std::get_if<QString>(&parameters[i]))
            statement.bindText(int(i) + 1, *text);
        else
            statement.bindInt64(int(i) + 1, std::get<qint64>(parameters[i]));
    }
}

// Text that is not a JSON array gives an empty path instead of an error, and an element that is
// not a string becomes an empty name.
QStringList pathFromJson(QByteArrayView json)
{
    QStringList path;
    for (const QJsonValue &name : QJsonDocument::fromJson(json.toByteArray()).array())
        path << name.toString();
    return path;
}

// JSON keeps the names apart whatever characters they contain, so no separator has to be reserved.
QByteArray pathToJson(const QStringList &path)
{
    return QJsonDocument(QJsonArray::fromStringList(path)).toJson(QJsonDocument::Compact);
}

// Stores NULL when the shown text equals the folded one, which saves a second copy. If "Rose"
// folds to "rose", "Rose" is stored; an item already named "rose" gets NULL. Whoever reads the
// column has to take the folded text in place of NULL.
void bindShown(SqliteStatement &statement, int index, const QString &shown, const QString &folded)
{
    if (shown == folded)
        statement.bindNull(index);
    else
        statement.bindText(index, shown);
}

// Runs a progress handler while it lives: SQLite stops the statement once `stop` says so.
class Interrupter
{
public:
    // An empty function installs no handler, so the statement runs to its end. Otherwise SQLite
    // calls ask() about every 4000 steps of its virtual machine: a smaller number reacts sooner
    // but slows the query.
    Interrupter(sqlite3 *db, const std::function<bool()> &stop) : m_db(db), m_stop(stop)
    {
        if (m_stop)
            sqlite3_progress_handler(m_db, 4000, &Interrupter::ask, this);
    }
    // The handler holds a pointer to this object, so it must be gone before the object is. A
    // connection has only one progress handler, so two Interrupters on the same connection must
    // not overlap.
    ~Interrupter() { sqlite3_progress_handler(m_db, 0, nullptr, nullptr); }
    bool stopped() const { return m_stopped; }

private:
    // A result other than 0 makes the running statement fail as interrupted. The answer is
    // remembered so that count() can tell this failure from a real one.
    static int ask(void *self)
    {
        auto *interrupter = static_cast<Interrupter *>(self);
        interrupter->m_stopped = interrupter->m_stop();
        return interrupter->m_stopped ? 1 : 0;
    }

    sqlite3 *m_db;
    // A reference, not a copy: the function passed in has to outlive the Interrupter.
    const std::function<bool()> &m_stop;
    bool m_stopped = false;
};

} // namespace

QString SearchIndex::fileName()
{
    return QStringLiteral(".vantrel-search.sqlite");
}

QString SearchIndex::pathIn(const QString &rootFolder)
{
    return QDir(rootFolder).filePath(fileName());
}

// The side files go along with the database, since SQLite could apply a leftover log or journal to
// a new database of the same name. Links are tested separately because isFile() is false for a
// link whose target is gone. A plain folder with one of these names is left alone.
void SearchIndex::removeFiles(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                  QStringLiteral("-journal")}) {
        const QFileInfo info(path + suffix);
        if (info.isFile() || info.isSymLink())
            QFile::remove(info.filePath());
    }
}

void SearchIndex::limitPagesForTests(int pages)
{
    pageLimitForTests = pages;
}

// The upper bits of an item's id are its outline's slot, the lower ones its number within the
// outline. With a shift of 4, for example, slot 3 would own the ids 48 to 63, and 50 >> 4 gives 3
// again.
qint64 SearchIndex::slotOf(qint64 id)
{
    return id >> IndexSql::SlotShift;
}

SearchIndex::SearchIndex(const QString &path, Opening opening) : m_path(path)
{
    try {
        // A SearchIndexError passes through unchanged because it already carries its message and
        // damaged flag. Other errors go to fail(), which works out both.
        openDatabase(opening);
    } catch (const SearchIndexError &) {
        throw;
    } catch (const std::exception &error) {
        fail(error);
    }
}

SearchIndex::~SearchIndex() = default;

// Always throws, so callers need no return after it. The low byte of an extended code is the
// primary code: 267 (a corrupt virtual table) & 0xff is 11, SQLITE_CORRUPT. Without a connection,
// as when opening it failed, the error does not count as damage.
void SearchIndex::fail(const std::exception &error) const
{
    const int code = m_db ? sqlite3_extended_errcode(m_db->handle()) & 0xff : SQLITE_ERROR;
    const bool damaged = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    QString message = QString::fromUtf8(error.what());
    if (const auto *tableError = dynamic_cast<const RecordTableError *>(&error))
        message = tableError->message();
    throw SearchIndexError(message, damaged);
}

void SearchIndex::openDatabase(Opening opening)
{
    // The existence is looked up before connecting, because the connection is opened in a mode
    // that creates the file. Otherwise a mere search in a folder without an index would leave an
    // empty database behind.
    const bool exists = QFileInfo::exists(m_path);
    if (opening == Opening::Existing && !exists)
        throw SearchIndexError(QStringLiteral("The search index %1 has not been built yet.")
                                   .arg(QDir::toNativeSeparators(m_path)),
                               false);
    if (exists && !QFileInfo(m_path).isFile())
        throw SearchIndexError(QStringLiteral("Cannot use \"%1\" as the search index: it is not a file.")
                                   .arg(QDir::toNativeSeparators(m_path)),
                               false);
    m_db = std::make_unique<SqliteDatabase>(m_path, SqliteDatabase::Mode::ReadWriteCreate);
    // An Existing connection is set up for short waits and reads through up to 256 MiB of mapped
    // memory. The other kind is set up for writing: a negative cache_size counts in KiB, so it may
    // cache about 32 MB. With the write-ahead log, synchronous = NORMAL can lose the latest
    // commits in a power cut but does not corrupt the database.
    if (opening == Opening::Existing) {
        sqlite3_busy_timeout(m_db->handle(), kReaderBusyMs);
        m_db->exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
    } else {
        m_db->exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        m_db->exec(QStringLiteral("PRAGMA cache_size = -32000"));
        if (pageLimitForTests > 0)
            m_db->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pageLimitForTests.load()));
    }
    check(opening == Opening::CreateIfMissing);
}

// Returns quietly only for a finished index of this version, or after creating one. An empty
// database without an application id counts as not built yet, which is no damage. Anything else,
// such as the right id with another version or a database that holds other tables, is reported
// with the damaged flag set.
void SearchIndex::check(bool creating)
{
    const auto pragma = [this](const char *name) {
        SqliteStatement statement(*m_db, QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
        return statement.step() ? statement.columnInt64(0) : 0;
    };
    const qint64 applicationId = pragma("application_id");
    const qint64 version = pragma("user_version");
    if (applicationId == kApplicationId && version == kVersion)
        return;
    const bool empty = [this] {
        SqliteStatement tables(*m_db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        return tables.step() && tables.columnInt64(0) == 0;
    }();
    if (empty && applicationId == 0 && !creating)   // being made by another connection right now
        throw SearchIndexError(QStringLiteral("The search index %1 has not been built yet.")
                                   .arg(QDir::toNativeSeparators(m_path)),
                               false);
    if (!(creating && empty && applicationId == 0))
        throw SearchIndexError(QStringLiteral("\"%1\" is not a search index of this version of the program.")
                                   .arg(QDir::toNativeSeparators(m_path)),
                               true);
    createSchema();
}

void SearchIndex::createSchema()
{
    // Readers go on reading while the index is written.
    {
        SqliteStatement wal(*m_db, QStringLiteral("PRAGMA journal_mode = WAL"));
        wal.step();
    }
    m_db->exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const char *sql : kSchema)
            m_db->exec(QString::fromLatin1(sql));
        // Both numbers live in the database header and are committed together with the tables.
        // Another connection therefore sees either an empty database with id 0 or the complete
        // index, and check() relies on that.
        m_db->exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        m_db->exec(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
        m_db->exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // Called directly, with its result ignored, so that a failing ROLLBACK cannot replace the
        // error being passed on. SQLite may already have rolled back by itself.
        sqlite3_exec(m_db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<SearchIndex::Outline> SearchIndex::outlines()
{
    std::vector<Outline> result;
    try {
        SqliteStatement statement(*m_db, QStringLiteral("SELECT slot, file, exists_, size, modified, hash, items, "
                                                        "error FROM outlines ORDER BY slot"));
        while (statement.step()) {
            Outline outline;
            outline.slot = statement.columnInt64(0);
            outline.file = statement.columnText(1);
            outline.fingerprint = FileFingerprint::fromValues(statement.columnInt64(2) != 0, statement.columnInt64(3),
                                                              statement.columnInt64(4), statement.columnBlob(5));
            outline.items = int(statement.columnInt64(6));
            outline.error = statement.columnText(7);
            result.push_back(outline);
        }
    } catch (const std::exception &error) {
        fail(error);
    }
    return result;
}

// Gives the file's present slot, or one above the highest in use: with slots 1, 2 and 5 a new file
// gets 6, and in an empty table 1. Nothing is reserved, so the caller must write the outline's row
// in the same transaction. Once the highest slot is dropped its number is given out again, so a
// slot does not identify an outline for good.
qint64 SearchIndex::slotFor(const QString &file)
{
    SqliteStatement existing(*m_db, QStringLiteral("SELECT slot FROM outlines WHERE file = ?"));
    existing.bindText(1, file);
    if (existing.step())
        return existing.columnInt64(0);
    SqliteStatement next(*m_db, QStringLiteral("SELECT coalesce(max(slot), 0) + 1 FROM outlines"));
    next.step();
    return next.columnInt64(0);
}

// Needs a transaction held by the caller, as the two tables disagree between its statements.
// BETWEEN includes both ends, so last is the final id of this slot, one below the first id of the
// next.
void SearchIndex::deleteRows(qint64 slot)
{
    const qint64 first = slot << IndexSql::SlotShift;
    const qint64 last = first + ((qint64(1) << IndexSql::SlotShift) - 1);
    // The full-text index of an external table forgets a row when told its indexed values.
    SqliteStatement forget(*m_db, QStringLiteral("INSERT INTO words(words, rowid, name, description, comments, link) "
                                                 "SELECT 'delete', id, name, description, comments, link FROM items "
                                                 "WHERE id BETWEEN ? AND ?"));
    forget.bindInt64(1, first);
    forget.bindInt64(2, last);
    forget.step();
    // Only now may the rows go: the statement above reads from them the values that the full-text
    // index has to forget.
    SqliteStatement remove(*m_db, QStringLiteral("DELETE FROM items WHERE id BETWEEN ? AND ?"));
    remove.bindInt64(1, first);
    remove.bindInt64(2, last);
    remove.step();
}

// REPLACE makes this serve both a new outline and a known one. An empty error is stored as NULL,
// which marks an outline that could be read.
void SearchIndex::writeOutlineRow(qint64 slot, const QString &file, const FileFingerprint &fingerprint, int items,
                                  const QString &error)
{
    SqliteStatement statement(*m_db, QStringLiteral("INSERT OR REPLACE INTO outlines(slot, file, exists_, size, "
                                                    "modified, hash, items, error) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
    statement.bindInt64(1, slot);
    statement.bindText(2, file);
    statement.bindInt64(3, fingerprint.exists() ? 1 : 0);
    statement.bindInt64(4, fingerprint.size());
    statement.bindInt64(5, fingerprint.modifiedMs());
    statement.bindBlob(6, fingerprint.hash());
    statement.bindInt64(7, items);
    if (error.isEmpty())
        statement.bindNull(8);
    else
        statement.bindText(8, error);
    statement.step();
}

// Swaps all rows of the outline in one transaction, so other connections see the old items until
// the commit and the new ones after it. Returns false when cancelled, with the index as it was
// before. An outline without items still gets its row, with a count of 0.
bool SearchIndex::replaceOutline(const QString &file, const FileFingerprint &fingerprint,
                                 const SearchableOutline &outline, const std::function<bool()> &cancelled)
{
    try {
        m_db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            const qint64 slot = slotFor(file);
            deleteRows(slot);
            SqliteStatement item(*m_db, QStringLiteral("INSERT INTO items(id, path, position, has_photo, name, "
                                                       "description, comments, link, shown_name, shown_description, "
                                                       "shown_comments, shown_link) "
                                                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            SqliteStatement words(*m_db, QStringLiteral("INSERT INTO words(rowid, name, description, comments, link) "
                                                        "VALUES(?, ?, ?, ?, ?)"));
            // Ids rise in the order of the items, so sorting by id gives outline order within a
            // slot, and slot after slot across outlines.
            qint64 id = slot << IndexSql::SlotShift;
            for (size_t i = 0; i < outline.items.size(); ++i, ++id) {
                if (cancelled && i % kCancelCheckRows == 0 && cancelled()) {
                    m_db->exec(QStringLiteral("ROLLBACK"));
                    return false;
                }
                const SearchableItem &searchable = outline.items[i];
                // SQLite refuses new values for a statement that has been stepped until it is
                // reset. A reset keeps the old values, so each round has to bind every placeholder
                // again.
                item.reset();
                item.bindInt64(1, id);
                item.bindUtf8(2, pathToJson(searchable.path));
                item.bindText(3, SearchableOutline::positionText(searchable.position));
                item.bindInt64(4, searchable.texts.hasPhoto ? 1 : 0);
                words.reset();
                words.bindInt64(1, id);
                int column = 0;
                // The order of SearchFields::all must match the order of the columns in both
                // INSERTs. Comments, for example, is column 2: its folded text goes to placeholder
                // 7 of item and 4 of words, its shown text to 11 of item.
                for (SearchField field : SearchFields::all) {
                    const QByteArray folded = searchable.folded.text(field).toUtf8();
                    item.bindUtf8(5 + column, folded);
                    // Must be the very text stored in items, because deleteRows() later hands the
                    // stored text back to remove these entries.
                    words.bindUtf8(2 + column, folded);
                    bindShown(item, 9 + column, searchable.texts.text(field), searchable.folded.text(field));
                    ++column;
                }
                item.step();
                words.step();
            }
            writeOutlineRow(slot, file, fingerprint, int(outline.items.size()), QString());
            m_db->exec(QStringLiteral("COMMIT"));
        } catch (...) {
            sqlite3_exec(m_db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const std::exception &error) {
        fail(error);
    }
    return true;
}

// The outline's old items are removed, so a search no longer finds them, while its row stays with
// the fingerprint and the reason.
void SearchIndex::setUnreadable(const QString &file, const FileFingerprint &fingerprint, const QString &error)
{
    try {
        m_db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            const qint64 slot = slotFor(file);
            deleteRows(slot);
            // An empty reason would be stored as NULL and look like a readable outline without
            // items, so a word takes its place.
            writeOutlineRow(slot, file, fingerprint, 0, error.isEmpty() ? QStringLiteral("unreadable") : error);
            m_db->exec(QStringLiteral("COMMIT"));
        } catch (...) {
            sqlite3_exec(m_db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const std::exception &failure) {
        fail(failure);
    }
}

// For an outline whose items need no rewriting: the rows, item count and error stay as they are. A
// single statement is a transaction of its own, and a file that is not in the index changes
// nothing.
void SearchIndex::setFingerprint(const QString &file, const FileFingerprint &fingerprint)
{
    try {
        SqliteStatement statement(*m_db, QStringLiteral("UPDATE outlines SET exists_ = ?, size = ?, modified = ?, "
                                                        "hash = ? WHERE file = ?"));
        statement.bindInt64(1, fingerprint.exists() ? 1 : 0);
        statement.bindInt64(2, fingerprint.size());
        statement.bindInt64(3, fingerprint.modifiedMs());
        statement.bindBlob(4, fingerprint.hash());
        statement.bindText(5, file);
        statement.step();
    } catch (const std::exception &error) {
        fail(error);
    }
}

// A file that is not in the index is no error; the transaction then commits without a change.
void SearchIndex::dropOutline(const QString &file)
{
    try {
        m_db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            SqliteStatement find(*m_db, QStringLiteral("SELECT slot FROM outlines WHERE file = ?"));
            find.bindText(1, file);
            if (find.step()) {
                const qint64 slot = find.columnInt64(0);
                // Ends the read on outlines before that table is changed. The slot has to be
                // copied out first, as the row is gone after the reset.
                find.reset();
                deleteRows(slot);
                SqliteStatement remove(*m_db, QStringLiteral("DELETE FROM outlines WHERE slot = ?"));
                remove.bindInt64(1, slot);
                remove.step();
            }
            m_db->exec(QStringLiteral("COMMIT"));
        } catch (...) {
            sqlite3_exec(m_db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const std::exception &error) {
        fail(error);
    }
}

// An FTS5 command, written as an insert into the column named after the table. It merges the
// pieces of the full-text index into one, which speeds up lookups without changing what they find,
// but can take long on a large index.
void SearchIndex::optimize()
{
    try {
        m_db->exec(QStringLiteral("INSERT INTO words(words) VALUES('optimize')"));
    } catch (const std::exception &error) {
        fail(error);
    }
}

// The columns are read by number, so their order here must match the SELECT that IndexSql::rows()
// builds. A query that is not searchable gives no rows and does not touch the database.
std::vector<SearchIndex::Row> SearchIndex::rows(const SearchQuery &query, const std::vector<qint64> &setAside,
                                                int limit)
{
    std::vector<Row> result;
    if (!query.isSearchable())
        return result;
    try {
        const IndexSql::Statement sql = IndexSql::rows(query, setAside, limit);
        SqliteStatement statement(*m_db, sql.sql);
        bindParameters(statement, sql.parameters);
        while (statement.step()) {
            Row row;
            row.id = statement.columnInt64(0);
            row.slot = slotOf(row.id);
            row.path = pathFromJson(statement.columnUtf8(1));
            row.position = SearchableOutline::positionFromText(statement.columnText(2));
            row.texts.hasPhoto = statement.columnInt64(3) != 0;
            row.texts.name = statement.columnText(4);
            row.texts.description = statement.columnText(5);
            row.texts.comments = statement.columnText(6);
            row.texts.link = statement.columnText(7);
            result.push_back(std::move(row));
        }
    } catch (const std::exception &error) {
        fail(error);
    }
    return result;
}

// Gives nullopt only when stop ended the count early, so a partial number is never taken for the
// exact one. A query that is not searchable counts as 0 hits.
std::optional<SearchIndex::Count> SearchIndex::count(const SearchQuery &query, const std::vector<qint64> &setAside,
                                                     const std::function<bool()> &stop)
{
    Count count;
    if (!query.isSearchable())
        return count;
    // Stands outside the try block because the handler below has to ask it whether the failure was
    // a requested stop.
    Interrupter interrupter(m_db->handle(), stop);
    try {
        // The index alone decides: each outline's hits are counted inside the index.
        if (const std::optional<IndexSql::Statement> inRange = IndexSql::countInRange(query)) {
            SqliteStatement statement(*m_db, inRange->sql);
            for (const Outline &outline : outlines()) {
                if (std::find(setAside.begin(), setAside.end(), outline.slot) != setAside.end())
                    continue;
                statement.reset();
                bindParameters(statement, inRange->parameters);
                const qint64 first = outline.slot << IndexSql::SlotShift;
                // Placeholders 2 and 3 are the first and last id of this outline's slot. They
                // change from outline to outline, so they are bound after the query's own
                // parameters.
                statement.bindInt64(2, first);
                statement.bindInt64(3, first + ((qint64(1) << IndexSql::SlotShift) - 1));
                const int items = statement.step() ? int(statement.columnInt64(0)) : 0;
                count.items += items;
                if (items > 0)
                    count.outlineSlots.push_back(outline.slot);
            }
            return count;
        }
        const IndexSql::Statement sql = IndexSql::ids(query, setAside);
        SqliteStatement statement(*m_db, sql.sql);
        bindParameters(statement, sql.parameters);
        while (statement.step()) {
            ++count.items;
            const qint64 slot = slotOf(statement.columnInt64(0));
            // Compares with the last slot only, so the ids must arrive grouped by outline: ids
            // from slots 1, 1, 2, 2 give the slots 1 and 2.
            if (count.outlineSlots.empty() || count.outlineSlots.back() != slot)
                count.outlineSlots.push_back(slot);
        }
    } catch (const std::exception &error) {
        if (interrupter.stopped())
            return std::nullopt;
        fail(error);
    }
    return count;
}
