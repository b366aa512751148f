/*
 * Converts creation dates between text or Unix time and QDateTime. Both readers pass their result
 * through toLocalSeconds(), so dates from any format compare alike; both writers give an empty
 * string for an invalid date, which lets callers leave the date out.
 */
#include "interchange/EntryDates.h"

#include <QList>
#include <utility>

namespace EntryDates {

namespace {

// Milliseconds are cut off, not rounded; an invalid date stays invalid.
QDateTime toLocalSeconds(QDateTime date)
{
    if (!date.isValid())
        return {};
    date = date.toLocalTime();
    const QTime time = date.time();
    date.setTime(QTime(time.hour(), time.minute(), time.second()));
    return date;
}

// RFC 822 also names zones; Qt reads only numeric offsets.
QString withNumericZone(const QString &text)
{
    static const QList<std::pair<QString, QString>> zones = {
        {QStringLiteral("GMT"), QStringLiteral("+0000")}, {QStringLiteral("UTC"), QStringLiteral("+0000")},
        {QStringLiteral("UT"), QStringLiteral("+0000")},  {QStringLiteral("Z"), QStringLiteral("+0000")},
        {QStringLiteral("EST"), QStringLiteral("-0500")}, {QStringLiteral("EDT"), QStringLiteral("-0400")},
        {QStringLiteral("CST"), QStringLiteral("-0600")}, {QStringLiteral("CDT"), QStringLiteral("-0500")},
        {QStringLiteral("MST"), QStringLiteral("-0700")}, {QStringLiteral("MDT"), QStringLiteral("-0600")},
        {QStringLiteral("PST"), QStringLiteral("-0800")}, {QStringLiteral("PDT"), QStringLiteral("-0700")},
    };
    // Only the last word can be a zone: "15 Dec 2026 14:03:07 EST" ends in "-0500" afterwards,
    // while "2026-12-15T14:03:07Z" has no space and is left alone.
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
    if (space < 0)
        return text;
    const QString zone = text.mid(space + 1).toUpper();
    for (const auto &[name, offset] : zones)
        if (zone == name)
            return text.left(space + 1) + offset;
    return text;
}

} // namespace

QDateTime fromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QDateTime date = QDateTime::fromString(withNumericZone(trimmed), Qt::RFC2822Date);
    // The ISO attempt uses the trimmed text, not the one with its zone replaced.
    if (!date.isValid())
        date = QDateTime::fromString(trimmed, Qt::ISODate);
    return toLocalSeconds(date);
}

QString toRfc822(const QDateTime &date)
{
    return date.isValid() ? date.toString(Qt::RFC2822Date) : QString();
}

// Divides by 1000 until the value is in the range of seconds: 1700000000000000 (microseconds)
// becomes 1700000000000, then 1700000000. Zero counts as no date.
QDateTime fromUnixTime(const QString &text)
{
    bool isNumber = false;
    qint64 value = text.trimmed().toLongLong(&isNumber);
    if (!isNumber || value <= 0)
        return {};
    // Seconds reach 10^11 only in the year 5138; milliseconds and microseconds are larger.
    while (value >= 100'000'000'000LL)
        value /= 1000;
    return toLocalSeconds(QDateTime::fromSecsSinceEpoch(value));
}

QString toUnixTime(const QDateTime &date)
{
    return date.isValid() ? QString::number(date.toSecsSinceEpoch()) : QString();
}

} // namespace EntryDates
