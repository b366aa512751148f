#pragma once

#include <QDateTime>
#include <QString>

namespace Clock {

// The user's short date, a blank and the long time, in the system locale's formats.
QString dateTimeText(const QDateTime &when);
QString nowText();

} // namespace Clock
