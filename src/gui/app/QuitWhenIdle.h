#pragma once

#include <QObject>

class TOutline1;

// For measuring start-up from outside: once the main window has been painted and the event loop
// has nothing left to do, writes "idle" to standard output and quits the way the Quit button does.
// main() installs it when the environment variable VANTREL_QUIT_WHEN_IDLE is set.
class QuitWhenIdle : public QObject
{
    Q_OBJECT
public:
    explicit QuitWhenIdle(TOutline1 &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void quitIfIdle();

    TOutline1 &m_window;
    bool m_painted = false;
    bool m_done = false;
};
