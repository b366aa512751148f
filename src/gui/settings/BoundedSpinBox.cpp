/*
 * Turns the Invalid verdict on an out-of-range number into Intermediate, so that Qt keeps the
 * typed text and calls fixup(), which clamps it, when the editing ends.
 */
#include "settings/BoundedSpinBox.h"

#include <algorithm>

namespace {

bool readNumber(const QLocale &locale, const QString &text, int *value)
{
    bool ok = false;
    *value = locale.toInt(text.trimmed(), &ok);
    return ok;
}

} // namespace

QValidator::State BoundedSpinBox::validate(QString &text, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    int value = 0;
    // Text that is no int in the box's locale stays Invalid, so letters are still refused.
    if (state == QValidator::Invalid && readNumber(locale(), text, &value))
        return QValidator::Intermediate;   // out of range for now; fixup() holds it to a bound
    return state;
}

void BoundedSpinBox::fixup(QString &input) const
{
    int value = 0;
    if (readNumber(locale(), input, &value))
        input = textFromValue(std::clamp(value, minimum(), maximum()));
    else
        QSpinBox::fixup(input);
}
