#include "outline/OutlineTreeView.h"

#include "outline/OutlineDelegate.h"
#include "document/OutlineModel.h"

#include <QHeaderView>
#include <QMouseEvent>

OutlineTreeView::OutlineTreeView(QWidget *parent) : QTreeView(parent)
{
    setItemDelegate(new OutlineDelegate(this));
    setHeaderHidden(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Renaming in place: F2 or a slow second click on the selected item.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setUniformRowHeights(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragDropOverwriteMode(true);   // a drop lands on an item or on empty space, never between rows
    setDefaultDropAction(Qt::MoveAction);
    setDragEnabled(false);            // enabled by the first left-button press (see the main window)
    setAcceptDrops(true);
    setObjectName(QStringLiteral("TreeView1"));
    viewport()->setMouseTracking(true);   // the item under the mouse shows its link

    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (OutlineItem *item = m_model->itemFromIndex(index))
            item->expanded = true;
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (OutlineItem *item = m_model->itemFromIndex(index))
            item->expanded = false;
    });
}

void OutlineTreeView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    m_model = qobject_cast<OutlineModel *>(model);
    // The selection, not the current index, decides: a click on the current row that selects it
    // must show it too.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &OutlineTreeView::selectedItemChanged);
    // The item under the mouse may go with the rows.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { setHovered(nullptr); });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { setHovered(nullptr); });
}

int OutlineTreeView::Count() const
{
    return m_model->Count();
}

int OutlineTreeView::GlobalCount() const
{
    int total = 0;
    std::vector<const OutlineItem *> stack{m_model->root()};
    while (!stack.empty()) {
        const OutlineItem *node = stack.back();
        stack.pop_back();
        total += node->count();
        for (int i = 0; i < node->count(); ++i) {
            const OutlineItem *child = node->child(i);
            if (child->expanded && child->count() > 0)
                stack.push_back(child);
        }
    }
    return total;
}

OutlineItem *OutlineTreeView::Selected() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->itemFromIndex(rows.first());
}

void OutlineTreeView::select(OutlineItem *item)
{
    if (!item) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex index = m_model->indexFromItem(item);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void OutlineTreeView::ExpandAll()
{
    // Only items with sub-items are expanded: an item added later under a leaf then costs the
    // view no new layout of every row. With a layout pending, each expand only records the item.
    scheduleDelayedItemsLayout();
    std::vector<OutlineItem *> stack{m_model->root()};
    while (!stack.empty()) {
        OutlineItem *node = stack.back();
        stack.pop_back();
        for (int i = 0; i < node->count(); ++i) {
            OutlineItem *child = node->child(i);
            if (child->count() > 0) {
                child->expanded = true;
                setExpanded(m_model->indexFromItem(child), true);
                stack.push_back(child);
            }
        }
    }
}

void OutlineTreeView::setExpandedItem(OutlineItem *item, bool expanded)
{
    if (!item)
        return;
    item->expanded = expanded;
    setExpanded(m_model->indexFromItem(item), expanded);
}

OutlineItem *OutlineTreeView::itemAt(const QPoint &viewportPos) const
{
    return m_model->itemFromIndex(indexAt(viewportPos));
}

void OutlineTreeView::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->position().toPoint());
    QTreeView::mousePressEvent(event);
}

void OutlineTreeView::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(itemAt(event->position().toPoint()));
    QTreeView::mouseMoveEvent(event);
}

bool OutlineTreeView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        setHovered(nullptr);
    return QTreeView::viewportEvent(event);
}

void OutlineTreeView::setHovered(OutlineItem *item)
{
    if (item == m_hovered)
        return;
    m_hovered = item;
    emit hoveredItemChanged(item);
}
