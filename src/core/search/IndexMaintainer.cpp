/*
 * Brings what is stored for searching into line with the outline files of a root folder, in the
 * index file or, once that has failed, in memory. Both ways take the same course: list the files,
 * drop what belongs to files that are gone, collect those whose fingerprint no longer fits, then
 * read these one by one. A SearchIndexError moves an update from the index to memory, and
 * m_usesIndex then stays false for the life of the object. The two inner updates return false when
 * cancelled, which update() turns into its outcome.
 */
#include "search/IndexMaintainer.h"

#include "search/MemoryOutlines.h"
#include "search/SearchIndex.h"
#include "search/SearchableOutline.h"
#include "storage/OutlineTitles.h"
#include "storage/RecordFile.h"
#include "storage/RecordTableError.h"

#include <QDir>
#include <QFileInfo>
#include <map>

namespace {

// Whether the file is still as it was indexed, without reading it when its size and time agree.
// A file touched but holding the same bytes is as it was; `now` then gets its new fingerprint.
bool isUnchanged(const FileFingerprint &indexed, const QString &path, FileFingerprint &now)
{
    const QFileInfo info(path);
    if (indexed.exists() && info.size() == indexed.size()
        && info.lastModified().toMSecsSinceEpoch() == indexed.modifiedMs())
        return true;
    now = FileFingerprint::of(path);
    return now.exists() && now.size() == indexed.size() && now.hash() == indexed.hash();
}

} // namespace

IndexMaintainer::IndexMaintainer(const QString &rootFolder, std::shared_ptr<MemoryOutlines> memory)
    : m_root(rootFolder), m_memory(std::move(memory))
{
    // A refusal known from the start skips the index, so the first update already goes to memory.
    const QString refused = RecordFile::writesRefused();
    if (!refused.isEmpty())
        fallBack(refused);
}

QString IndexMaintainer::filesFolder(const QString &rootFolder)
{
    return QDir(rootFolder).filePath(QStringLiteral("Files"));
}

QStringList IndexMaintainer::outlineFiles(const QString &rootFolder)
{
    const QStringList names =
        QDir(filesFolder(rootFolder)).entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    return OutlineTitles::titles(names);
}

void IndexMaintainer::fallBack(const QString &reason)
{
    m_usesIndex = false;
    QString why = reason.trimmed();
    // The reason lands inside brackets in the middle of a sentence, so "Disk full." becomes "(Disk
    // full)".
    if (why.endsWith(QLatin1Char('.')))
        why.chop(1);
    m_message = QStringLiteral("The search index cannot be used (%1): the outline files are searched instead.")
                    .arg(why);
}

IndexMaintainer::Outcome IndexMaintainer::update(const ProgressReport &progress, const Cancelled &cancelled)
{
    Outcome outcome;
    if (m_usesIndex) {
        try {
            outcome.cancelled = !updateIndex(progress, cancelled);
            return outcome;
        } catch (const SearchIndexError &error) {
            // Without damage a new build would not help; control leaves the handler and goes on to
            // the memory update below.
            if (!error.damaged()) {
                fallBack(error.message());
            } else {
                // The SearchIndex of the failed attempt is already destroyed when the handler
                // runs. The files must go before the second attempt, which would otherwise open
                // the same damaged index.
                SearchIndex::removeFiles(SearchIndex::pathIn(m_root));
                try {
                    outcome.cancelled = !updateIndex(progress, cancelled);
                    m_message = QStringLiteral("The search index was damaged; it has been built again.");
                    outcome.message = m_message;
                    return outcome;
                } catch (const SearchIndexError &again) {
                    // A second failure of either kind ends the attempts, so a rebuild cannot loop.
                    fallBack(again.message());
                }
            }
        }
    }
    outcome.usesIndex = false;
    outcome.message = m_message;
    outcome.cancelled = !updateMemory(progress, cancelled);
    return outcome;
}

