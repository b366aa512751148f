#include "interchange/LinkAddress.h"

#include "platform/LinkUrl.h"

namespace LinkAddress {

QUrl forLink(const QString &link)
{
    return LinkUrl::forLink(link);
}

QString href(const QString &link)
{
    const QUrl url = forLink(link);
    if (!url.isValid() || url.isEmpty())
        return {};
    static const QStringList followed = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                         QStringLiteral("file"), QStringLiteral("mailto")};
    if (!followed.contains(url.scheme().toLower()))
        return {};
    // A web address is written as the user gave it, so it reads back the same; a path becomes
    // the file URL that names it.
    const QString trimmed = link.trimmed();
    if (QUrl(trimmed).scheme().compare(url.scheme(), Qt::CaseInsensitive) == 0 && !url.isLocalFile())
        return trimmed;
    return QString::fromUtf8(url.toEncoded());
}

} // namespace LinkAddress
