#pragma once

#include <QPoint>

// What the help window asks of the main window.
class HelpHost
{
public:
    virtual ~HelpHost() = default;
    // The topic the help window shows when it is shown.
    virtual int helpTopic() const = 0;
    // Where the main window stands on the screen.
    virtual QPoint mainWindowPosition() const = 0;
};
