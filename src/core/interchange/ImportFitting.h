#pragma once

#include "storage/OutlineSchema.h"

#include <QStringList>

struct ImportedOutline;

// Makes an imported outline fit where it goes, before anything is added: the widths of the
// record fields, the levels left below the place of the import and the items the outline can
// still take. Nothing is cut or moved silently: each kind of change gives one message.
namespace ImportFitting {

constexpr int NameWidth = OutlineSchema::NameWidth;
constexpr int DescriptionWidth = OutlineSchema::TextWidth;
constexpr int LinkWidth = OutlineSchema::TextWidth;

// levels: how many levels the items may take (12 at the top level, 12 - n under an item at
// level n); room: how many more items the outline can take. Throws InterchangeError, changing
// nothing, when the items cannot go there at all. Returns the messages for what was changed.
QStringList fit(ImportedOutline &outline, int levels, int room);

} // namespace ImportFitting
