#pragma once

#include <QString>

// The name a style is listed under: its file name without the ".style" ending, the dots as
// spaces and the words of a joined name apart ("AquaGraphite.style" is "Aqua Graphite",
// "Platform.iOS.style" is "Platform iOS", "Windows7.Style" is "Windows 7").
namespace StyleName {

QString displayName(const QString &fileName);

} // namespace StyleName
