/*
 * Turns raw file system notices into signals about the document's own file. A load, save or clear
 * makes follow() take over the document's path; a notice on the file or its folder starts a timer,
 * and its timeout runs check(), which renews the watches, asks the document whether the file
 * differs from what it knows, and emits.
 */
#include "document/OutlineFileWatch.h"

#include "document/OutlineDocument.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kSettleMs = 300;

} // namespace

OutlineFileWatch::OutlineFileWatch(OutlineDocument &document, QObject *parent)
    : QObject(parent), m_document(document)
{
    // Each notice starts the 300 ms anew, so a burst of writes leads to one check after the last
    // of them.
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &OutlineFileWatch::check);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    for (auto signal : {&OutlineDocument::loaded, &OutlineDocument::saved, &OutlineDocument::cleared})
        connect(&document, signal, this, &OutlineFileWatch::follow);
    follow();
}

void OutlineFileWatch::follow()
{
    const QString path = m_document.fingerprintPath();
    // Forgets the last report, so the same state can be reported again after a load or save.
    m_reported = FileFingerprint();
    if (path != m_path) {
        if (!m_watcher.files().isEmpty())
            m_watcher.removePaths(m_watcher.files());
        if (!m_watcher.directories().isEmpty())
            m_watcher.removePaths(m_watcher.directories());
        m_path = path;
    }
    watch();
}

void OutlineFileWatch::watch()
{
    if (m_path.isEmpty())
        return;
    const QFileInfo file(m_path);
    // A missing path cannot be watched; the folder's notice leads back here once the file exists
    // again.
    if (!m_watcher.directories().contains(file.absolutePath()) && file.absoluteDir().exists())
        m_watcher.addPath(file.absolutePath());
    if (!m_watcher.files().contains(m_path) && file.exists())
        m_watcher.addPath(m_path);
}

void OutlineFileWatch::check()
{
    watch();   // a file replaced by a rename is watched again
    if (m_path.isEmpty())
        return;
    const bool gone = m_document.fileGone();
    if (!gone && !m_document.fileChangedElsewhere(m_path, FileFingerprint::Check::Quick))
        return;
    const FileFingerprint now = FileFingerprint::of(m_path);
    if (now == m_reported)
        return;
    m_reported = now;
    if (gone)
        emit removedElsewhere(m_path);
    else
        emit changedElsewhere(m_path);
}
