// The main window's keyboard shortcuts, undo and redo, and the tree's context menu.
#include "app/TOutline1.h"

#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"

#include "app/OutlineActions.h"

#include <QAction>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// Runs after the controls exist, since it uses Edit1, TreeView1 and the buttons. The order inside
// matters too: m_actions comes first because the two add methods fill it, and buildContextMenus()
// comes last because it looks actions up by name and puts m_undoAction and m_redoAction into the
// menus.
void TOutline1::buildActions()
{
    m_actions = new OutlineActions(this);
    m_actions->setBeforeEachCommand([this] { commitPendingEdit(); });
    QUndoStack *stack = m_document.undoStack();
    // The undo stack makes this action and keeps its enabled state in step with whether there is
    // anything to undo. The window is its parent and so owns it.
    m_undoAction = stack->createUndoAction(this, QStringLiteral("Undo"));
    m_undoAction->setObjectName(QStringLiteral("UndoAction"));
    m_undoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    m_redoAction = stack->createRedoAction(this, QStringLiteral("Redo"));
    m_redoAction->setObjectName(QStringLiteral("RedoAction"));
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction *action : {m_undoAction, m_redoAction}) {
        action->setShortcutVisibleInContextMenu(true);
        // A shortcut works only for an action that belongs to a widget; adding it to the window
        // makes Ctrl+Z work without a menu being open.
        addAction(action);
        // The stack connected its own undo or redo to triggered when it created the action, and Qt
        // calls slots in the order of connection, so showUndoneItem() sees the outline after the
        // change.
        connect(action, &QAction::triggered, this, [this] { showUndoneItem(); });
    }
    // The path under the name follows every change that moves or renames the item shown or an
    // item above it.
    connect(stack, &QUndoStack::indexChanged, this, [this] { showShownItemPath(); });
    connect(&m_document, &OutlineDocument::itemMoved, this, [this] { showShownItemPath(); });
    connect(&m_document, &OutlineDocument::itemChanged, this, [this] { showShownItemPath(); });

    addButtonCommands();
    addTreeCommands();
    // Return goes through the action of the Add Item button instead of calling TAddItmBtnClick()
    // directly, so it takes the same path as the button and does nothing while that action is
    // disabled.
    connect(Edit1, &QLineEdit::returnPressed, m_actions->action(QStringLiteral("TAddItmBtn")), &QAction::trigger);

    connect(TreeView1, &OutlineTreeView::externalDropped, this, [this](const QMimeData *data, const OutlineItem *target) {
        ErrorReport::guarded(QStringLiteral("Dropping on the outline"), [&] { dropFromOutside(data, target); });
    });
    // With this policy the tree emits customContextMenuRequested instead of handling the event
    // itself; without it the connection below would never be called.
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ErrorReport::guarded(QStringLiteral("Context menu"), [&] { showContextMenu(pos); });
    });
    buildContextMenus();
}

