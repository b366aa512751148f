#pragma once

#include <QDateTime>
#include <QString>

namespace Clock {

// The user's short date, a blank and the long time, in the system locale's formats.
QString dateTimeText(const QDateTime &when);
QString nowText();

// Without TZ the C library looks at the system's time zone file again for every local time it
// converts (a load converts one per item). Naming that file in TZ once, at start, lets it read the
// file once; a TZ the user set is kept.
void readTimeZoneOnce();

} // namespace Clock
