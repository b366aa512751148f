#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

class OutlineItem;

// What the options, import, print and help windows ask of the main window, which shows the open
// outline and its editing panel. They are handed the document and the settings for everything
// else; the main window implements this.
class OutlineHost
{
public:
    // The secondary windows help can be asked for from.
    enum class Window { Import, Print, Options };

    virtual ~OutlineHost() = default;

    // ---- Help ----
    // Shows the help window with the topic of the window it was asked for from.
    virtual void showHelpFrom(Window from) = 0;
    // That window closed: help asked for later is no longer about it.
    virtual void windowClosed(Window which) = 0;
    // The topic the help window shows when it is shown.
    virtual int helpTopic() const = 0;
    // Where the main window stands on the screen.
    virtual QPoint mainWindowPosition() const = 0;

    // ---- The main window's controls ----
    // The outline files the main window lists, in its order.
    virtual QStringList outlineTitles() const = 0;
    // The background of the outline's items in the style in use.
    virtual QColor outlineBackground() const = 0;
    // The status bar's message.
    virtual void showStatus(const QString &text) = 0;

    // ---- The open outline ----
    // Opens the outline file WrkPath in the main window, as picking it there does.
    virtual void OpenDataFile(const QString &WrkPath) = 0;
    // Opens a link or file with its associated application.
    virtual void RunBrowser(const QString &WrkUrl) = 0;
    // The open outline's file may have been replaced (a restore): a change is offered for
    // reloading as any change by another program is.
    virtual void checkOutlineFile() = 0;

    // ---- Importing entries as items ----
    // Between these two the items imported are added as one undo step, from an emptied panel,
    // under the item selected in the main window (or at the top level).
    virtual void beginImport() = 0;
    virtual void endImport() = 0;
    // Adds an item where the next imported entry goes; nullptr when it would lie too deep.
    virtual OutlineItem *addImportedItem(const QString &key, const QString &name, const QString &description) = 0;
    // The entries after one that counts go one place further (see TImport1::addEntries).
    virtual void advanceImportPlace() = 0;
    // The icon type new items get.
    virtual int newItemIconType() const = 0;
};
