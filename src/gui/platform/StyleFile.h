#pragma once

#include <QString>

namespace StyleFile {

// Applies the Qt style sheet in the file to the whole application (nothing to do when that sheet
// is applied already). Returns false (and changes nothing) when the file does not exist or
// cannot be read.
bool apply(const QString &path);
// The style sheet currently applied to the application ("" for none).
QString current();

} // namespace StyleFile
