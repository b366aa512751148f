/*
 * Plays a web server for tests over real sockets, with every reply decided by a script. A new
 * connection is entered in m_connections, its bytes are gathered until the header block is
 * complete, and the request is then recorded, counted as in flight and handed to the script. The
 * reply goes out at once or after a timer, and the request leaves the counts just before that. The
 * work runs in signal handlers on the event loop, so that loop has to turn for anything to be
 * answered. Call listen() before port() or url(), which read the listening servers.
 */
#include "LoopbackHttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// 12 + 4000 + 14 bytes, so Content-Length is 4026 in each scripted answer.
const QByteArray kBody = QByteArray("<html><body>") + QByteArray(4000, 'x') + "</body></html>";

} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject *parent) : QObject(parent)
{
    m_script = [](const Request &) { return Reply(); };
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

QHostAddress LoopbackHttpServer::address(int host)
{
    return QHostAddress(quint32(0x7F000000u + quint32(host)));
}

bool LoopbackHttpServer::listen(int hosts)
{
    m_clock.start();
    quint16 shared = 0;
    for (int host = 1; host <= hosts; ++host) {
        auto *server = new QTcpServer(this);
        server->setMaxPendingConnections(200);
        // Port 0 lets the system choose, which is what host 1 gets. Later hosts first try the port
        // host 1 got and take one of their own only if it is in use there, so ask port() for each
        // host.
        if (!server->listen(address(host), shared) && !server->listen(address(host), 0))
            return false;
        if (host == 1)
            shared = server->serverPort();
        connect(server, &QTcpServer::newConnection, this, [this, server, host] { accept(server, host); });
        m_servers.push_back(server);
    }
    return true;
}

quint16 LoopbackHttpServer::port(int host) const
{
    return m_servers.at(size_t(host - 1))->serverPort();
}

QString LoopbackHttpServer::url(int host, const QString &path) const
{
    return QStringLiteral("http://%1:%2%3").arg(address(host).toString()).arg(port(host)).arg(path);
}

int LoopbackHttpServer::maxInFlightOfAnyHost() const
{
    int highest = 0;
    for (int count : m_maxPerHost)
        highest = qMax(highest, count);
    return highest;
}

QList<LoopbackHttpServer::Request> LoopbackHttpServer::requestsFor(const QByteArray &path) const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        if (request.path == path)
            found.append(request);
    }
    return found;
}

void LoopbackHttpServer::resetCounts()
{
    m_requests.clear();
    m_seen.clear();
    // Requests still in flight stay counted, so the new peaks start from the present level: with 2
    // unanswered, the maximum restarts at 2, not 0.
    m_maxInFlight = m_inFlight;
    m_maxPerHost = m_inFlightPerHost;
}

void LoopbackHttpServer::accept(QTcpServer *server, int host)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        m_connections.insert(socket, Connection{QByteArray(), false, false, host});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // This must come before the entry is removed, because leaveFlight() reads the host and
            // the counted flag from it. It also covers a client that hangs up during a delay.
            leaveFlight(socket);
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::readFrom(QTcpSocket *socket)
{
    auto found = m_connections.find(socket);
    if (found == m_connections.end() || found->parsed) {
        socket->readAll();
        return;
    }
    found->received += socket->readAll();
    if (found->received.startsWith('\x16')) {   // a TLS handshake
        socket->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    // The headers may arrive in several pieces, so nothing is recorded until the blank line that
    // ends them is in.
    const qsizetype end = found->received.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> requestLine = found->received.left(found->received.indexOf("\r\n")).split(' ');
    Request request;
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    request.host = found->host;
    // The key for /a on host 1 is "1 /a", so the same path on another host is counted separately.
    request.nth = ++m_seen[QByteArray::number(request.host) + ' ' + request.path];
    request.atMs = m_clock.elapsed();
    m_requests.append(request);
    found->parsed = true;
    found->counted = true;
    ++m_inFlight;
    m_maxInFlight = qMax(m_maxInFlight, m_inFlight);
    const int perHost = ++m_inFlightPerHost[request.host];
    m_maxPerHost[request.host] = qMax(m_maxPerHost.value(request.host), perHost);

    const Reply reply = m_script(request);
    if (reply.delayMs <= 0) {
        answer(socket, request, reply);
        return;
    }
    // The socket is the timer's context, so a socket deleted during the delay takes the pending
    // answer with it.
    QTimer::singleShot(reply.delayMs, socket, [this, socket, request, reply] { answer(socket, request, reply); });
}

void LoopbackHttpServer::answer(QTcpSocket *socket, const Request &request, const Reply &reply)
{
    // Lowered before anything is written, so a client that reacts to this answer with a new
    // request is not counted twice.
    leaveFlight(socket);
    if (reply.drop) {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Type: text/html\r\nConnection: close\r\nContent-Length: " + QByteArray::number(kBody.size()) +
            "\r\n\r\n";
    socket->write(head);
    // HEAD gets the same headers, Content-Length included, but no body.
    if (request.method != "HEAD")
        socket->write(kBody);
    socket->disconnectFromHost();
}

void LoopbackHttpServer::leaveFlight(QTcpSocket *socket)
{
    auto found = m_connections.find(socket);
    if (found == m_connections.end() || !found->counted)
        return;
    // Both answer() and the disconnect handler come through here. Clearing the flag lets only the
    // first of them lower the counts.
    found->counted = false;
    --m_inFlight;
    --m_inFlightPerHost[found->host];
}
