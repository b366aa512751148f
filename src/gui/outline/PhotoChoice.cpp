/*
 * Runs PhotoFile::prepare on a pool thread and passes its result to the receiver on the thread
 * that owns the PhotoChoice. start() turns on the busy cursor and the event filter together and
 * deliver() undoes both; m_pending marks the span between them. The result is handed over by the
 * watcher's finished signal or by finish(), whichever comes first, and m_pending makes the other
 * do nothing.
 */
#include "outline/PhotoChoice.h"

#include <QApplication>
#include <QEvent>
#include <QtConcurrent/QtConcurrentRun>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

PhotoChoice::PhotoChoice(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &PhotoChoice::deliver);
}

PhotoChoice::~PhotoChoice()
{
    // The job holds only its own copies, but it must not outlive what it reports to.
    m_watcher.waitForFinished();
    // A photo still pending here is dropped: its receiver is not called.
    if (m_pending) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

void PhotoChoice::start(const QString &path, Receiver receiver)
{
    // The members hold one request, so an earlier photo is handed over first, its receiver running
    // inside this call.
    finish();
    m_path = path;
    m_receiver = std::move(receiver);
    m_pending = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    qApp->installEventFilter(this);
    m_watcher.setFuture(QtConcurrent::run(&PhotoFile::prepare, path));
}

void PhotoChoice::finish()
{
    if (!m_pending)
        return;
    m_watcher.waitForFinished();
    deliver();
}

void PhotoChoice::deliver()
{
    if (!m_pending)
        return;   // already handed over by finish()
    // The filter and the cursor are undone before the receiver runs, so a dialog it opens gets
    // input.
    m_pending = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    const Receiver receiver = std::move(m_receiver);
    m_receiver = nullptr;
    receiver(m_path, m_watcher.result());
}

bool PhotoChoice::eventFilter(QObject *watched, QEvent *event)
{
    // Events for objects that are not widgets, and types such as Paint or Resize, pass on.
    if (m_pending && watched->isWidgetType() && isUserInput(event->type())) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
