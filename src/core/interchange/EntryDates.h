#pragma once

#include <QDateTime>
#include <QString>

// Creation dates as the interchange formats write them. Dates are kept in local time to the
// second, as outline files keep them.
namespace EntryDates {

// An RFC 822 date ("Tue, 15 Dec 2026 14:03:07 +0100", as OPML has them) or an ISO 8601 one;
// invalid when the text is neither.
QDateTime fromText(const QString &text);
QString toRfc822(const QDateTime &date);
// Seconds since 1970 (as bookmark files keep them); milliseconds and microseconds are told
// apart by their size. Invalid for text that is not a positive number.
QDateTime fromUnixTime(const QString &text);
QString toUnixTime(const QDateTime &date);

} // namespace EntryDates
