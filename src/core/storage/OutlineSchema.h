#pragma once

#include "storage/FieldDef.h"

// The 25 fields of an outline file, in their binding order.
namespace OutlineSchema {

Schema fields();
// True when the schema is exactly the outline schema (names, order, types and widths).
bool fits(const Schema &schema);

} // namespace OutlineSchema
