#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <functional>
#include <vector>

class QTcpServer;
class QTcpSocket;

// A web server on this machine's loopback addresses (127.0.0.1, 127.0.0.2, ...) whose answers a
// script gives, for the link check's tests and benchmark. It counts the requests in flight
// (received and not yet answered) per host and in all, and keeps the highest counts reached.
// Each connection carries one request and is closed after the answer. A TLS handshake is
// answered in plain text, as a web server that speaks no TLS answers one.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        int host = 0;       // 1 for 127.0.0.1, ...
        int nth = 1;        // the how-many-th request for this path and host
        qint64 atMs = 0;    // since the server started listening
    };
    struct Reply
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;
        bool drop = false;   // close the connection without an answer
    };
    using Script = std::function<Reply(const Request &)>;

    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on `hosts` loopback addresses, on one port where it can. False when one of them
    // cannot be listened on.
    bool listen(int hosts);
    static QHostAddress address(int host);
    // "http://127.0.0.N:port/path"
    QString url(int host, const QString &path) const;
    quint16 port(int host) const;
    void setScript(Script script) { m_script = std::move(script); }

    int inFlight() const { return m_inFlight; }
    int maxInFlight() const { return m_maxInFlight; }
    int maxInFlight(int host) const { return m_maxPerHost.value(host); }
    int maxInFlightOfAnyHost() const;
    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsFor(const QByteArray &path) const;
    void resetCounts();

private:
    struct Connection
    {
        QByteArray received;
        bool parsed = false;    // the request is in
        bool counted = false;   // in flight
        int host = 0;
    };

    void accept(QTcpServer *server, int host);
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request, const Reply &reply);
    void leaveFlight(QTcpSocket *socket);

    std::vector<QTcpServer *> m_servers;
    QHash<QTcpSocket *, Connection> m_connections;
    QHash<QByteArray, int> m_seen;   // host and path -> requests so far
    Script m_script;
    QElapsedTimer m_clock;
    QList<Request> m_requests;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
    QHash<int, int> m_inFlightPerHost;
    QHash<int, int> m_maxPerHost;
};
