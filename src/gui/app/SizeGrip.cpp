/*
 * Keeps the behaviour of Qt's size grip but paints its own dots, measured from the lower right
 * corner.
 */
#include "app/SizeGrip.h"

#include <QPainter>

SizeGrip::SizeGrip(QWidget *parent) : QSizeGrip(parent)
{
    setFixedSize(sizeHint());
    setCursor(layoutDirection() == Qt::RightToLeft ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
}

void SizeGrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(foregroundRole()));
    // Three rows of dots stepping down to the corner: 1, 2 and 3 dots.
    const int step = 4;
    for (int row = 0; row < 3; ++row) {
        // Row 0 starts at column 2, row 2 at column 0. In a width of 16 their first dots stand at
        // x 11 and 3.
        for (int column = 2 - row; column < 3; ++column)
            painter.drawEllipse(QRectF(width() - step * (3 - column) - 1, height() - step * (3 - row) - 1, 2.4, 2.4));
    }
}
