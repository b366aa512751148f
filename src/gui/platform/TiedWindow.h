#pragma once

#include <QObject>

class QWidget;

// A secondary window tied to the main window: a window of its own whose transient parent is the
// main window, so that it stays above it and is minimised with it; centred on the main window
// the first time it is shown; closed by Escape, unless the window gives Escape a meaning of its
// own (Cancel, where it has choices).
class TiedWindow : public QObject
{
    Q_OBJECT
public:
    enum class Escape { Closes, WindowDecides };

    static void tie(QWidget &window, QWidget &mainWindow, Escape escape = Escape::Closes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TiedWindow(QWidget &window, bool escapeCloses);

    QWidget &m_window;
    bool m_escapeCloses;
    bool m_placed = false;
};
