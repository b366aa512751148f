/*
 * Sorts HTTP statuses, network errors and headers into groups the checker acts on, keeping no
 * state. The groups overlap, so the caller's order of questions decides: 403 is a reason to repeat
 * a HEAD as a GET and also a Blocked class, and 503 is both a server error and, with Retry-After,
 * a wait.
 */
#include "links/WebAnswer.h"

#include <QLocale>

namespace WebAnswer {

bool getInsteadOfHead(int status)
{
    switch (status) {
    case 400: case 403: case 404: case 405: case 500: case 501:
        return true;
    default:
        return false;
    }
}

bool getInsteadOfHead(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::ProtocolFailure ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isPermanentRedirect(int status)
{
    return status == 301 || status == 308;
}

bool asksToWait(int status, bool hasRetryAfter)
{
    return status == 429 || (status == 503 && hasRetryAfter);
}

bool isServerError(int status)
{
    return status >= 500 && status <= 599;
}

LinkClass classOfStatus(int status)
{
    if (status >= 200 && status <= 299)
        return LinkClass::Ok;
    // Forbidden, or a login first: a browser may well open it, so it needs a look, not a repair.
    if (status == 401 || status == 403 || status == 407)
        return LinkClass::Blocked;
    if (status == 429)
        return LinkClass::RateLimited;
    // Besides the other 4xx, this takes codes such as 304, which isRedirect() does not count as a
    // redirect.
    return LinkClass::Broken;
}

LinkClass classOfError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return LinkClass::HostGone;
    case QNetworkReply::TimeoutError:
    // Qt ends a request with this error when its transfer timeout runs out.
    case QNetworkReply::OperationCanceledError:
        return LinkClass::Timeout;
    case QNetworkReply::SslHandshakeFailedError:
        return LinkClass::TlsError;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return LinkClass::Broken;
    default:
        return LinkClass::Unreachable;
    }
}

std::optional<qint64> retryAfterMs(const QByteArray &value, const QDateTime &now)
{
    const QByteArray trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const qint64 seconds = trimmed.toLongLong(&isNumber);
    // "120" gives 120000 and "0" gives no wait; a negative number counts as unreadable.
    if (isNumber)
        return seconds < 0 ? std::nullopt : std::optional<qint64>(seconds * 1000);
    // "Wed, 21 Oct 2015 07:28:00 GMT"
    const QDateTime read = QLocale::c().toDateTime(QString::fromLatin1(trimmed.left(25)),
                                                   QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    if (!read.isValid())
        return std::nullopt;
    // The 25 characters read end with the seconds, so the zone is cut off and the parsed time
    // counts as local; its date and time are taken again as UTC. A moment already past gives 0,
    // not a negative wait.
    const QDateTime when(read.date(), read.time(), Qt::UTC);
    return qMax<qint64>(0, now.msecsTo(when));
}

bool isChallenge(const Headers &headers)
{
    for (const auto &[name, value] : headers) {
        // Header names have no fixed case, so names and values are compared in lower case.
        const QByteArray lowerName = name.toLower();
        const QByteArray lowerValue = value.trimmed().toLower();
        // Services in front of a site that test for a person say so in a header of their own.
        if ((lowerName.endsWith("-mitigated") || lowerName.endsWith("-waf-action")) &&
            (lowerValue == "challenge" || lowerValue == "captcha"))
            return true;
    }
    return false;
}

} // namespace WebAnswer
