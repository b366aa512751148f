#pragma once

#include <QString>
#include <QStringList>

class ReportCanvas;

// Fitting texts into the report's columns, measured in the canvas's current font. Widths are in
// the canvas's device units.
namespace ReportText {

// The text as it fits the width: whole, or cut and ending in "…".
QString elided(const ReportCanvas &canvas, const QString &text, double width);

// The text in lines no wider than the width, broken at blanks; a word wider than a line is cut
// and ends in "…". At most maxLines lines; when text is left over, the last line ends in "…".
// Line breaks in the text count as blanks.
QStringList wrapped(const ReportCanvas &canvas, const QString &text, double width, int maxLines);

// As wrapped(), but each paragraph (each line of the text) begins a new line; empty lines are
// left out.
QStringList paragraphs(const ReportCanvas &canvas, const QString &text, double width, int maxLines);

} // namespace ReportText
