#include "platform/LinkUrl.h"

#include <QDir>
#include <QFileInfo>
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

// "www.example.com", "example.org:8080/page?x=1": a dotted host name, then an optional port and path.
bool looksLikeWebAddress(const QString &link)
{
    static const QRegularExpression address(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+"
                       "(?::[0-9]{1,5})?(?:[/?#]\\S*)?$"));
    return address.match(link).hasMatch();
}

} // namespace

namespace LinkUrl {

bool isWebAddressWithoutScheme(const QString &link)
{
    return looksLikeWebAddress(link.trimmed());
}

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
    // A name relative to the root folder opens that file when it exists; a dotted host name is
    // read as a web address ("www.example.com"); anything else is no link at all.
    if (QFileInfo::exists(trimmed))
        return QUrl::fromLocalFile(QFileInfo(trimmed).absoluteFilePath());
    if (looksLikeWebAddress(trimmed))
        return QUrl(QStringLiteral("http://") + trimmed, QUrl::StrictMode);
    return QUrl();
}

QString problem(const QString &link)
{
    if (link.trimmed().isEmpty())
        return QString();
    const QUrl url = forLink(link);
    if (url.isEmpty())
        return QStringLiteral("it is neither a web address (such as https://example.com) nor the path of an "
                              "existing file");
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("javascript") || scheme == QLatin1String("vbscript") || scheme == QLatin1String("data"))
        return QStringLiteral("links that begin with \"%1:\" are not opened, as they can run code or pass for "
                              "another site")
            .arg(scheme);
    if (!url.isValid())
        return QStringLiteral("it is neither a web address nor the path of a file");
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return QStringLiteral("the file \"%1\" does not exist").arg(QDir::toNativeSeparators(url.toLocalFile()));
    return QString();
}

} // namespace LinkUrl
