#include "app/QuitWhenIdle.h"

#include "app/TOutline1.h"
#include "outline/OutlineTreeView.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <cstdio>

QuitWhenIdle::QuitWhenIdle(TOutline1 &window) : QObject(&window), m_window(window)
{
    window.TreeView1->viewport()->installEventFilter(this);
    // aboutToBlock: the event loop has handled every pending event and is about to wait for more.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &QuitWhenIdle::quitIfIdle);
}

bool QuitWhenIdle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        m_painted = true;
    return QObject::eventFilter(watched, event);
}

void QuitWhenIdle::quitIfIdle()
{
    if (!m_painted || m_done || !m_window.isVisible())
        return;
    m_done = true;
    std::fputs("idle\n", stdout);
    std::fflush(stdout);
    m_window.TQuitBtnClick();
    if (m_window.isVisible())   // the close guard refused
        QCoreApplication::exit(1);
}
