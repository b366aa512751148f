/*
 * Computes the WCAG contrast ratio of two colours and picks a text colour that reaches kReadable.
 * A ratio blends the text with its background first, then compares the luminances of the two,
 * which are weighted sums of linear channel values.
 */
#include "platform/TextContrast.h"

#include <cmath>

namespace {

double channel(double value)
{
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// A translucent text is seen blended with the background.
QColor seenOn(const QColor &text, const QColor &background)
{
    // Black at half opacity on white is seen as mid grey, so its ratio is about 4 and not 21.
    const double a = text.alphaF();
    const QColor t = text.toRgb(), b = background.toRgb();
    return QColor::fromRgbF(float(t.redF() * a + b.redF() * (1 - a)), float(t.greenF() * a + b.greenF() * (1 - a)),
                            float(t.blueF() * a + b.blueF() * (1 - a)));
}

} // namespace

namespace TextContrast {

double ratio(const QColor &text, const QColor &background)
{
    const double a = luminance(seenOn(text, background));
    const double b = luminance(background);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

bool readable(const QColor &text, const QColor &background)
{
    return ratio(text, background) >= kReadable;
}

QColor readableOn(const QColor &chosen, const QColor &background, const QColor &styleText)
{
    if (readable(chosen, background))
        return chosen;
    if (readable(styleText, background))
        return styleText;
    const QColor black(Qt::black), white(Qt::white);
    // The better of the two reaches at least about 4.5, so this answer passes kReadable on every
    // background.
    return ratio(black, background) >= ratio(white, background) ? black : white;
}

} // namespace TextContrast
