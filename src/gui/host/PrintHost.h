#pragma once

#include "host/WindowHost.h"

#include <QString>

// What the print window asks of the main window.
class PrintHost : public WindowHost
{
public:
    // The status bar's message.
    virtual void showStatus(const QString &text) = 0;
};