bool IndexMaintainer::updateIndex(const ProgressReport &progress, const Cancelled &cancelled)
{
    SearchIndex index(SearchIndex::pathIn(m_root), SearchIndex::Opening::CreateIfMissing);
    const QStringList files = outlineFiles(m_root);
    // A snapshot taken before changes: it also tells at the end whether the index was empty when
    // the update began.
    std::map<QString, SearchIndex::Outline> known;
    for (const SearchIndex::Outline &outline : index.outlines())
        known[outline.file] = outline;
    for (const auto &[file, outline] : known) {
        if (!files.contains(file))
            index.dropOutline(file);
    }
    const QDir folder(filesFolder(m_root));
    QStringList stale;
    for (const QString &file : files) {
        const auto found = known.find(file);
        FileFingerprint now;
        // `now` is filled only when the contents had to be compared. A file that was merely
        // touched therefore gets its new fingerprint stored, and the next update can pass it on
        // size and time alone.
        if (found == known.end() || !isUnchanged(found->second.fingerprint, folder.filePath(file), now))
            stale << file;
        else if (!now.isNull())
            index.setFingerprint(file, now);
    }
    Progress step{0, int(stale.size()), QString()};
    for (const QString &file : stale) {
        // Files not reached keep their old fingerprint or none, so the next update finds them
        // stale again.
        if (cancelled && cancelled())
            return false;
        step.file = file;
        // Reported before the file is read: three stale files give 0, 1 and 2 of 3 with a name,
        // then 3 of 3 with an empty one.
        if (progress)
            progress(step);
        const QString path = folder.filePath(file);
        // Taken before the contents are read. If the file changes in between, the older
        // fingerprint is stored and the next update notices the difference; the other order could
        // hide the change.
        const FileFingerprint fingerprint = FileFingerprint::of(path);
        try {
            const SearchableOutline outline = SearchableOutline::fromFile(path);
            if (!index.replaceOutline(file, fingerprint, outline, cancelled))
                return false;
        } catch (const RecordTableError &error) {
            // One unreadable file does not end the update; its error is recorded and the loop goes
            // on.
            index.setUnreadable(file, fingerprint, error.message());
        }
        ++step.done;
    }
    // A first build leaves the full-text index in many pieces; one piece is smaller and faster.
    if (known.empty() && !stale.isEmpty())
        index.optimize();
    if (progress && !stale.isEmpty()) {
        step.file.clear();
        progress(step);
    }
    return true;
}

bool IndexMaintainer::updateMemory(const ProgressReport &progress, const Cancelled &cancelled)
{
    const QStringList files = outlineFiles(m_root);
    // A copy, so dropping entries inside the loop does not disturb the iteration.
    const auto known = m_memory->entries();
    for (const auto &[file, entry] : known) {
        if (!files.contains(file))
            m_memory->drop(file);
    }
    const QDir folder(filesFolder(m_root));
    QStringList stale;
    for (const QString &file : files) {
        const auto found = known.find(file);
        if (found == known.end() || !found->second.fingerprint.matches(folder.filePath(file),
                                                                       FileFingerprint::Check::Quick))
            stale << file;
    }
    Progress step{0, int(stale.size()), QString()};
    for (const QString &file : stale) {
        if (cancelled && cancelled())
            return false;
        step.file = file;
        if (progress)
            progress(step);
        const QString path = folder.filePath(file);
        MemoryOutlines::Entry entry;
        entry.fingerprint = FileFingerprint::of(path);
        try {
            entry.outline = std::make_shared<const SearchableOutline>(SearchableOutline::fromFile(path));
        } catch (const RecordTableError &error) {
            // The entry keeps a null outline beside its fingerprint, so the file is not read again
            // until it changes.
            entry.error = error.message();
        }
        // Stored file by file: a search running meanwhile already sees the outlines read so far.
        m_memory->put(file, entry);
        ++step.done;
    }
    if (progress && !stale.isEmpty()) {
        step.file.clear();
        progress(step);
    }
    return true;
}
