#pragma once

#include "links/LinkClass.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QNetworkReply>
#include <QPair>
#include <optional>

// How the link check reads a web server's answer.
namespace WebAnswer {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// Statuses after which a HEAD is asked again as a GET: servers that refuse or mishandle HEAD.
bool getInsteadOfHead(int status);
bool isRedirect(int status);            // 301, 302, 303, 307, 308
bool isPermanentRedirect(int status);   // 301, 308
// A wait the host asks for before it is asked again: 429, or 503 with Retry-After.
bool asksToWait(int status, bool hasRetryAfter);
bool isServerError(int status);         // 5xx
// The class of a final answer that is neither a redirect, a wait nor a server error.
LinkClass classOfStatus(int status);
// The class of a request that ended with no HTTP answer.
LinkClass classOfError(QNetworkReply::NetworkError error);
// Whether a HEAD that ended with this error deserves a GET (servers that drop HEAD).
bool getInsteadOfHead(QNetworkReply::NetworkError error);
// Retry-After as delay seconds or an HTTP date, in milliseconds from now; nullopt when absent
// or unreadable.
std::optional<qint64> retryAfterMs(const QByteArray &value, const QDateTime &now);
// An answer that says it is a challenge page (a check that a person is at the browser).
bool isChallenge(const Headers &headers);

} // namespace WebAnswer
