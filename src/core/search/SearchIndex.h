#pragma once

#include "search/ItemTexts.h"
#include "storage/FileFingerprint.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class SearchQuery;
class SearchableOutline;
class SqliteDatabase;

// Why the search index could not be used. A damaged index (not a database, or not one of this
// program's indexes of this version) is worth building again; any other failure (a folder where
// nothing can be written, a full disk) is not.
class SearchIndexError : public std::runtime_error
{
public:
    SearchIndexError(const QString &message, bool damaged)
        : std::runtime_error(message.toStdString()), m_damaged(damaged) {}
    QString message() const { return QString::fromStdString(what()); }
    bool damaged() const { return m_damaged; }

private:
    bool m_damaged;
};

// The search index of a root folder: one SQLite file beside the Files folder that holds, for every
// outline file there, the texts of its items in a full-text index of three-letter pieces (so any
// part of a word is found), folded so that case and accents do not count. It is derived data:
// deleting it loses nothing, and it is built again from the outline files.
//
// Each outline has a slot; its items' ids are the slot shifted left by 32 bits plus the item's
// place in outline order, so ids run in outline order within an outline. The fingerprint of the
// outline file as it was indexed is kept with it.
//
// One object is one connection, for one thread. Errors are SearchIndexError.
class SearchIndex
{
public:
    // ".vantrel-search.sqlite": never taken for an outline, never listed nor backed up as one.
    static QString fileName();
    static QString pathIn(const QString &rootFolder);
    // Removes the index file and SQLite's journal files beside it (regular files only).
    static void removeFiles(const QString &path);

    enum class Opening {
        CreateIfMissing,   // for writing: a missing index is made
        Existing,          // for searching: a missing index is an error
    };
    SearchIndex(const QString &path, Opening opening);
    ~SearchIndex();
    SearchIndex(const SearchIndex &) = delete;
    SearchIndex &operator=(const SearchIndex &) = delete;

    QString path() const { return m_path; }

    // ---- The outlines indexed ----
    struct Outline
    {
        qint64 slot = 0;
        QString file;                 // the name in the Files folder
        FileFingerprint fingerprint;  // the file as it was indexed
        int items = 0;
        QString error;                // why it could not be read, "" when it was
    };
    std::vector<Outline> outlines();

    // Puts the items of an outline file in place of those indexed for it, in one transaction.
    // `cancelled` is asked now and then; when it says so, nothing changes and false is returned.
    bool replaceOutline(const QString &file, const FileFingerprint &fingerprint, const SearchableOutline &outline,
                        const std::function<bool()> &cancelled = {});
    // An outline file that could not be read: no items, and the reason, until it changes.
    void setUnreadable(const QString &file, const FileFingerprint &fingerprint, const QString &error);
    // The file was touched but holds the same bytes.
    void setFingerprint(const QString &file, const FileFingerprint &fingerprint);
    void dropOutline(const QString &file);
    // Merges the full-text index into one piece after a full build: smaller and faster to search.
    void optimize();

    // ---- Searching ----
    struct Row
    {
        qint64 id = 0;
        qint64 slot = 0;
        QStringList path;
        QList<int> position;
        ItemTexts texts;
    };
    // The first `limit` items found (0: all), in slot and outline order, leaving out the outlines
    // set aside by slot.
    std::vector<Row> rows(const SearchQuery &query, const std::vector<qint64> &setAside, int limit);
    struct Count
    {
        int items = 0;
        std::vector<qint64> outlineSlots;   // the outlines with hits, ascending
    };
    // Every item found; nothing when `stop` said to stop before the end.
    std::optional<Count> count(const SearchQuery &query, const std::vector<qint64> &setAside,
                               const std::function<bool()> &stop = {});

    // For tests: every connection that writes may use at most this many pages of the file
    // (0: no limit), so a full disk can be met on purpose.
    static void limitPagesForTests(int pages);

    static qint64 slotOf(qint64 id);

private:
    [[noreturn]] void fail(const std::exception &error) const;
    void openDatabase(Opening opening);
    void createSchema();
    void check(bool creating);
    void deleteRows(qint64 slot);
    qint64 slotFor(const QString &file);
    void writeOutlineRow(qint64 slot, const QString &file, const FileFingerprint &fingerprint, int items,
                         const QString &error);

    QString m_path;
    std::unique_ptr<SqliteDatabase> m_db;
};
