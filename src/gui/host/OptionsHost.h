#pragma once

#include "host/WindowHost.h"

#include <QColor>
#include <QString>
#include <QStringList>

// What the options window asks of the main window.
class OptionsHost : public WindowHost
{
public:
    // The outline files the main window lists, in its order.
    virtual QStringList outlineTitles() const = 0;
    // The background of the outline's items in the style in use.
    virtual QColor outlineBackground() const = 0;
    // Opens the outline file WrkPath in the main window, as picking it there does.
    virtual void OpenDataFile(const QString &WrkPath) = 0;
    // The open outline's file may have been replaced (a restore): a change is offered for
    // reloading as any change by another program is.
    virtual void checkOutlineFile() = 0;
    // A save of the open outline under way ends first (before its file is replaced).
    virtual void waitForOutlineSave() = 0;
};
