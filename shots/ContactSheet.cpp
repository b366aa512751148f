#include "ContactSheet.h"

#include <QPainter>

namespace ContactSheet {

QImage compose(const QList<Shot> &shots, int columns, int cellWidth)
{
    if (shots.isEmpty())
        return {};
    const QSize first = shots.first().image.size();
    const int imageHeight = cellWidth * first.height() / qMax(1, first.width());
    const int captionHeight = 22;
    const int margin = 10;
    const int rows = (int(shots.size()) + columns - 1) / columns;
    QImage sheet(margin + columns * (cellWidth + margin), margin + rows * (imageHeight + captionHeight + margin),
                 QImage::Format_RGB32);
    sheet.fill(QColor(250, 250, 250));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setPixelSize(14);
    painter.setFont(font);
    for (int i = 0; i < shots.size(); ++i) {
        const QPoint topLeft(margin + (i % columns) * (cellWidth + margin),
                             margin + (i / columns) * (imageHeight + captionHeight + margin));
        const QRect cell(topLeft, QSize(cellWidth, imageHeight));
        painter.drawImage(cell, shots[i].image);
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(QRect(topLeft.x(), cell.bottom() + 2, cellWidth, captionHeight), Qt::AlignCenter,
                         shots[i].title);
    }
    return sheet;
}

} // namespace ContactSheet
