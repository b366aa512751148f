#pragma once

#include <QNetworkProxyFactory>

// The system's proxy settings for every host but this machine's own: a request to a loopback
// address or "localhost" goes straight there, as browsers send it.
class LinkProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;

    static bool isLoopbackHost(const QString &host);
};
