// Loading an outline file: the document reads it, the window shows it.
#include "app/TOutline1.h"

#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>

// The whole file is read and checked before the tree is touched: a file that cannot be read
// leaves the outline shown before, its table and CURRFILE_NAME as they were.
void TOutline1::OpenDataFile(const QString &WrkPath)
{
    updateItemStyle();
    SKIP_FLG2 = true;
    {
        // While the tree is rebuilt, nothing is selected and no selection change reaches the panel.
        TreeView1->select(nullptr);
        const QSignalBlocker quiet(TreeView1->selectionModel());
        endEditing();
        try {
            m_document.load(WrkPath);
        } catch (...) {
            SKIP_FLG2 = false;
            throw;
        }
    }
    SKIP_FLG2 = false;
    afterLoad();
}

void TOutline1::afterLoad()
{
    TreeView1->ExpandAll();
    if (TreeView1->Count() > 0) {
        OutlineItem *first = m_document.model()->topItem(0);
        TreeView1->select(first);
        WKRECNO = first->Tag;
        ShowSelectedItem();
    } else {
        clearPanel();
    }
    showCaption(QStringLiteral("Vantrel Organizer - ") + CURRFILE_NAME);
    TREEITEM_COUNT = TreeView1->GlobalCount();
}
