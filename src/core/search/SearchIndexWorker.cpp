#include "search/SearchIndexWorker.h"

#include "search/IndexMaintainer.h"

#include <QMutexLocker>

SearchIndexWorker::SearchIndexWorker(std::shared_ptr<IndexMaintainer> maintainer, QMutex *lock)
    : m_maintainer(std::move(maintainer)), m_lock(lock)
{
}

void SearchIndexWorker::update()
{
    QMutexLocker locker(m_lock);
    m_cancelled = false;
    const IndexMaintainer::Outcome outcome = m_maintainer->update(
        [this](const IndexMaintainer::Progress &step) { emit progress(step.done, step.total, step.file); },
        [this] { return m_cancelled.load(); });
    emit finished(outcome.cancelled, outcome.usesIndex, outcome.message);
}
