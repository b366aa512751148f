/*
 * Ties a window to the main window by reparenting it, then watches its events through a filter
 * object. The filter centres the window on its parent at the first Show and, if asked to, closes
 * it on a plain Escape.
 */
#include "platform/TiedWindow.h"

#include "platform/WindowPlacement.h"

#include <QKeyEvent>
#include <QWidget>

TiedWindow::TiedWindow(QWidget &window, bool escapeCloses) : QObject(&window), m_window(window), m_escapeCloses(escapeCloses)
{
    window.installEventFilter(this);
}

void TiedWindow::tie(QWidget &window, QWidget &mainWindow, Escape escape)
{
    // setParent with new flags resets the position, so it is saved here and put back afterwards.
    const QPoint place = window.pos();
    window.setParent(&mainWindow, window.windowFlags() | Qt::Window);
    window.move(place);
    // The window is the filter's QObject parent and deletes it.
    new TiedWindow(window, escape == Escape::Closes);
}

bool TiedWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show && !m_placed) {
        // Later shows keep the place the user chose.
        m_placed = true;
        if (const QWidget *mainWindow = m_window.parentWidget())
            WindowPlacement::centreOn(m_window, *mainWindow);
    }
    // An Escape that no control of the window took for itself (a list's open editor, say) comes
    // up to the window.
    if (m_escapeCloses && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        m_window.close();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
