#include "links/LinkTarget.h"

#include "platform/LinkUrl.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool hasScheme(const QString &link)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(link).hasMatch();
}

// "C:\Pics\cat.jpg", "C:/Pics/cat.jpg" or "\\server\share\cat.jpg": looked for as they are
// written, with "/" for "\".
bool isWindowsPath(const QString &link)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return drive.match(link).hasMatch() || link.startsWith(QStringLiteral("\\\\"));
}

LinkTarget fileTarget(const QString &path)
{
    LinkTarget target;
    target.kind = LinkTarget::Kind::File;
    target.path = path;
    return target;
}

LinkTarget urlTarget(const QUrl &url)
{
    LinkTarget target;
    const QString scheme = url.scheme().toLower();
    if (url.isLocalFile())
        return fileTarget(url.toLocalFile());
    target.url = url;
    target.kind = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()
                      ? LinkTarget::Kind::Web
                      : LinkTarget::Kind::Other;
    return target;
}

} // namespace

LinkTarget LinkTarget::of(const QString &link, const QString &baseFolder)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (isWindowsPath(trimmed))
        return fileTarget(QString(trimmed).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (hasScheme(trimmed))
        return urlTarget(QUrl(trimmed));
    if (trimmed == QLatin1String("~") || trimmed.startsWith(QLatin1String("~/")))
        return fileTarget(QDir::homePath() + trimmed.mid(1));
    if (QDir::isAbsolutePath(trimmed))
        return fileTarget(QDir::cleanPath(trimmed));
    // As the link opens: a file of that name in the base folder, otherwise a dotted host name
    // ("www.example.com") as a web address, otherwise a file that is not there.
    const QString path = QDir::cleanPath(QDir(baseFolder).absoluteFilePath(trimmed));
    if (!QFileInfo::exists(path) && LinkUrl::isWebAddressWithoutScheme(trimmed))
        return urlTarget(QUrl(QStringLiteral("http://") + trimmed));
    return fileTarget(path);
}
