#pragma once

#include "document/ItemFont.h"
#include "document/ItemPicture.h"

#include <memory>

// How the document builds the rows of its items: the item height, the shared font, the two
// icon pictures and the width of the view that shows them.
struct ItemStyle
{
    int height = 70;
    std::shared_ptr<const ItemFont> font = std::make_shared<const ItemFont>();
    ItemPicture icon1;
    ItemPicture icon2;
    int viewWidth = 1134;

    // Type 2 shows icon 2; every other type (0, none, 1) shows icon 1.
    const ItemPicture &icon(int type) const { return type == 2 ? icon2 : icon1; }
    static int shownIconType(int type) { return type == 2 ? 2 : 1; }
};
