#pragma once

#include "storage/FieldDef.h"

// The 25 fields of an outline file, in their binding order.
namespace OutlineSchema {

// The widths of the text fields, in characters, and the levels an outline holds (one Index
// field per level). Everything that cuts, checks or limits by them reads them here.
constexpr int NameWidth = 50;
constexpr int TextWidth = 250;   // FullPath, UrlPath and Description
constexpr int MaxLevels = 12;

Schema fields();
// True when the schema is exactly the outline schema (names, order, types and widths).
bool fits(const Schema &schema);

} // namespace OutlineSchema
