// Copy, cut and paste of items with their sub-items, within an outline and between outlines.
#include "app/TOutline1.h"

#include "document/ItemParts.h"
#include "document/ItemTransfer.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/Dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

namespace {

// Opens the parent before its sub-items and recurses to the bottom of the branch; an item without
// sub-items ends the recursion.
void expandBranch(OutlineTreeView *tree, const OutlineItem *item)
{
    if (item->count() == 0)
        return;
    tree->setExpandedItem(item, true);
    for (int i = 0; i < item->count(); ++i)
        expandBranch(tree, item->child(i));
}

} // namespace

// Takes only the selected item, captured as a one-branch list; with nothing selected the clipboard
// keeps what it held.
void TOutline1::copyItems()
{
    const OutlineItem *selected = TreeView1->Selected();
    if (!selected)
        return;
    QGuiApplication::clipboard()->setMimeData(ItemTransfer::mimeData({ItemTransfer::capture(*selected)}));
}

void TOutline1::cutItems()
{
    const OutlineItem *selected = TreeView1->Selected();
    if (!selected)
        return;
    // Must run before the selection is cleared, because copyItems reads the selection itself and
    // would otherwise copy nothing.
    copyItems();
    TreeView1->select(nullptr);
    // The title takes the item's name while the item is still in the outline; the pointer is not
    // used after removeItem.
    m_document.beginMacro(QStringLiteral("Cut \"%1\"").arg(ItemParts::name(*selected)));
    m_document.removeItem(selected);
    m_document.endMacro();
    m_editor.clearCurrent();
    clearPanel();
    TreeView1->setFocus();
}

void TOutline1::pasteItems()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    const ItemTransfer::TextItems pasted = ItemTransfer::fromMimeData(*data);
    if (pasted.branches.empty())
        return;
    const OutlineItem *parent = TreeView1->Selected();
    // This check and the room check come before the first change, so a refused paste leaves the
    // outline as it was. A null parent means the top level.
    if (!ItemTransfer::fitsUnder(parent, pasted.branches)) {
        warnLevels();
        return;
    }
    if (!m_document.hasRoomFor(ItemTransfer::count(pasted.branches))) {
        Dialogs::instance().warning(this, OutlineDocument::itemLimitText());
        return;
    }
    updateItemStyle();
    const std::vector<const OutlineItem *> added = ItemTransfer::paste(m_document, pasted.branches, parent);
    if (added.empty())
        return;
    if (parent)
        TreeView1->setExpandedItem(parent, true);
    for (const OutlineItem *item : added)
        expandBranch(TreeView1, item);
    // The selection moves to the first pasted item, so pasting again goes under it: X pasted under
    // A, then pasted again, gives A > X > X.
    TreeView1->select(added.front());
    TreeView1->scrollTo(m_document.model()->indexFromItem(added.front()));
    // With 0 shortened names the status text is left alone; 3 gives "3 pasted lines were longer…".
    if (pasted.shortened == 1)
        Label1->setText(QStringLiteral("A pasted line was longer than a name holds: its name is shortened and its "
                                       "comments keep the whole line."));
    else if (pasted.shortened > 1)
        Label1->setText(QStringLiteral("%1 pasted lines were longer than a name holds: their names are shortened "
                                       "and their comments keep the whole lines.")
                            .arg(pasted.shortened));
}
