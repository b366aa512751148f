#include "platform/ErrorReport.h"

#include "platform/Dialogs.h"

#include <QWidget>

namespace {

QWidget *reportParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Shows one report at a time: an error raised while a report is on screen (by the report
// itself, or by an event handled while its box is open) is not reported again, so errors
// cannot pile up message boxes without end. Nothing escapes from here.
void report(const QString &text) noexcept
{
    static bool reporting = false;
    if (reporting)
        return;
    reporting = true;
    try {
        Dialogs::instance().warning(reportParent(), text);
    } catch (...) {
    }
    reporting = false;
}

const QString eventWhat = QStringLiteral("The last action");

} // namespace

namespace ErrorReport {

void show(const QString &what, const std::exception &error)
{
    try {
        QString reason = QString::fromUtf8(error.what()).trimmed();
        if (reason.isEmpty())
            reason = QStringLiteral("an unexpected error occurred.");
        report(QStringLiteral("%1 failed: %2").arg(what, reason));
    } catch (...) {
    }
}

void showUnknown(const QString &what)
{
    try {
        report(QStringLiteral("%1 failed: an unexpected error occurred.").arg(what));
    } catch (...) {
    }
}

} // namespace ErrorReport

bool VantrelApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ErrorReport::show(eventWhat, error);
    } catch (...) {
        ErrorReport::showUnknown(eventWhat);
    }
    return false;
}
