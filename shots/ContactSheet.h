#pragma once

#include <QImage>
#include <QList>
#include <QString>

// One picture of pictures: each shrunk to a cell with its title underneath, in rows.
namespace ContactSheet {
struct Shot
{
    QString title;
    QImage image;
};
QImage compose(const QList<Shot> &shots, int columns, int cellWidth);
}
