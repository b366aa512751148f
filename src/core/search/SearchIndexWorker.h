#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class IndexMaintainer;
class QMutex;

// Brings the search index up to date on a thread of its own, so the window that asked for it is
// never held: it reports its progress as it goes and stops early when cancelled.
class SearchIndexWorker : public QObject
{
    Q_OBJECT
public:
    // `lock` is held while an update runs, so an update asked for on another thread waits for it.
    SearchIndexWorker(std::shared_ptr<IndexMaintainer> maintainer, QMutex *lock);

    // Asks the update under way to stop; safe from any thread.
    void cancel() { m_cancelled = true; }

    // Runs one update on the worker's thread (queued to it).
    void update();

signals:
    void progress(int done, int total, const QString &file);
    void finished(bool cancelled, bool usesIndex, const QString &message);

private:
    std::shared_ptr<IndexMaintainer> m_maintainer;
    QMutex *m_lock;
    std::atomic<bool> m_cancelled{false};
};
