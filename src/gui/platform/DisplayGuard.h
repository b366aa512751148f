#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Watches the making of the application object, which opens the display. A display that cannot
// be opened (a DISPLAY naming no server, a window system that does not start) makes Qt end the
// program with an abort and several lines of its own; under the guard it ends instead with one
// line naming the display, on the error stream, and exit status 1. Qt's messages from the making
// of the application object are held back until it has succeeded, then passed on.
class DisplayGuard
{
public:
    DisplayGuard(int argc, char **argv);
    ~DisplayGuard();   // passes on the messages held back
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;

    // The line said when the display named by the arguments and the environment cannot be opened.
    static QString unreachableText(const QStringList &arguments);

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
};
