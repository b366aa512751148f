// The main window's keyboard shortcuts, undo and redo, and the tree's context menu.
#include "app/TOutline1.h"

#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"

#include <QAction>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

// A hint names the shortcut that does the same.
void nameShortcut(QPushButton *button, const QKeySequence &keys)
{
    button->setToolTip(button->toolTip() + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
}

} // namespace

QAction *TOutline1::addShortcut(const QString &text, const QList<QKeySequence> &keys, void (TOutline1::*handler)(),
                                QWidget *scope)
{
    auto *action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(scope ? Qt::WidgetWithChildrenShortcut : Qt::WindowShortcut);
    (scope ? scope : static_cast<QWidget *>(this))->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, text, handler] { ErrorReport::guarded(text, [this, handler] { (this->*handler)(); }); });
    return action;
}

void TOutline1::buildActions()
{
    QUndoStack *stack = m_document.undoStack();
    m_undoAction = stack->createUndoAction(this, QStringLiteral("Undo"));
    m_undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_redoAction = stack->createRedoAction(this, QStringLiteral("Redo"));
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *action : {m_undoAction, m_redoAction}) {
        addAction(action);
        connect(action, &QAction::triggered, this, [this] { showUndoneItem(); });
    }
    // The path under the name follows every change that moves or renames the item shown or an
    // item above it.
    connect(stack, &QUndoStack::indexChanged, this, [this] { showShownItemPath(); });
    connect(&m_document, &OutlineDocument::itemMoved, this, [this] { showShownItemPath(); });
    connect(&m_document, &OutlineDocument::itemChanged, this, [this] { showShownItemPath(); });

    struct Button
    {
        QPushButton *button;
        QKeySequence keys;
        void (TOutline1::*handler)();
    };
    const Button buttons[] = {
        {TSaveBtn, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TOutline1::TSaveBtnClick},
        {NewBtn, QKeySequence(Qt::CTRL | Qt::Key_N), &TOutline1::NewBtnClick},
        {OpenBtn, QKeySequence(Qt::CTRL | Qt::Key_O), &TOutline1::OpenBtnClick},
        {PrntBtn, QKeySequence(Qt::CTRL | Qt::Key_P), &TOutline1::PrntBtnClick},
        {TQuitBtn, QKeySequence(Qt::CTRL | Qt::Key_Q), &TOutline1::TQuitBtnClick},
        {HelpBtn, QKeySequence(Qt::Key_F1), &TOutline1::HelpBtnClick},
        {TDelBtn, QKeySequence(Qt::Key_Delete), &TOutline1::TDelBtnClick},
    };
    for (const Button &b : buttons) {
        // Delete removes an item only while the tree has the focus; the fields keep their own key.
        QWidget *scope = b.button == TDelBtn ? TreeView1 : nullptr;
        addShortcut(b.button->text(), {b.keys}, b.handler, scope);
        nameShortcut(b.button, b.keys);
    }
    addShortcut(QStringLiteral("Save"), {QKeySequence(Qt::CTRL | Qt::Key_S)}, &TOutline1::saveToOpenFile);
    addShortcut(QStringLiteral("Add Sub-Item"), {QKeySequence(Qt::Key_Insert)}, &TOutline1::composeChild, TreeView1);
    addShortcut(QStringLiteral("Move Up"), {QKeySequence(Qt::ALT | Qt::Key_Up)}, &TOutline1::moveSelectedUp, TreeView1);
    addShortcut(QStringLiteral("Move Down"), {QKeySequence(Qt::ALT | Qt::Key_Down)}, &TOutline1::moveSelectedDown,
                TreeView1);
    addShortcut(QStringLiteral("Move In"), {QKeySequence(Qt::ALT | Qt::Key_Right)}, &TOutline1::moveSelectedIn,
                TreeView1);
    addShortcut(QStringLiteral("Move Out"), {QKeySequence(Qt::ALT | Qt::Key_Left)}, &TOutline1::moveSelectedOut,
                TreeView1);
    addShortcut(QStringLiteral("Import Outline File"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
                &TOutline1::ImportOutlineFile);
    addShortcut(QStringLiteral("Export Outline"), {QKeySequence(Qt::CTRL | Qt::Key_E)}, &TOutline1::ExportOutline);
    connect(Edit1, &QLineEdit::returnPressed, this,
            [this] { ErrorReport::guarded(QStringLiteral("Add Item"), [this] { TAddItmBtnClick(); }); });

    connect(TreeView1, &OutlineTreeView::externalDropped, this, [this](const QMimeData *data, OutlineItem *target) {
        ErrorReport::guarded(QStringLiteral("Dropping on the outline"), [&] { dropFromOutside(data, target); });
    });
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ErrorReport::guarded(QStringLiteral("Context menu"), [&] { showContextMenu(pos); });
    });
}

