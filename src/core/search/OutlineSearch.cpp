/*
 * Answers searches over the open document, the index and the outlines held in memory, and starts
 * the updates that keep the last two current. A search gathers candidates from its sources into
 * one Found, sorts them by outline and place, and cuts them to the limit. An outline that is out
 * of date is left out and reported as pending, while an update is queued on the worker thread; if
 * the index has more hits than asked for, a pool thread counts them and countReady follows. The
 * number in m_latestSearch ties these together: each search raises it, which stops the counts of
 * earlier ones.
 */
#include "search/OutlineSearch.h"

#include "document/OutlineDocument.h"
#include "document/OutlineModel.h"
#include "search/IndexMaintainer.h"
#include "search/IndexSql.h"
#include "search/MemoryOutlines.h"
#include "search/QueryMatcher.h"
#include "search/SearchIndex.h"
#include "search/SearchIndexWorker.h"
#include "search/SearchQuery.h"
#include "search/SearchableOutline.h"
#include "storage/OutlineFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <map>
#include <set>

// A hit before the hits are put in order: outlines by name, items in outline order.
struct OutlineSearch::Candidate
{
    QString outlineKey;
    // The place in the item list for an outline in memory, the row id for a hit of the index. It
    // is compared only between candidates whose outline names are equal.
    qint64 order = 0;
    SearchHit hit;
};

struct OutlineSearch::Found
{
    std::vector<Candidate> candidates;
    // Counts every match, also those beyond the limit that have no candidate.
    int count = 0;
    int outlines = 0;
    // The index's part of the count is left to a worker, with these outlines set aside.
    bool countIndexLater = false;
    std::vector<qint64> setAside;
};

OutlineSearch::OutlineSearch(const QString &rootFolder, QObject *parent)
    : QObject(parent),
      m_root(rootFolder),
      m_indexPath(SearchIndex::pathIn(rootFolder)),
      m_memory(std::make_shared<MemoryOutlines>()),
      m_maintainer(std::make_shared<IndexMaintainer>(rootFolder, m_memory)),
      m_latestSearch(std::make_shared<std::atomic<quint64>>(0))
{
    // The maintainer may have given up the index in its own constructor. From here on these copies
    // are refreshed through takeOutcome(), so a search does not ask the maintainer while the
    // worker is using it.
    m_usesIndex = m_maintainer->usesIndex();
    m_message = m_maintainer->message();
}

OutlineSearch::~OutlineSearch()
{
    ++*m_latestSearch;   // counts under way stop at their next look
    // The counts use `this` to post their result, so none may still run when the object goes.
    for (QFuture<void> &count : m_counts)
        count.waitForFinished();
    if (m_thread) {
        // Cancelling lets a running update end early, so that the thread gets back to its event
        // loop and sees quit(). The worker is deleted only after wait(), when nothing can run in
        // it any more.
        m_worker->cancel();
        m_thread->quit();
        m_thread->wait();
        delete m_worker;
    }
}

void OutlineSearch::setOpenDocument(const OutlineDocument *document)
{
    // Without this the former document would go on marking the new one's outline as stale and
    // starting updates.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    m_documentStale = true;
    m_documentOutline.reset();
    if (!document)
        return;
    for (auto signal : {&OutlineDocument::loaded, &OutlineDocument::cleared, &OutlineDocument::saved})
        connect(document, signal, this, &OutlineSearch::documentChanged);
    connect(document, &OutlineDocument::saved, this, &OutlineSearch::documentSaved);
    // A save that ended with an error starts no update.
    connect(document, &OutlineDocument::saveFinished, this, [this](const QString &, const QString &error) {
        if (error.isEmpty())
            documentSaved();
    });
    for (auto signal : {&OutlineDocument::itemAdded, &OutlineDocument::aboutToRemoveItem,
                        &OutlineDocument::itemChanged, &OutlineDocument::itemMoved})
        connect(document, signal, this, &OutlineSearch::documentChanged);
    connect(document, &OutlineDocument::fileNameChanged, this, &OutlineSearch::documentChanged);
    // Undo and redo change the tree through the model as well.
    const OutlineModel *model = document->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &OutlineSearch::documentChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &OutlineSearch::documentChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, &OutlineSearch::documentChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &OutlineSearch::documentChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &OutlineSearch::documentChanged);
}

