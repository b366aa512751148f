#pragma once

#include <QString>
#include <QStringView>

// Texts fitted to the width of a String field. A width counts characters (a surrogate pair is
// one), and a cut falls only between two graphemes, so that no half of an emoji, a flag, a
// letter with its accent or a joined family is ever stored.
namespace FieldText {

// The characters of the text: code points, a surrogate pair counted once.
qsizetype length(QStringView text);
// Whether the text fits a field of the width.
bool fits(QStringView text, int width);
// The longest start of the text that fits the width and ends between two graphemes. Only when
// even the first grapheme is wider than the field is it cut between two characters instead.
QString cut(const QString &text, int width);
// The text when it fits; otherwise its start, cut as above to leave room, and "…" after it.
QString shortened(const QString &text, int width);

} // namespace FieldText
