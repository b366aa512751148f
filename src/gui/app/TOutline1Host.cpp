// What the options, import, print and help windows ask of the main window.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "help/HelpTopics.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

bool &TOutline1::helpFlag(Window which)
{
    switch (which) {
    case Window::Import:
        return FRMIMPORT_FLG;
    case Window::Print:
        return FRMPRINT_FLG;
    case Window::Options:
        break;
    }
    return FRMOPTIONS_FLG;
}

void TOutline1::showHelpFrom(Window from)
{
    helpFlag(from) = true;
    HelpBtnClick();
}

void TOutline1::windowClosed(Window which)
{
    helpFlag(which) = false;
}

int TOutline1::helpTopic() const
{
    return HelpTopics::contextTopic(FRMIMPORT_FLG, FRMPRINT_FLG, FRMOPTIONS_FLG);
}

QPoint TOutline1::mainWindowPosition() const
{
    return pos();
}

QStringList TOutline1::outlineTitles() const
{
    QStringList titles;
    for (int i = 0; i < CMBTITLE->count(); ++i)
        titles << CMBTITLE->itemText(i);
    return titles;
}

QColor TOutline1::outlineBackground() const
{
    return TreeView1->palette().color(QPalette::Base);
}

void TOutline1::showStatus(const QString &text)
{
    Label1->setText(text);
}

// The imported items are built from an emptied panel, not from the record of the item selected
// here, so that item's comments, photo and photo path do not pass into them; the panel no longer
// edits the item it showed. The tree stays in one update until the import ends.
void TOutline1::beginImport()
{
    endEditing();
    Memo1->clear();
    setPanelPhoto(ItemPicture());
    updateItemStyle();
    m_document.beginMacro(QStringLiteral("Import"));   // one import, one undo step
    TreeView1->outline()->beginUpdate();
}

void TOutline1::endImport()
{
    TreeView1->outline()->endUpdate();
    m_document.endMacro();
}

// Each item gets a record number that no record and no other item has (WKRECNO still rises as
// before, since the counters decide where the items go).
OutlineItem *TOutline1::addImportedItem(const QString &key, const QString &name, const QString &description)
{
    return AddToTree(key, name, description, nextFreeRecNo(), WKINDEX, WKLEVEL);
}

void TOutline1::checkOutlineFile()
{
    const QString file = CURRFILE_NAME;
    if (!file.isEmpty())
        ErrorReport::guarded(QStringLiteral("Reloading the outline"), [this, &file] { offerReload(file); });
}

void TOutline1::advanceImportPlace()
{
    ++WKRECNO;
    ++WKINDEX;
    ++WKLEVEL;
}

int TOutline1::newItemIconType() const
{
    return ICON_TYPE;
}
