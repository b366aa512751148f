/*
 * Runs one index update at a time under a shared lock, passes each progress step on as a signal,
 * and ends with one finished signal whether the update completed, was cancelled or threw.
 */
#include "search/SearchIndexWorker.h"

#include "search/IndexMaintainer.h"

#include <QMutexLocker>
#include <exception>

SearchIndexWorker::SearchIndexWorker(std::shared_ptr<IndexMaintainer> maintainer, QMutex *lock)
    : m_maintainer(std::move(maintainer)), m_lock(lock)
{
}

void SearchIndexWorker::update()
{
    QMutexLocker locker(m_lock);
    m_cancelled = false;
    IndexMaintainer::Outcome outcome;
    try {
        outcome = m_maintainer->update(
            [this](const IndexMaintainer::Progress &step) { emit progress(step.done, step.total, step.file); },
            [this] { return m_cancelled.load(); });
    } catch (const std::exception &error) {
        // Nothing may leave the thread; the next update tries again.
        outcome.usesIndex = m_maintainer->usesIndex();
        outcome.message = QStringLiteral("The search index could not be brought up to date: %1")
                              .arg(QString::fromLocal8Bit(error.what()));
    }
    // The lock is still held here, so a directly connected slot must not take it again.
    emit finished(outcome.cancelled, outcome.usesIndex, outcome.message);
}
