// What the options, import, print and help windows ask of the main window.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "document/OutlineItem.h"
#include "help/HelpTopics.h"
#include "search/SearchHit.h"
#include "links/LinkCheckWindow.h"
#include "search/SearchWindow.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"

#include <QComboBox>
#include <QFileInfo>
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
    m_editor.beginImport();
}

void TOutline1::endImport()
{
    m_editor.endImport();
}

// Each item gets a record number that no record and no other item has.
const OutlineItem *TOutline1::addImportedItem(const QString &key, const QString &name, const QString &description)
{
    return AddToTree(key, name, description, 0, 0, m_editor.nextGoesUnderCurrent() ? 1 : 0);
}

void TOutline1::checkOutlineFile()
{
    const QString file = CURRFILE_NAME;
    if (!file.isEmpty())
        ErrorReport::guarded(QStringLiteral("Reloading the outline"), [this, &file] { offerReload(file); });
}

void TOutline1::advanceImportPlace()
{
    m_editor.advanceImportPlace();
}

int TOutline1::newItemIconType() const
{
    return ICON_TYPE;
}

// ---- Finding in every outline ----

void TOutline1::showSearchWindow()
{
    searchWindow().open();
}

QString TOutline1::searchRootFolder() const
{
    return m_settings.ROOTPATH;
}

const OutlineDocument *TOutline1::searchDocument() const
{
    return &m_document;
}

const OutlineItem *TOutline1::searchSelectedItem() const
{
    return TreeView1->Selected();
}

void TOutline1::openSearchHit(const SearchHit &hit)
{
    selectItemIn(hit.outlinePath, hit.position);
}

bool TOutline1::selectItemIn(const QString &outlinePath, const QList<int> &positions)
{
    // Another outline opens as picking its title does: asking first about unsaved changes.
    if (!outlinePath.isEmpty() && outlinePath != CURRFILE_NAME) {
        const QString title = QFileInfo(outlinePath).fileName();
        const int found = CMBTITLE->findText(title, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (found < 0)
            return false;
        CMBTITLE->setCurrentIndex(found);
        if (CURRFILE_NAME != outlinePath)
            return false;   // cancelled, or the file could not be read (and was said so)
    }
    const OutlineItem *item = m_document.model()->root();
    for (const int row : positions) {
        if (row < 0 || row >= item->count())
            return false;   // the outline has changed since
        item = item->child(row);
    }
    if (item == m_document.model()->root())
        return false;
    TreeView1->select(item);
    TreeView1->scrollTo(m_document.model()->indexFromItem(item));
    activateWindow();
    return true;
}

void TOutline1::showLinkCheckWindow()
{
    LinkCheckWindow &window = linkCheckWindow();
    window.show();
    window.raise();
    window.activateWindow();
}

QString TOutline1::rootFolder() const
{
    return m_settings.ROOTPATH;
}

OutlineDocument &TOutline1::openDocument()
{
    return m_document;
}

void TOutline1::waitForOutlineSave()
{
    m_document.waitForSave();
}
