/*
 * Measures and cuts texts by characters while QString counts UTF-16 units. Cutting first turns the
 * width into a limit in units and then steps back to the last grapheme boundary within it.
 */
#include "storage/FieldText.h"

#include <QTextBoundaryFinder>

namespace FieldText {

namespace {

constexpr char16_t kEllipsis = 0x2026;

// The end of the longest start of the text of at most `width` characters.
qsizetype characterEnd(QStringView text, int width)
{
    qsizetype units = 0;
    for (int characters = 0; characters < width && units < text.size(); ++characters) {
        // A surrogate without its partner counts as one character, just as length() counts it; the
        // two must agree, or cut() could return a text that fits() refuses.
        const bool pair =
            text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return units;
}

} // namespace

qsizetype length(QStringView text)
{
    qsizetype characters = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
            --characters;
            ++i;
        }
    return characters;
}

bool fits(QStringView text, int width)
{
    // A text never has more characters than units, so the first test settles most short texts
    // without counting.
    return text.size() <= width || length(text) <= width;
}

QString cut(const QString &text, int width)
{
    if (fits(text, width))
        return text;
    if (width <= 0)
        return {};
    const qsizetype limit = characterEnd(text, width);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // With width 3, "ab" followed by a joined family emoji has its limit inside the emoji; the
    // last boundary before it is 2, so "ab" remains.
    qsizetype end = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next != -1 && next <= limit; next = graphemes.toNextBoundary())
        end = next;
    return text.left(end > 0 ? end : limit);
}

QString shortened(const QString &text, int width)
{
    if (fits(text, width))
        return text;
    // One character is kept free for the ellipsis: "abcdef" at width 4 becomes "abc…".
    return cut(text, width - 1) + QChar(kEllipsis);
}

} // namespace FieldText
