#include "platform/StyleName.h"

namespace StyleName {

QString displayName(const QString &fileName)
{
    QString base = fileName;
    if (base.endsWith(QStringLiteral(".style"), Qt::CaseInsensitive))
        base.chop(6);
    base.replace(QLatin1Char('.'), QLatin1Char(' '));
    QString shown;
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i < base.size(); ++i) {
        const QChar c = base.at(i);
        const QChar before = i > 0 ? base.at(i - 1) : QChar();
        const QChar after = i + 1 < base.size() ? base.at(i + 1) : QChar();
        if (c == QLatin1Char(' '))
            wordStart = i + 1;
        // A new word: a capital after a small letter (but "iOS" is one word), the last capital of
        // a run before a small letter ("iOSNative"), a number after a letter.
        const bool oneSmallLetter = i - wordStart == 1 && before.isLower();
        const bool startsWord = (c.isUpper() && before.isLower() && !oneSmallLetter) ||
                                (c.isUpper() && before.isUpper() && after.isLower()) ||
                                (c.isDigit() && before.isLetter());
        if (startsWord && !shown.endsWith(QLatin1Char(' '))) {
            shown += QLatin1Char(' ');
            wordStart = i;
        }
        shown += c;
    }
    return shown.simplified();
}

} // namespace StyleName
