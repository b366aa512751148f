#pragma once

#include "links/LinkResult.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

// Checks file links on a worker thread (a stalled network folder holds up no window): a file
// or folder that exists is ok, anything else is missing. The answers come back on the calling
// thread a batch at a time.
class FileLinkChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr int AnswersPerTurn = 250;

    explicit FileLinkChecker(QObject *parent = nullptr);
    ~FileLinkChecker() override;

    struct Link
    {
        int id = 0;
        QString path;
    };
    // Checks these paths; one run at a time (a run under way is cancelled first).
    void start(std::vector<Link> links);
    // Stops at once; no answer comes after this.
    void cancel();
    bool running() const { return m_running; }

signals:
    void checked(int id, const LinkResult &result);
    void finished();

private:
    void answerSome();

    std::vector<Link> m_links;
    std::vector<char> m_exists;
    size_t m_answered = 0;
    bool m_running = false;
    std::shared_ptr<std::atomic_bool> m_stop;
    QFutureWatcher<std::vector<char>> m_watcher;
    QTimer m_answerSoon;
};
