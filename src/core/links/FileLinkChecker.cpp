/*
 * Tests paths on a pool thread and gives the results out through the event loop in batches.
 * start() hands the worker a copy of the links and a stop flag; once the future finishes,
 * answerSome() emits up to AnswersPerTurn results and rearms a zero timer until none are left.
 */
#include "links/FileLinkChecker.h"

#include <QFileInfo>
#include <QtConcurrent>

namespace {

std::vector<char> existing(const std::vector<FileLinkChecker::Link> &links, const std::atomic_bool &stop)
{
    std::vector<char> exists(links.size(), 0);
    for (size_t i = 0; i < links.size() && !stop.load(std::memory_order_relaxed); ++i)
        exists[i] = QFileInfo::exists(links[i].path) ? 1 : 0;
    return exists;
}

} // namespace

FileLinkChecker::FileLinkChecker(QObject *parent) : QObject(parent)
{
    m_answerSoon.setSingleShot(true);
    m_answerSoon.setInterval(0);
    connect(&m_answerSoon, &QTimer::timeout, this, &FileLinkChecker::answerSome);
    connect(&m_watcher, &QFutureWatcher<std::vector<char>>::finished, this, [this] {
        // A cancelled worker still finishes, but its links are already cleared.
        if (!m_running)
            return;
        m_exists = m_watcher.result();
        answerSome();
    });
}

FileLinkChecker::~FileLinkChecker()
{
    // Not waited for: the worker has its own copy of the paths and stops at the next one.
    cancel();
}

void FileLinkChecker::start(std::vector<Link> links)
{
    cancel();
    m_links = std::move(links);
    m_answered = 0;
    m_running = true;
    // A new flag for each run: resetting the old one would let a cancelled worker carry on.
    m_stop = std::make_shared<std::atomic_bool>(false);
    m_watcher.setFuture(QtConcurrent::run([links = m_links, stop = m_stop] { return existing(links, *stop); }));
}

void FileLinkChecker::cancel()
{
    if (m_stop)
        m_stop->store(true);
    m_running = false;
    m_answerSoon.stop();
    m_links.clear();
    m_exists.clear();
}

void FileLinkChecker::answerSome()
{
    const size_t end = qMin(m_links.size(), m_answered + AnswersPerTurn);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The flag is tested again after each signal, because a slot may cancel, which empties both
    // vectors.
    for (; m_answered < end && m_running; ++m_answered) {
        LinkResult result;
        result.linkClass = m_exists[m_answered] ? LinkClass::Ok : LinkClass::Missing;
        result.checkedAt = now;
        emit checked(m_links[m_answered].id, result);
    }
    if (!m_running)
        return;
    if (m_answered < m_links.size()) {
        m_answerSoon.start();
        return;
    }
    // Cleared first, so that running() is already false in the slots of finished().
    m_running = false;
    emit finished();
}
