#include "platform/LinkUrl.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// "http:", "mailto:", "file:"… A single letter before the colon is a drive, and a
// dotted name before it ("www.example.com:8080") is a host with a port.
bool hasScheme(const QString &link)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+-]+:"));
    return scheme.match(link).hasMatch();
}

// "C:\Pics\cat.jpg", "C:/Pics/cat.jpg" or "\\server\share\cat.jpg".
bool isWindowsPath(const QString &link)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return drive.match(link).hasMatch() || link.startsWith(QStringLiteral("\\\\"));
}

} // namespace

namespace LinkUrl {

QUrl forLink(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    if (isWindowsPath(trimmed)) {
        QString path = trimmed;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QUrl::fromLocalFile(path);
    }
    if (hasScheme(trimmed))
        return QUrl(trimmed);
    if (trimmed.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(trimmed);
    // A name relative to the root folder opens that file when it exists; anything else is
    // read as a web address ("www.example.com").
    return QUrl::fromUserInput(trimmed, QDir::currentPath());
}

} // namespace LinkUrl
