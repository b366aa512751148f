#pragma once

#include "host/WindowHost.h"

#include <QString>

class OutlineItem;

// What the import window asks of the main window, which shows the open outline and its panel.
class ImportHost : public WindowHost
{
public:
    // Opens a link or file with its associated application.
    virtual void RunBrowser(const QString &WrkUrl) = 0;
    // Between these two the items imported are added as one undo step, from an emptied panel,
    // under the item selected in the main window (or at the top level).
    virtual void beginImport() = 0;
    virtual void endImport() = 0;
    // Adds an item where the next imported entry goes; nullptr when it would lie too deep.
    virtual const OutlineItem *addImportedItem(const QString &key, const QString &name,
                                               const QString &description) = 0;
    // The entries after one that counts go one place further (see TImport1::addEntries).
    virtual void advanceImportPlace() = 0;
    // The icon type new items get.
    virtual int newItemIconType() const = 0;
};
