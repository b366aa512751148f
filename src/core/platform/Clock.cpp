#include "platform/Clock.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// The locale's long time format without its time zone ("t"), which a desktop clock
// does not show; quoted literal text is kept as it is.
QString longTimeFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted || c != QLatin1Char('t'))
            result += c;
    }
    return result.simplified();
}

} // namespace

namespace Clock {

QString dateTimeText(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(when.time(), longTimeFormat(locale));
}

QString nowText()
{
    return dateTimeText(QDateTime::currentDateTime());
}

void readTimeZoneOnce()
{
    const char *zoneFile = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(zoneFile)))
        return;
    qputenv("TZ", QByteArray(":") + zoneFile);
}

} // namespace Clock
