/*
 * Sorts links by what they name and decides which typed texts may become links. kind() accepts
 * whatever is given and only classifies it, while check() passes the text through checkedUrl() or
 * checkedPath() and returns either a link to store or an error. Files are looked up at each call,
 * so the answer for the same link can change when a file is moved.
 */
#include "document/ItemLink.h"

#include "platform/LinkUrl.h"
#include "storage/FieldText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QString kNotALink =
    QStringLiteral("A link is a web address (http://, https:// or mailto:) or an existing file or folder.");

// "http:", "mailto:", "file:"… A single letter before the colon is a drive.
bool hasScheme(const QString &link)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(link).hasMatch();
}

// "C:\Pics\cat.jpg", "C:/Pics/cat.jpg" or "\\server\share\cat.jpg".
bool isWindowsPath(const QString &link)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return drive.match(link).hasMatch() || link.startsWith(QStringLiteral("\\\\"));
}

ItemLink::Kind fileKind(const QString &path)
{
    return QFileInfo::exists(path) ? ItemLink::Kind::File : ItemLink::Kind::MissingFile;
}

// Expands only "~" and "~/…"; mid(1) keeps the slash, so "~/a.txt" becomes the home folder plus
// "/a.txt". A form such as "~other/a.txt" is returned unchanged.
QString withHome(const QString &path)
{
    if (path == QStringLiteral("~") || path.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

ItemLink::Checked refused(const QString &error)
{
    return {QString(), error};
}

// Takes only absolute paths, as a relative one would change its meaning with the working folder.
// The stored form is cleaned: "/pics/../a.jpg" becomes "/a.jpg".
ItemLink::Checked checkedPath(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return refused(kNotALink);
    if (!QFileInfo::exists(path))
        return refused(QStringLiteral("There is no file or folder %1.").arg(path));
    return {QDir::toNativeSeparators(QDir::cleanPath(path)), QString()};
}

ItemLink::Checked checkedUrl(const QString &text)
{
    // Strict mode makes a malformed address invalid where the tolerant mode would try to repair
    // it.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const QString incomplete = QStringLiteral("%1 is not a complete web address.").arg(text);
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        return url.isValid() && !url.host().isEmpty() ? ItemLink::Checked{text, QString()} : refused(incomplete);
    // A mailto URL has no host; its address is the path, so the "@" is looked for there.
    if (scheme == QStringLiteral("mailto"))
        return url.isValid() && url.path().contains(QLatin1Char('@')) ? ItemLink::Checked{text, QString()}
                                                                       : refused(incomplete);
    if (scheme == QStringLiteral("file") && url.isValid() && url.isLocalFile())
        return checkedPath(url.toLocalFile());
    return refused(kNotALink);
}

} // namespace

namespace ItemLink {

Kind kind(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return Kind::None;
    // Comes before the other tests because outside Windows "C:\Pics" does not count as an absolute
    // path. The slashes are turned in a copy used only for the lookup.
    if (isWindowsPath(trimmed)) {
        QString path = trimmed;
        return fileKind(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
    }
    if (hasScheme(trimmed)) {
        const QUrl url(trimmed);
        return url.isLocalFile() ? fileKind(url.toLocalFile()) : Kind::Web;
    }
    if (QDir::isAbsolutePath(trimmed))
        return fileKind(trimmed);
    return QFileInfo::exists(trimmed) ? Kind::File : Kind::Web;
}

QString shownText(const QString &link)
{
    if (kind(link) == Kind::MissingFile)
        return link + QStringLiteral(" (not found)");
    return link;
}

Checked check(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Both texts stay empty, which accepted() reads as a yes: the item's link is removed.
    if (trimmed.isEmpty())
        return {};
    // "www.example.com" or "example.com/page" is a web address typed without its scheme: it is
    // stored as https. A bare "notes.txt" stays a relative name, which is refused.
    const bool bareAddress = !hasScheme(trimmed) && !QDir::isAbsolutePath(withHome(trimmed)) &&
                             LinkUrl::isWebAddressWithoutScheme(trimmed) &&
                             (trimmed.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) ||
                              trimmed.contains(QLatin1Char('/')));
    // An address without a scheme must be picked out first, or "example.com/page" would go to
    // checkedPath() and be refused as relative.
    const Checked checked = bareAddress          ? checkedUrl(QStringLiteral("https://") + trimmed)
                            : hasScheme(trimmed) ? checkedUrl(trimmed)
                                                 : checkedPath(withHome(trimmed));
    if (checked.accepted() && !FieldText::fits(checked.link, MaxLength))
        return refused(QStringLiteral("A link holds at most %1 characters.").arg(MaxLength));
    return checked;
}

} // namespace ItemLink
