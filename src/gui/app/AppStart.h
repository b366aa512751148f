#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class FrontRequests;
class QLockFile;

// What the program makes sure of before it makes its windows: that it can work in its root
// folder, and that no other Vantrel works there. Every problem is told in a message; the outcome
// says whether to start, to start read-only (every write is then refused), or to end. When
// another Vantrel works in the folder, it is asked to come to the front and this one ends
// (AlreadyRunning, which is no failure); only when it does not answer is that told in a message.
class AppStart
{
public:
    enum class Outcome { Start, StartReadOnly, End, AlreadyRunning };

    AppStart();
    ~AppStart();   // releases the root folder for the next Vantrel
    AppStart(const AppStart &) = delete;
    AppStart &operator=(const AppStart &) = delete;

    Outcome run(const QString &root);

    static QString lockFileName(const QString &root); // "<root>/.vantrel.lock"
    // Where a running Vantrel listens for a later start: the local socket beside the lock file
    // ("<root>/.vantrel.socket"), unless its path is too long for a socket; else, or where the
    // folder cannot hold a socket, a name of the root folder's own in the temporary folder.
    static QStringList frontRequestsNames(const QString &root);
    // After a Start: the requests of later starts to come to the front.
    FrontRequests *frontRequests() const { return m_front.get(); }

private:
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<FrontRequests> m_front;
};
