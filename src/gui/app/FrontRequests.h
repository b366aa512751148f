#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// How a second start of the program in the same root folder asks the running one to come to the
// front: the running one listens on a local socket named after its root folder, the second one
// connects and asks.
class FrontRequests : public QObject
{
    Q_OBJECT
public:
    // Listens on the first of the names it can; a socket left by a program that ended without
    // removing it is taken over, since the caller holds the lock.
    explicit FrontRequests(const QStringList &names, QObject *parent = nullptr);
    ~FrontRequests() override;

    bool listening() const;

    // Asks the program listening on one of the names to come to the front; false when none answers.
    static bool ask(const QStringList &names);

signals:
    void requested();

private:
    void accept();

    QLocalServer *m_server;
};
