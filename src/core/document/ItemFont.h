#pragma once

#include <QRgb>
#include <QString>

// The font of an item's texts, shared by the items built with the same settings.
struct ItemFont
{
    QString family;
    int size = 12;
    QRgb color = 0xFF000000;

    bool operator==(const ItemFont &other) const = default;
};
