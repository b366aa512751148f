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
    // How the outline shown was left is kept once the new one has loaded: a refused file
    // changes no settings file.
    const ViewState leaving = captureViewState();
    const QString shownFile = m_viewStateFile;
    m_viewStateFile.clear();
    updateItemStyle();
    m_loading = true;
    {
        // While the tree is rebuilt, nothing is selected and no selection change reaches the panel.
        TreeView1->select(nullptr);
        const QSignalBlocker quiet(TreeView1->selectionModel());
        endEditing();
        try {
            m_document.load(WrkPath);
        } catch (...) {
            m_loading = false;
            m_viewStateFile = shownFile;   // the outline shown stays
            throw;
        }
    }
    m_loading = false;
    writeViewState(leaving);
    afterLoad();
}

void TOutline1::afterLoad()
{
    // An outline opened before shows again as it was left; otherwise expanded, its first item selected.
    if (!restoreViewState()) {
        TreeView1->ExpandAll();
        if (TreeView1->Count() > 0)
            TreeView1->select(m_document.model()->topItem(0));
    }
    if (TreeView1->Selected()) {
        ShowSelectedItem();
    } else {
        m_editor.clearCurrent();
        clearPanel();
    }
    showCaption(QStringLiteral("Vantrel Organizer - ") + CURRFILE_NAME);
    showCurrentTitle();
}
