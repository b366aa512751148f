/*
 * Lays out a row with fixed left edges up to the photo.
 */
#include "document/ItemGeometry.h"

#include <QtGlobal>

namespace ItemGeometry {

QRect icon()
{
    return {18, 0, 16, 16};
}

QRect name()
{
    return {45, 2, 75, 50};
}

QRect description()
{
    return {130, 2, 320, 50};
}

QRect photo(int itemHeight)
{
    return {450, 2, itemHeight - 4, itemHeight - 4};
}

QRect comments(int itemHeight, int viewWidth)
{
    // QRect::right() is the last column inside, hence the + 1. At height 54 the photo covers 450
    // to 499 and the comments start at 540.
    const QRect thumbnail = photo(itemHeight);
    return {thumbnail.right() + 1 + 40, 2, qMax(0, viewWidth - 600), itemHeight - 10};
}

} // namespace ItemGeometry
