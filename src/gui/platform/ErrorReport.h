#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <utility>

class QWidget;

// Errors that no handler catches end here: a warning message box naming what failed and
// why; the program goes on.
namespace ErrorReport {

void show(const QString &what, const std::exception &error);
void showUnknown(const QString &what);

// Runs an event handler; an exception it throws is reported instead of crossing Qt code.
template <typename F>
void guarded(const QString &what, F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const std::exception &error) {
        show(what, error);
    } catch (...) {
        showUnknown(what);
    }
}

} // namespace ErrorReport

// The application object; its notify() is the last line of defence for exceptions
// thrown from event handlers that were not wrapped in ErrorReport::guarded.
class VantrelApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};
