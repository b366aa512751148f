#pragma once

#include <QRect>

// The places and sizes of an item's parts inside its row, in one place: the item builder and
// every change of a part take them from here.
namespace ItemGeometry {

QRect icon();
QRect name();
QRect description();
QRect photo(int itemHeight);
// The comments box stands right of the photo thumbnail and takes the rest of the view's width.
QRect comments(int itemHeight, int viewWidth);

} // namespace ItemGeometry
