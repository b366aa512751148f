/*
 * Replaces Qt's message handler for as long as a DisplayGuard lives. The constructor works out the
 * failure line beforehand, handle() queues non-fatal messages and ends the process on a fatal one,
 * and the destructor puts the former handler back and replays the queue in order. The handler is a
 * plain function pointer, so its state sits in file-level variables, which serve one guard at a
 * time.
 */
#include "platform/DisplayGuard.h"

#include <QList>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct HeldMessage
{
    // The category is copied because the context's pointer need not outlive the handler call;
    // file, line and function are not kept.
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> held;
QString unreachableLine;

// The value given to a Qt option ("-display :1" or "-display=:1"), or "".
QString optionValue(const QStringList &arguments, const QString &option)
{
    // Starts at 1 to pass over the program's name; the first match wins, and an option that comes
    // last without a value gives "".
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            return arguments[i].mid(option.size() + 1);
    }
    return {};
}

} // namespace

DisplayGuard::DisplayGuard(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    unreachableLine = unreachableText(arguments);
    held.clear();
    previousHandler = qInstallMessageHandler(&DisplayGuard::handle);
}

DisplayGuard::~DisplayGuard()
{
    // Restored first, so the replayed messages reach the former handler instead of being queued
    // again.
    qInstallMessageHandler(previousHandler);
    const QList<HeldMessage> messages = std::exchange(held, {});
    for (const HeldMessage &message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

QString DisplayGuard::unreachableText(const QStringList &arguments)
{
    // With "-platform offscreen" the line names "offscreen"; with xcb, or no platform given, it
    // names the display, taking -display before DISPLAY.
    QString platform = optionValue(arguments, QStringLiteral("-platform"));
    if (platform.isEmpty())
        platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString tail = QStringLiteral("; --export and --import work without one");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")))
        return QStringLiteral("vantrel: the window system \"%1\" cannot be started").arg(platform) + tail;
    QString display = optionValue(arguments, QStringLiteral("-display"));
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    return QStringLiteral("vantrel: cannot open the display \"%1\"").arg(display) + tail;
}

void DisplayGuard::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        held.append(HeldMessage{type, QByteArray(context.category ? context.category : "default"), message});
        return;
    }
    // Qt gives up on the display: one line instead of its own, and no abort.
    std::fprintf(stderr, "%s\n", qPrintable(unreachableLine));
    // _Exit need not flush streams; it also keeps control from returning to Qt, which aborts after
    // a fatal message.
    std::fflush(stderr);
    std::_Exit(1);
}
