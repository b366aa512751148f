/*
 * One process listens on a local socket and turns a message holding a newline into requested();
 * another connects through the static ask(), writes that message and leaves without waiting for a
 * reply. Both sides try their names in order.
 */
#include "app/FrontRequests.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {

constexpr int kWaitMs = 2000;
const QByteArray kRequest = QByteArrayLiteral("front\n");

} // namespace

FrontRequests::FrontRequests(const QStringList &names, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    for (const QString &name : names) {
        // A leftover socket can make listen() fail, but this would also take the name from a live
        // listener, hence the lock the caller must hold.
        QLocalServer::removeServer(name);
        if (m_server->listen(name))
            break;
    }
    connect(m_server, &QLocalServer::newConnection, this, &FrontRequests::accept);
}

FrontRequests::~FrontRequests() = default;

bool FrontRequests::listening() const
{
    return m_server->isListening();
}

bool FrontRequests::ask(const QStringList &names)
{
    for (const QString &name : names) {
        QLocalSocket socket;
        socket.connectToServer(name);
        // Connecting may block for up to two seconds per name before the next is tried.
        if (!socket.waitForConnected(kWaitMs))
            continue;
        socket.write(kRequest);
        const bool sent = socket.waitForBytesWritten(kWaitMs);
        socket.disconnectFromServer();
        if (sent)
            return true;
    }
    return false;
}

void FrontRequests::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Each connection frees its own socket once the asking side leaves.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Any request is the one request there is; what is read is never run or opened.
            if (socket->readAll().contains('\n'))
                emit requested();
        });
    }
}