void TOutline1::showUndoneItem()
{
    // The panel shows what the undone or redone change left in the item it edits.
    OutlineItem *selected = TreeView1->Selected();
    if (selected && selected == m_editedItem)
        showItemInPanel(selected);
}

void TOutline1::composeChild()
{
    // The panel becomes the empty form of a sub-item of the selected item: "Add Item" or Return
    // adds it.
    clearPanel();
    Edit1->setFocus();
}

void TOutline1::moveSelectedUp()
{
    moveSelected(MoveUp);
}

void TOutline1::moveSelectedDown()
{
    moveSelected(MoveDown);
}

void TOutline1::moveSelectedIn()
{
    moveSelected(MoveIn);
}

void TOutline1::moveSelectedOut()
{
    moveSelected(MoveOut);
}

void TOutline1::setBranchExpanded(OutlineItem *item, bool expanded)
{
    if (!item)
        return;
    std::vector<OutlineItem *> stack{item};
    while (!stack.empty()) {
        OutlineItem *node = stack.back();
        stack.pop_back();
        if (node->count() > 0)
            TreeView1->setExpandedItem(node, expanded);
        for (int i = 0; i < node->count(); ++i)
            stack.push_back(node->child(i));
    }
}

QMenu *TOutline1::buildContextMenu(OutlineItem *item)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TreeContextMenu"));
    auto add = [this, menu](const QString &text, auto &&handler) {
        QAction *action = menu->addAction(text);
        connect(action, &QAction::triggered, this,
                [this, text, handler] { ErrorReport::guarded(text, [&] { handler(); }); });
        return action;
    };
    if (item) {
        add(QStringLiteral("Add Sub-Item"), [this] { composeChild(); });
        add(QStringLiteral("Rename"), [this] { startRename(); });
        add(QStringLiteral("Edit Link…"), [this] { EditLinkClick(); });
        add(QStringLiteral("Open Link"), [this] { LoadBtnClick(); })->setEnabled(!ItemParts::link(*item).isEmpty());
        add(QStringLiteral("Copy Link"), [this] { copyLink(); })->setEnabled(!ItemParts::link(*item).isEmpty());
        add(QStringLiteral("Delete"), [this] { TDelBtnClick(); });
        menu->addSeparator();
        add(QStringLiteral("Cut"), [this] { cutItems(); });
        add(QStringLiteral("Copy"), [this] { copyItems(); });
        add(QStringLiteral("Paste"), [this] { pasteItems(); });
        menu->addSeparator();
        add(QStringLiteral("Move Up"), [this] { moveSelected(MoveUp); })->setEnabled(item->Index() > 0);
        add(QStringLiteral("Move Down"), [this] { moveSelected(MoveDown); })
            ->setEnabled(item->Index() + 1 < item->parentNode()->count());
        add(QStringLiteral("Expand All Below"), [this, item] { setBranchExpanded(item, true); });
        add(QStringLiteral("Collapse All Below"), [this, item] { setBranchExpanded(item, false); });
    } else {
        add(QStringLiteral("Add Item"), [this] { TAddItmBtnClick(); });
        add(QStringLiteral("Expand All"), [this] { TreeView1->ExpandAll(); });
        add(QStringLiteral("Collapse All"), [this] { TreeView1->collapseAll(); });
        add(QStringLiteral("Paste"), [this] { pasteItems(); });
    }
    menu->addSeparator();
    add(QStringLiteral("Import Outline File…"), [this] { ImportOutlineFile(); });
    add(QStringLiteral("Export Outline…"), [this] { ExportOutline(); });
    menu->addSeparator();
    menu->addAction(m_undoAction);
    menu->addAction(m_redoAction);
    return menu;
}

void TOutline1::showContextMenu(const QPoint &pos)
{
    OutlineItem *item = TreeView1->itemAt(pos);
    if (item) {
        TreeView1->select(item);
    } else {
        // On the empty tree: a new item goes to the top level.
        TreeView1->select(nullptr);
        WKLEVEL = 0;
        endEditing();
    }
    QMenu *menu = buildContextMenu(item);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(TreeView1->viewport()->mapToGlobal(pos));
}