void OutlineSearch::documentChanged()
{
    m_documentStale = true;
}

void OutlineSearch::documentSaved()
{
    outlineSaved(m_document ? m_document->fileName() : QString());
}

const SearchableOutline &OutlineSearch::documentOutline()
{
    // Built on demand: any number of edits between two searches costs one rebuild. m_document must
    // not be null here, and the returned reference lasts only until the next rebuild or change of
    // document.
    if (m_documentStale || !m_documentOutline) {
        m_documentOutline = std::make_unique<SearchableOutline>(SearchableOutline::fromTree(*m_document->model()->root()));
        m_documentStale = false;
    }
    return *m_documentOutline;
}

// The open outline's file name when it is an outline of the Files folder, "" otherwise.
QString OutlineSearch::documentFile() const
{
    if (!m_document || m_document->fileName().isEmpty())
        return {};
    const QFileInfo file(m_document->fileName());
    // An outline of the same name in another folder must not be taken for the one in the index.
    if (!OutlineFiles::samePath(file.absolutePath(), IndexMaintainer::filesFolder(m_root)))
        return {};
    return file.fileName();
}

// ---- The index ----

void OutlineSearch::ensureWorker()
{
    if (m_thread)
        return;
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("search index"));
    // Created without a parent, because Qt does not move an object that has one to another thread.
    // The destructor therefore has to delete it.
    m_worker = new SearchIndexWorker(m_maintainer, &m_updateLock);
    m_worker->moveToThread(m_thread);
    // The worker lives in another thread, so these signals arrive queued and the slots run in the
    // thread of this object.
    connect(m_worker, &SearchIndexWorker::progress, this, &OutlineSearch::indexProgress);
    connect(m_worker, &SearchIndexWorker::finished, this, &OutlineSearch::updateFinished);
    m_thread->start(QThread::LowPriority);
}

void OutlineSearch::startIndexUpdate()
{
    // The running update may already have passed a file that changed since, so one more is noted.
    // Five requests during one update still lead to a single repeat.
    if (m_updating) {
        m_updateAgain = true;
        return;
    }
    ensureWorker();
    // Set before the call is queued, so that a second request cannot queue another;
    // updateFinished() clears it.
    m_updating = true;
    QMetaObject::invokeMethod(m_worker, &SearchIndexWorker::update, Qt::QueuedConnection);
}

void OutlineSearch::cancelIndexUpdate()
{
    // Otherwise the repeat asked for earlier would remain noted after the cancel.
    m_updateAgain = false;
    if (m_worker)
        m_worker->cancel();
}

void OutlineSearch::outlineSaved(const QString &path)
{
    Q_UNUSED(path);
    // Every outline changed since it was indexed is indexed again; the one saved is among them.
    startIndexUpdate();
}

void OutlineSearch::updateIndexNow()
{
    // This runs the maintainer on the calling thread and returns when the update is done. The
    // worker is given the same lock.
    QMutexLocker locker(&m_updateLock);
    const IndexMaintainer::Outcome outcome = m_maintainer->update();
    takeOutcome(outcome.usesIndex, outcome.message);
}

void OutlineSearch::updateFinished(bool cancelled, bool usesIndex, const QString &message)
{
    // Cleared before the repeat below, since startIndexUpdate() would otherwise only note the wish
    // again.
    m_updating = false;
    takeOutcome(usesIndex, message);
    if (m_updateAgain && !cancelled) {
        m_updateAgain = false;
        startIndexUpdate();
    }
    // Sent after a cancelled update too, and even when a repeat has just been queued.
    emit indexUpdated();
}

