#pragma once

#include "storage/FieldDef.h"

// The fields of the two settings files, in their binding order.
namespace SettingsSchemas {

// Options.cds: one record of program options.
Schema programOptions();
// DataOptions.cds: one record per outline file, keyed by its full path in FileLink.
Schema outlineOptions();

} // namespace SettingsSchemas
