#pragma once

#include "document/ItemPicture.h"

#include <QRect>
#include <QString>

// One child of an outline item, at a fixed position in the item's part list:
// 0 style object, 1 sub-item container, 2 icon image, 3 name label, 4 description label,
// 5 photo thumbnail, 6 comments box (the last part when present).
struct ItemPart
{
    enum Kind { StyleObject, SubItemContainer, IconImage, NameLabel, DescriptionLabel, PhotoThumbnail, CommentsBox };

    Kind kind = StyleObject;
    QRect geometry;          // relative to the item's row
    int Tag = 0;
    QString TagString;
    QString text;
    ItemPicture picture;
    bool visible = true;
};
