#pragma once

#include "interchange/InterchangeFormat.h"

#include <QStringList>

struct OutlineEntry;

// What a format cannot hold of an outline, one sentence for each kind of thing, with how many
// items have it ("Comments and photos are not part of a bookmarks file: 12 items have comments,
// 3 photos."). Empty when the file holds everything.
namespace ExportLosses {

QStringList of(InterchangeFormat format, const OutlineEntry &root);

} // namespace ExportLosses
