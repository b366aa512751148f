#pragma once

#include <QColor>

// How well a text colour reads on a background, by the contrast ratio of their relative
// luminances (1 = the same, 21 = black on white).
namespace TextContrast {

// Below this ratio a text is hard to read; at 1.5 it cannot be told from its background.
constexpr double kReadable = 3.0;

double ratio(const QColor &text, const QColor &background);
bool readable(const QColor &text, const QColor &background);
// The colour the user chose when it reads on the background; otherwise the style's own text
// colour, and when even that does not read, black or white, whichever reads better.
QColor readableOn(const QColor &chosen, const QColor &background, const QColor &styleText);

} // namespace TextContrast
