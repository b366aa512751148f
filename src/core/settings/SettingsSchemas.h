#pragma once

#include "storage/FieldDef.h"

// The fields of the two settings files, in their binding order.
namespace SettingsSchemas {

// Wide enough for any font family name; files written when it was 20 are still read.
constexpr int FontNameWidth = 250;
// Wide enough for any outline file name; files written when it was 25 are still read.
constexpr int StartOutlineWidth = 250;

// Options.cds: one record of program options.
Schema programOptions();
// DataOptions.cds: one record per outline file, keyed by its full path in FileLink. Expanded and
// Selected (how the outline was shown when it was last closed) came last; files written before
// them are still read.
Schema outlineOptions();

} // namespace SettingsSchemas
