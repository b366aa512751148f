#pragma once

#include "search/SearchHit.h"

#include <QFuture>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

class IndexMaintainer;
class MemoryOutlines;
class OutlineDocument;
class OutlineItem;
class QThread;
class QueryMatcher;
class SearchIndexWorker;
class SearchQuery;
class SearchableOutline;

// Where a search looks.
enum class SearchScope {
    AllOutlines,      // every outline of the root folder, and the open one
    OpenOutline,      // the open outline, as it is on screen
    SelectedBranch,   // an item of the open outline and its sub-items
};

struct SearchRequest
{
    QString text;                                // as the user typed it
    SearchScope scope = SearchScope::AllOutlines;
    const OutlineItem *branch = nullptr;         // for SelectedBranch: an item of the open outline
    int limit = 200;                             // the hits wanted at once; 0: every hit
};

struct SearchResults
{
    quint64 id = 0;                 // countReady() names the search it counts by this
    std::vector<SearchHit> hits;    // in outline order, outlines by name
    int count = 0;                  // every hit; while countPending, only those found so far
    int outlines = 0;               // the outlines with hits
    bool countPending = false;      // the exact count follows through countReady()
    int outlinesPending = 0;        // outlines not searched: they are being indexed
    QString message;                // why the index is not used, or that it was built again
};

// The search across the outlines of a root folder: the index of the outline files (kept up to date
// on a worker thread, or read into memory when the index cannot be used) and the open outline as
// it is on screen. While the open outline has unsaved changes its items are searched in the
// document, and its rows in the index are left aside.
//
// Made and used on one thread (the window's, or the command line's).
class OutlineSearch : public QObject
{
    Q_OBJECT
public:
    explicit OutlineSearch(const QString &rootFolder, QObject *parent = nullptr);
    ~OutlineSearch() override;

    QString rootFolder() const { return m_root; }

    // The outline on screen (nullptr: none). Its saves bring its rows in the index up to date.
    void setOpenDocument(const OutlineDocument *document);

    // ---- The index ----
    // Brings the index up to date on the worker thread; progress and indexUpdated() follow.
    // Asked while an update runs, another follows it.
    void startIndexUpdate();
    // The same, on this thread, before returning (the command line, tests).
    void updateIndexNow();
    void cancelIndexUpdate();
    bool updatingIndex() const { return m_updating; }
    // After the outline file at path was saved: its rows are brought up to date off this thread.
    void outlineSaved(const QString &path);
    bool usesIndex() const { return m_usesIndex; }
    // Why the outline files are searched instead of the index, or that it was built again.
    QString message() const { return m_message; }

    // ---- Searching ----
    SearchResults search(const SearchRequest &request);

signals:
    void indexProgress(int done, int total, const QString &file);
    // An update of the index ended: a search made while it ran may find more now.
    void indexUpdated();
    void messageChanged(const QString &message);
    // The exact count of the search `id`, when search() could not give it at once.
    void countReady(quint64 id, int count, int outlines);

private:
    struct Candidate;
    struct Found;
    void documentChanged();
    void documentSaved();
    const SearchableOutline &documentOutline();
    QString documentFile() const;
    void searchMemoryOutline(const QString &name, const QString &path, const SearchableOutline &outline,
                             const QList<int> *branch, const QueryMatcher &matcher, int limit, Found &found);
    void searchIndex(const SearchQuery &query, const QueryMatcher &matcher, int limit, bool &documentInMemory,
                     Found &found, SearchResults &results);
    void searchMemoryStore(const QueryMatcher &matcher, int limit, bool &documentInMemory, Found &found,
                           SearchResults &results);
    void countLater(const SearchQuery &query, const std::vector<qint64> &setAside, quint64 id, int extraCount,
                    int extraOutlines);
    void updateFinished(bool cancelled, bool usesIndex, const QString &message);
    void takeOutcome(bool usesIndex, const QString &message);
    void ensureWorker();

    QString m_root;
    QString m_indexPath;
    std::shared_ptr<MemoryOutlines> m_memory;
    std::shared_ptr<IndexMaintainer> m_maintainer;
    QMutex m_updateLock;
    QThread *m_thread = nullptr;
    SearchIndexWorker *m_worker = nullptr;
    bool m_updating = false;
    bool m_updateAgain = false;
    bool m_usesIndex = true;
    QString m_message;

    QPointer<const OutlineDocument> m_document;
    std::unique_ptr<SearchableOutline> m_documentOutline;
    bool m_documentStale = true;

    std::shared_ptr<std::atomic<quint64>> m_latestSearch;
    std::vector<QFuture<void>> m_counts;
};
