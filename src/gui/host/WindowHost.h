#pragma once

// What every secondary window (import, print, options) asks of the main window.
class WindowHost
{
public:
    // The secondary windows help can be asked for from.
    enum class Window { Import, Print, Options };

    virtual ~WindowHost() = default;
    // Shows the help window with the topic of the window it was asked for from.
    virtual void showHelpFrom(Window from) = 0;
    // That window closed: help asked for later is no longer about it.
    virtual void windowClosed(Window which) = 0;
};
