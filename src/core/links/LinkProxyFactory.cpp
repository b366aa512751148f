/*
 * Picks no proxy for loopback hosts and the system's proxies for the others.
 */
#include "links/LinkProxyFactory.h"

#include <QHostAddress>

bool LinkProxyFactory::isLoopbackHost(const QString &host)
{
    const QString lower = host.toLower();
    if (lower == QLatin1String("localhost") || lower.endsWith(QLatin1String(".localhost")))
        return true;
    // Only a literal address such as ::1 parses; a name gives a null address, without a lookup.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QList<QNetworkProxy> LinkProxyFactory::queryProxy(const QNetworkProxyQuery &query)
{
    if (isLoopbackHost(query.peerHostName()))
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return systemProxyForQuery(query);
}