void OutlineSearch::takeOutcome(bool usesIndex, const QString &message)
{
    m_usesIndex = usesIndex;
    // Updates that end with the same message as before stay silent.
    if (message != m_message) {
        m_message = message;
        emit messageChanged(message);
    }
}

// ---- Searching ----

SearchResults OutlineSearch::search(const SearchRequest &request)
{
    SearchResults results;
    // Raised before the query is looked at, so that even an empty or unsearchable text stops the
    // counts of the search before it.
    results.id = ++*m_latestSearch;
    results.message = m_message;
    const SearchQuery query = SearchQuery::parse(request.text);
    if (!query.isSearchable())
        return results;
    const QueryMatcher matcher(query);
    Found found;
    const QString documentName = m_document ? QFileInfo(m_document->fileName()).fileName() : QString();
    const QString documentPath = m_document ? m_document->fileName() : QString();
    if (request.scope != SearchScope::AllOutlines) {
        // With a branch given, the document is searched whatever the narrower scope is. Without a
        // document, or with neither condition met, the results stay empty.
        if (m_document && (request.scope == SearchScope::OpenOutline || request.branch)) {
            const QList<int> branch =
                request.branch ? SearchableOutline::positionOf(*request.branch) : QList<int>();
            searchMemoryOutline(documentName, documentPath, documentOutline(),
                                request.branch ? &branch : nullptr, matcher, request.limit, found);
        }
    } else {
        // The open outline is searched in the document while it has unsaved changes, and while it
        // is not an outline of the Files folder or its file is not indexed as it is.
        bool documentInMemory = m_document && (m_document->needsSave() || documentFile().isEmpty());
        // Both calls take documentInMemory by reference and may set it to true, so it must be
        // tested only after them.
        if (m_usesIndex)
            searchIndex(query, matcher, request.limit, documentInMemory, found, results);
        else
            searchMemoryStore(matcher, request.limit, documentInMemory, found, results);
        // A new document without a file name and without items adds nothing to the search.
        const bool documentShown = m_document && (!documentPath.isEmpty() || m_document->model()->Count() > 0);
        if (documentInMemory && documentShown)
            searchMemoryOutline(documentName, documentPath, documentOutline(), nullptr, matcher, request.limit,
                                found);
    }
    // Needed because the sources come one after another: index rows in slot order, and the open
    // document last, wherever its name belongs.
    std::stable_sort(found.candidates.begin(), found.candidates.end(), [](const Candidate &a, const Candidate &b) {
        const int byName = a.outlineKey.compare(b.outlineKey, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.order < b.order;
    });
    // The cut comes after sorting, so hits of the open document compete with the others for the
    // places. A limit of 0 keeps them all.
    const size_t kept = request.limit > 0 ? std::min(found.candidates.size(), size_t(request.limit))
                                          : found.candidates.size();
    for (size_t i = 0; i < kept; ++i)
        results.hits.push_back(std::move(found.candidates[i].hit));
    results.count = found.count;
    results.outlines = found.outlines;
    if (found.countIndexLater) {
        results.countPending = true;
        // A provisional number until countReady. With a limit of 100, 100 rows from the index and
        // 3 hits in the document, found.count is 3, so 100 is shown; the final count is the
        // index's number plus 3.
        results.count = std::max(found.count, int(results.hits.size()));
        countLater(query, found.setAside, results.id, found.count, found.outlines);
    }
    return results;
}

void OutlineSearch::searchMemoryOutline(const QString &name, const QString &path, const SearchableOutline &outline,
                                        const QList<int> *branch, const QueryMatcher &matcher, int limit,
                                        Found &found)
{
    int count = 0;
    for (size_t i = 0; i < outline.items.size(); ++i) {
        const SearchableItem &item = outline.items[i];
        if (branch && !SearchableOutline::isWithin(item.position, *branch))
            continue;
        if (!matcher.matches(item))
            continue;
        ++count;
        // Matches past the limit are counted but not described. With a limit of 50 and 80 matches,
        // 50 candidates are made and the count is 80.
        if (limit > 0 && count > limit)
            continue;
        Candidate candidate{name, qint64(i), SearchHit()};
        candidate.hit.outline = name;
        candidate.hit.outlinePath = path;
        candidate.hit.path = item.path;
        candidate.hit.position = item.position;
        matcher.describe(item.texts, candidate.hit);
        found.candidates.push_back(std::move(candidate));
    }
    found.count += count;
    found.outlines += count > 0 ? 1 : 0;
}

void OutlineSearch::searchIndex(const SearchQuery &query, const QueryMatcher &matcher, int limit,
                                bool &documentInMemory, Found &found, SearchResults &results)
{
    const QStringList files = IndexMaintainer::outlineFiles(m_root);
    const QString documentFileName = documentFile();
    const QDir folder(IndexMaintainer::filesFolder(m_root));
    bool needsUpdate = false;
    try {
        // Opened for this search alone and closed at the end of the try block, also when an error
        // is thrown.
        SearchIndex index(m_indexPath, SearchIndex::Opening::Existing);
        std::vector<qint64> setAside;
        std::map<qint64, QString> searched;
        std::set<QString> indexed;
        for (const SearchIndex::Outline &outline : index.outlines()) {
            indexed.insert(outline.file);
            const bool listed = files.contains(outline.file);
            // `listed` is tested first, so the fingerprint is compared only for a file that is in
            // the folder.
            const bool current = listed && outline.fingerprint.matches(folder.filePath(outline.file),
                                                                       FileFingerprint::Check::Quick);
            if (outline.file == documentFileName && (documentInMemory || !current)) {
                documentInMemory = true;   // the document shows what the file holds, or more
                // The slot is set aside because the document will be searched itself; otherwise
                // its hits would appear twice. It is not counted as pending, as the document
                // supplies them.
                setAside.push_back(outline.slot);
                needsUpdate = needsUpdate || !current;
                continue;
            }
            if (!current) {
                setAside.push_back(outline.slot);
                needsUpdate = true;
                // A file that has gone is left out as well, but nothing is pending for it: the
                // update will only drop it.
                results.outlinesPending += listed ? 1 : 0;
                continue;
            }
            searched[outline.slot] = outline.file;
        }
        for (const QString &file : files) {
            // What remains is new to the index, and no slot needs setting aside for it.
            if (indexed.count(file))
                continue;
            needsUpdate = true;
            if (file == documentFileName)
                documentInMemory = true;
            else
                ++results.outlinesPending;
        }
        const std::vector<SearchIndex::Row> rows = index.rows(query, setAside, limit);
        for (const SearchIndex::Row &row : rows) {
            const QString &file = searched[row.slot];
            // Row ids rise with the place in the outline, so they serve as the order within it.
            Candidate candidate{file, row.id, SearchHit()};
            candidate.hit.outline = file;
            candidate.hit.outlinePath = folder.filePath(file);
            candidate.hit.path = row.path;
            candidate.hit.position = row.position;
            matcher.describe(row.texts, candidate.hit);
            found.candidates.push_back(std::move(candidate));
        }
        // Exactly `limit` rows may mean that more were cut off. With a limit of 100, 99 rows are
        // the whole answer, while 100 lead to a count.
        const bool allRows = limit <= 0 || int(rows.size()) < limit;
        if (allRows) {
            found.count += int(rows.size());
            // The rows hold one entry per hit, so the distinct slots give the number of outlines.
            std::set<qint64> outlineSlots;
            for (const SearchIndex::Row &row : rows)
                outlineSlots.insert(row.slot);
            found.outlines += int(outlineSlots.size());
        } else {
            // More hits than shown: they are counted off this thread, so a keystroke never waits
            // for the count (which reads every row when there are not three letters to look up).
            found.countIndexLater = true;
            // found.count is left alone here, so that the total passed on as an extra holds only
            // hits from outside the index.
            found.setAside = setAside;
        }
    } catch (const SearchIndexError &error) {
        needsUpdate = true;
        // Assigned, not added: the loops above may have counted some files before the error came,
        // and now none of them can be answered from the index.
        results.outlinesPending = int(files.size());
        if (error.damaged())
            results.message = QStringLiteral("The search index is damaged; it is being built again.");
        // The open outline can still be searched without the index.
        if (!documentFileName.isEmpty())
            documentInMemory = true;
    }
    // Started only after the try block, when this search has closed its own index.
    if (needsUpdate)
        startIndexUpdate();
}

void OutlineSearch::searchMemoryStore(const QueryMatcher &matcher, int limit, bool &documentInMemory, Found &found,
                                      SearchResults &results)
{
    const QString documentFileName = documentFile();
    const QDir folder(IndexMaintainer::filesFolder(m_root));
    // A snapshot: the worker may put and drop entries during the search, and the outlines found
    // here stay alive through their shared pointers.
    const auto entries = m_memory->entries();
    bool needsUpdate = false;
    for (const QString &file : IndexMaintainer::outlineFiles(m_root)) {
        const auto entry = entries.find(file);
        const bool current = entry != entries.end()
                             && entry->second.fingerprint.matches(folder.filePath(file), FileFingerprint::Check::Quick);
        needsUpdate = needsUpdate || !current;
        // The document is already in memory, so it is searched in place of its stored copy even
        // without unsaved changes. The test follows needsUpdate, so an outdated copy still leads
        // to an update.
        if (file == documentFileName) {
            documentInMemory = true;
            continue;
        }
        // A current entry without an outline could not be read. It is neither searched nor
        // pending, since another update would leave it as it is until the file changes.
        if (!current)
            ++results.outlinesPending;
        else if (entry->second.outline)
            searchMemoryOutline(file, folder.filePath(file), *entry->second.outline, nullptr, matcher, limit, found);
    }
    if (needsUpdate)
        startIndexUpdate();
}

void OutlineSearch::countLater(const SearchQuery &query, const std::vector<qint64> &setAside, quint64 id,
                               int extraCount, int extraOutlines)
{
    // Counts of searches no longer wanted are dropped as they finish.
    m_counts.erase(std::remove_if(m_counts.begin(), m_counts.end(), [](const QFuture<void> &f) { return f.isFinished(); }),
                   m_counts.end());
    // Copied into locals so that the lambda holds its own share of the counter and does not read
    // members from the pool thread.
    const std::shared_ptr<std::atomic<quint64>> latest = m_latestSearch;
    const QString path = m_indexPath;
    // The destructor waits for the counts, so `this` outlives them; a call posted to it after it
    // is gone is dropped.
    m_counts.push_back(QtConcurrent::run([=, this] {
        // A count started by search 7 stops once the counter shows 8, and also when the destructor
        // raises it.
        const auto stop = [latest, id] { return latest->load() != id; };
        std::optional<SearchIndex::Count> count;
        try {
            // The pool thread opens an index of its own; the one used by the search is not shared
            // with it.
            SearchIndex index(path, SearchIndex::Opening::Existing);
            count = index.count(query, setAside, stop);
        } catch (const SearchIndexError &) {
            return;
        }
        // Looked at once more, as a newer search may have begun after the count's last look.
        if (!count || stop())
            return;
        // Adds what the search itself found in memory, which the index was told to leave out.
        const int items = count->items + extraCount;
        const int outlines = int(count->outlineSlots.size()) + extraOutlines;
        // Queued, so countReady is emitted in this object's thread. The id goes with it because
        // another search may begin before the call is delivered.
        QMetaObject::invokeMethod(
            this, [this, id, items, outlines] { emit countReady(id, items, outlines); }, Qt::QueuedConnection);
    }));
}