// The tool bar's and the panel's buttons, each with its command.
void TOutline1::addButtonCommands()
{
    struct Command
    {
        QPushButton *button;
        QString text;   // what an error report names
        QList<QKeySequence> keys;
        void (TOutline1::*handler)();
    };
    // The button pointers are copied here, so the buttons must have been made before. Two commands
    // read "Save": Ctrl+Shift+S here runs TSaveBtnClick(), while Ctrl+S is SaveAction in
    // addTreeCommands() and runs saveToOpenFile().
    const Command commands[] = {
        {OpenBtn, QStringLiteral("Open"), {QKeySequence(Qt::CTRL | Qt::Key_O)}, &TOutline1::OpenBtnClick},
        {TAddItmBtn, QStringLiteral("Add Item"), {}, &TOutline1::TAddItmBtnClick},
        {NewBtn, QStringLiteral("New"), {QKeySequence(Qt::CTRL | Qt::Key_N)}, &TOutline1::NewBtnClick},
        {TSaveBtn, QStringLiteral("Save"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, &TOutline1::TSaveBtnClick},
        {TDelBtn, QStringLiteral("Delete"), {QKeySequence(Qt::Key_Delete)}, &TOutline1::TDelBtnClick},
        {UndoBtn, QStringLiteral("UnSelect"), {}, &TOutline1::UndoBtnClick},
        {RefreshBtn, QStringLiteral("Refresh"), {}, &TOutline1::RefreshBtnClick},
        {ImprtBtn, QStringLiteral("Import"), {}, &TOutline1::ImprtBtnClick},
        {LoadBtn, QStringLiteral("Go"), {}, &TOutline1::LoadBtnClick},
        {PrntBtn, QStringLiteral("Print"), {QKeySequence(Qt::CTRL | Qt::Key_P)}, &TOutline1::PrntBtnClick},
        {OptnBtn, QStringLiteral("Options"), {}, &TOutline1::OptnBtnClick},
        {HelpBtn, QStringLiteral("Help"), {QKeySequence(Qt::Key_F1)}, &TOutline1::HelpBtnClick},
        {TQuitBtn, QStringLiteral("Quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, &TOutline1::TQuitBtnClick},
    };
    for (const Command &c : commands) {
        // Delete removes an item only while the tree has the focus; the fields keep their own key.
        QWidget *scope = c.button == TDelBtn ? TreeView1 : nullptr;
        // The lambda outlives this method but the table does not, so it captures a copy of the
        // member pointer; a reference to c would dangle once the method returns.
        const auto handler = c.handler;
        // The button's object name becomes the command's name, so it must be set by now.
        // buildContextMenus() finds "TDelBtn" and "TAddItmBtn" by it, and buildActions() connects
        // Return to the latter.
        m_actions->bind(c.button, m_actions->add(c.button->objectName(), c.text, c.keys,
                                                 [this, handler] { (this->*handler)(); }, scope));
    }
}

// Commands of the keys and the context menus, without a button of their own.
void TOutline1::addTreeCommands()
{
    // Like the table of the buttons, but each row carries its own name, because there is no button
    // to take one from. Handlers take no arguments and return nothing.
    struct Command
    {
        const char *name;
        QString text;
        QList<QKeySequence> keys;
        void (TOutline1::*handler)();
        bool inTree;   // the key works only while the tree has the focus
    };
    // The names are keys: the menus, contextMenuFor() and the loop for the clipboard commands look
    // actions up by them, so a renamed row must be renamed there too. Rows without keys have
    // inTree false, since the flag concerns only where a key works.
    const Command commands[] = {
        {"SaveAction", QStringLiteral("Save"), {QKeySequence(Qt::CTRL | Qt::Key_S)}, &TOutline1::saveToOpenFile, false},
        {"AddSubItemAction", QStringLiteral("Add Sub-Item"), {QKeySequence(Qt::Key_Insert)}, &TOutline1::composeChild, true},
        {"RenameAction", QStringLiteral("Rename"), {}, &TOutline1::startRename, false},
        {"EditLinkAction", QStringLiteral("Edit Link…"), {}, &TOutline1::EditLinkClick, false},
        {"OpenLinkAction", QStringLiteral("Open Link"), {}, &TOutline1::LoadBtnClick, false},
        {"CopyLinkAction", QStringLiteral("Copy Link"), {}, &TOutline1::copyLink, false},
        {"CutAction", QStringLiteral("Cut"), {QKeySequence(Qt::CTRL | Qt::Key_X)}, &TOutline1::cutItems, true},
        {"CopyAction", QStringLiteral("Copy"), {QKeySequence(Qt::CTRL | Qt::Key_C)}, &TOutline1::copyItems, true},
        {"PasteAction", QStringLiteral("Paste"), {QKeySequence(Qt::CTRL | Qt::Key_V)}, &TOutline1::pasteItems, true},
        {"MoveUpAction", QStringLiteral("Move Up"), {QKeySequence(Qt::ALT | Qt::Key_Up)}, &TOutline1::moveSelectedUp, true},
        {"MoveDownAction", QStringLiteral("Move Down"), {QKeySequence(Qt::ALT | Qt::Key_Down)}, &TOutline1::moveSelectedDown, true},
        {"MoveInAction", QStringLiteral("Move In"), {QKeySequence(Qt::ALT | Qt::Key_Right)}, &TOutline1::moveSelectedIn, true},
        {"MoveOutAction", QStringLiteral("Move Out"), {QKeySequence(Qt::ALT | Qt::Key_Left)}, &TOutline1::moveSelectedOut, true},
        {"ExpandBelowAction", QStringLiteral("Expand All Below"), {}, &TOutline1::expandSelectedBranch, false},
        {"CollapseBelowAction", QStringLiteral("Collapse All Below"), {}, &TOutline1::collapseSelectedBranch, false},
        {"ExpandAllAction", QStringLiteral("Expand All"), {}, &TOutline1::expandAll, false},
        {"CollapseAllAction", QStringLiteral("Collapse All"), {}, &TOutline1::collapseAll, false},
        {"ImportOutlineAction", QStringLiteral("Import Outline File…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
         &TOutline1::ImportOutlineFile, false},
        {"ExportOutlineAction", QStringLiteral("Export Outline…"), {QKeySequence(Qt::CTRL | Qt::Key_E)},
         &TOutline1::ExportOutline, false},
        {"FindAction", QStringLiteral("Find"), {QKeySequence(Qt::CTRL | Qt::Key_F)}, &TOutline1::showFindBar, false},
        {"FindNextAction", QStringLiteral("Find Next"), {QKeySequence(Qt::Key_F3)}, &TOutline1::findNext, false},
        {"FindPreviousAction", QStringLiteral("Find Previous"), {QKeySequence(Qt::SHIFT | Qt::Key_F3)},
         &TOutline1::findPrevious, false},
        {"SearchAction", QStringLiteral("Find in All Outlines…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
         &TOutline1::showSearchWindow, false},
        {"LinkCheckAction", QStringLiteral("Check Links…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
         &TOutline1::showLinkCheckWindow, false},
    };
    for (const Command &c : commands) {
        const auto handler = c.handler;
        m_actions->add(QLatin1String(c.name), c.text, c.keys, [this, handler] { (this->*handler)(); },
                       c.inTree ? TreeView1 : nullptr);
    }
    // In the tree, Ctrl+C, Ctrl+X and Ctrl+V copy items; in a text field they copy text.
    for (const char *name : {"CutAction", "CopyAction", "PasteAction"})
        m_actions->action(QLatin1String(name))->setShortcutContext(Qt::WidgetShortcut);
}

// Runs after each undo or redo. The panel is refilled only if the selected item is the one it
// edits; otherwise, as when m_editedItem is null while a new item is composed, the typed text
// stays.
void TOutline1::showUndoneItem()
{
    // The panel shows what the undone or redone change left in the item it edits.
    const OutlineItem *selected = TreeView1->Selected();
    if (selected && selected == m_editedItem)
        showItemInPanel(selected);
}

// The selection is left as it is, because the selected item is to be the parent of the new one.
void TOutline1::composeChild()
{
    // The panel becomes the empty form of a sub-item of the selected item: "Add Item" or Return
    // adds it.
    clearPanel();
    Edit1->setFocus();
}

// This and the next three methods fix the step, because the command table holds handlers without
// parameters. Alt+Up, for example, triggers MoveUpAction, which calls this method and so
// moveSelected() with Step::Up.
void TOutline1::moveSelectedUp()
{
    moveSelected(OutlineEditor::Step::Up);
}

void TOutline1::moveSelectedDown()
{
    moveSelected(OutlineEditor::Step::Down);
}

void TOutline1::moveSelectedIn()
{
    moveSelected(OutlineEditor::Step::In);
}

void TOutline1::moveSelectedOut()
{
    moveSelected(OutlineEditor::Step::Out);
}

// Sets the state of item and of everything below it, including nodes hidden in a collapsed parent.
// After a collapse, opening item again therefore shows its sub-items closed as well.
void TOutline1::setBranchExpanded(const OutlineItem *item, bool expanded)
{
    if (!item)
        return;
    // An explicit stack takes the place of recursion. For A with children B and C, A is handled
    // first, then C with all below it, then B, because the last child pushed is taken first; the
    // result does not depend on that order.
    std::vector<const OutlineItem *> stack{item};
    while (!stack.empty()) {
        const OutlineItem *node = stack.back();
        stack.pop_back();
        // An item without children has nothing to expand and is skipped.
        if (node->count() > 0)
            TreeView1->setExpandedItem(node, expanded);
        for (int i = 0; i < node->count(); ++i)
            stack.push_back(node->child(i));
    }
}

// With nothing selected, setBranchExpanded() gets nullptr and does nothing; the same holds for
// collapsing.
void TOutline1::expandSelectedBranch()
{
    setBranchExpanded(TreeView1->Selected(), true);
}

void TOutline1::collapseSelectedBranch()
{
    setBranchExpanded(TreeView1->Selected(), false);
}

void TOutline1::expandAll()
{
    TreeView1->ExpandAll();
}

void TOutline1::collapseAll()
{
    TreeView1->collapseAll();
}

// Both menus are built once and shown again each time. They hold the same QAction objects that the
// keys trigger, so enabling or disabling one for a menu affects its key as well.
void TOutline1::buildContextMenus()
{
    // Adds the named commands in order, an empty name standing for a separator, and then the
    // ending both menus share: the commands for whole outlines, then undo and redo.
    const auto fill = [this](QMenu *menu, const std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (!*name)
                menu->addSeparator();
            else
                menu->addAction(m_actions->action(QLatin1String(name)));
        }
        menu->addSeparator();
        for (const char *name : {"SearchAction", "LinkCheckAction", "ImportOutlineAction", "ExportOutlineAction"})
            menu->addAction(m_actions->action(QLatin1String(name)));
        menu->addSeparator();
        menu->addAction(m_undoAction);
        menu->addAction(m_redoAction);
    };
    m_itemMenu = new QMenu(this);
    m_itemMenu->setObjectName(QStringLiteral("TreeContextMenu"));
    fill(m_itemMenu, {"AddSubItemAction", "RenameAction", "EditLinkAction", "OpenLinkAction", "CopyLinkAction", "TDelBtn",
                      "", "CutAction", "CopyAction", "PasteAction", "", "MoveUpAction", "MoveDownAction",
                      "ExpandBelowAction", "CollapseBelowAction"});
    m_emptyMenu = new QMenu(this);
    m_emptyMenu->setObjectName(QStringLiteral("EmptyTreeContextMenu"));
    fill(m_emptyMenu, {"TAddItmBtn", "ExpandAllAction", "CollapseAllAction", "PasteAction"});
    // The keys of these commands work on whatever is selected; only the menu shows them disabled.
    for (QMenu *menu : {m_itemMenu, m_emptyMenu}) {
        // Must name the same four actions that contextMenuFor() disables. If MoveUpAction were
        // left out, a menu opened on a first sibling would leave Alt+Up dead for the items
        // selected afterwards.
        connect(menu, &QMenu::aboutToHide, this, [this] {
            for (const char *name : {"OpenLinkAction", "CopyLinkAction", "MoveUpAction", "MoveDownAction"})
                m_actions->action(QLatin1String(name))->setEnabled(true);
        });
    }
}

// Changes the shared actions as well as choosing the menu, so call it just before showing the
// result: the actions stay disabled until one of the menus hides. For nullptr all four are
// disabled and the menu of the empty tree is returned.
QMenu *TOutline1::contextMenuFor(const OutlineItem *item)
{
    // The commands that make no sense for this item are shown, but not enabled.
    const bool hasLink = item && !ItemParts::link(*item).isEmpty();
    for (const char *name : {"OpenLinkAction", "CopyLinkAction"})
        m_actions->action(QLatin1String(name))->setEnabled(hasLink);
    // Index() counts from 0 among the siblings. Of three, the first (0) cannot move up, and the
    // last cannot move down, as 2 + 1 < 3 is false; an only child can do neither.
    m_actions->action(QStringLiteral("MoveUpAction"))->setEnabled(item && item->Index() > 0);
    // parentNode() is used without a check, so a top-level item must have a parent node too.
    m_actions->action(QStringLiteral("MoveDownAction"))
        ->setEnabled(item && item->Index() + 1 < item->parentNode()->count());
    return item ? m_itemMenu : m_emptyMenu;
}

void TOutline1::showContextMenu(const QPoint &pos)
{
    const OutlineItem *item = TreeView1->itemAt(pos);
    if (item) {
        // The menu's commands work on the selection and not on the item under the pointer, so the
        // clicked item has to be selected before one can be chosen.
        TreeView1->select(item);
    } else {
        // On the empty tree: a new item goes to the top level.
        TreeView1->select(nullptr);
        m_editor.clearCurrent();
        endEditing();
    }
    QMenu *menu = contextMenuFor(item);
    // popup() returns at once, while the menu is still open. That is why the actions are enabled
    // again on aboutToHide and not after this call. The position is relative to the viewport, as
    // it is for any scroll area, so the viewport maps it to the screen.
    menu->popup(TreeView1->viewport()->mapToGlobal(pos));
}
