/*
 * Calculates and applies window positions in frame coordinates, that is, with the title bar and
 * edges included. fitted and centred are plain rectangle arithmetic; fitToScreen and centreOn feed
 * them the live frame and the screen's available area, then apply the result through setFrame.
 */
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {

QRect availableAt(const QPoint &point)
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The window system's title bar and edges around the window, once it has been shown.
QMargins frameOf(const QWidget &window)
{
    // Before the window system has added a frame both rectangles are equal, so the margins are
    // zero.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void setFrame(QWidget &window, const QRect &frame)
{
    // resize takes the size without the frame, while move takes the frame's corner. The minimum
    // size wins over the fit.
    const QRect inner = frame.marginsRemoved(frameOf(window));
    window.resize(inner.size().expandedTo(window.minimumSize()));
    window.move(frame.topLeft());
}

} // namespace

QRect fitted(const QRect &wanted, const QRect &available)
{
    // An empty area means no screen was found.
    if (available.isEmpty() || available.contains(wanted))
        return wanted;
    if (wanted.width() > available.width() || wanted.height() > available.height())
        return available;
    QRect frame = wanted;
    // QRect's right() is left + width - 1, hence the + 1: in an area 0 to 1919, a frame 400 wide
    // at 1700 moves to 1520.
    frame.moveLeft(qBound(available.left(), frame.left(), available.right() + 1 - frame.width()));
    frame.moveTop(qBound(available.top(), frame.top(), available.bottom() + 1 - frame.height()));
    return frame;
}

QRect centred(const QSize &size, const QRect &over, const QRect &available)
{
    QRect frame(QPoint(), size);
    frame.moveCenter(over.center());
    return fitted(frame, available);
}

void fitToScreen(QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect fits = fitted(frame, availableAt(frame.center()));
    if (fits != frame)
        setFrame(window, fits);
}

void centreOn(QWidget &window, const QWidget &over)
{
    const QRect around = over.frameGeometry();
    setFrame(window, centred(window.frameGeometry().size(), around, availableAt(around.center())));
}

void bringToFront(QWidget &window)
{
    // Clears the minimised bit alone, so a maximised window stays maximised.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace WindowPlacement
