#pragma once

#include <QRect>

class QWidget;

// Where windows stand on the screen.
namespace WindowPlacement {

// The frame wanted, when it lies within the available area; moved into the area when only its
// place does not; the whole area when its size does not fit.
QRect fitted(const QRect &wanted, const QRect &available);
// The frame of the size, centred on `over` and kept within the available area.
QRect centred(const QSize &size, const QRect &over, const QRect &available);

// Makes the window (not shown yet) fit the available area of the screen its place is on.
void fitToScreen(QWidget &window);
// Centres the window on another, on the screen that one is on.
void centreOn(QWidget &window, const QWidget &over);
// Shows the window, from minimised too, and brings it to the front.
void bringToFront(QWidget &window);

} // namespace WindowPlacement
