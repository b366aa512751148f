#include "outline/OutlineTreeView.h"

#include "outline/OutlineDelegate.h"
#include "document/OutlineModel.h"
#include "document/RowLayout.h"

#include <QAccessible>
#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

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
    setDragDropOverwriteMode(true);
    setDropIndicatorShown(false);     // the view draws its own: a line between rows, a frame on a row
    setDefaultDropAction(Qt::MoveAction);
    setDragEnabled(false);            // enabled by the first left-button press (see the main window)
    setAcceptDrops(true);
    setObjectName(QStringLiteral("TreeView1"));
    viewport()->setMouseTracking(true);   // the item under the mouse shows its link

    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (const OutlineItem *item = m_model->itemFromIndex(index))
            m_expandedItems.insert(item);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        if (const OutlineItem *item = m_model->itemFromIndex(index))
            m_expandedItems.remove(item);
    });
}

void OutlineTreeView::setModel(QAbstractItemModel *model)
{
    QTreeView::setModel(model);
    m_model = qobject_cast<OutlineModel *>(model);
    if (auto *delegate = qobject_cast<OutlineDelegate *>(itemDelegate()))
        delegate->watch(model);
    // The selection, not the current index, decides: a click on the current row that selects it
    // must show it too.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &OutlineTreeView::selectedItemChanged);
    // The item under the mouse may go with the rows.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        setHovered(nullptr);
        m_expandedItems.clear();   // a new tree: none of its items is expanded yet
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { setHovered(nullptr); });
    // A branch put back (an undone delete, a redone add) is shown as it was when it was taken out.
    connect(model, &QAbstractItemModel::rowsInserted, this, &OutlineTreeView::expandInsertedBranches);
}

void OutlineTreeView::expandInsertedBranches(const QModelIndex &parent, int first, int last)
{
    const OutlineItem *under = parent.isValid() ? m_model->itemFromIndex(parent) : m_model->root();
    std::vector<const OutlineItem *> stack;
    for (int row = first; row <= last && row < under->count(); ++row)
        stack.push_back(under->child(row));
    bool layoutPending = false;
    while (!stack.empty()) {
        const OutlineItem *item = stack.back();
        stack.pop_back();
        if (!m_expandedItems.contains(item) || item->count() == 0)
            continue;
        if (!layoutPending) {
            scheduleRowsLayout();   // each expand then only records the item
            layoutPending = true;
        }
        setExpanded(m_model->indexFromItem(item), true);
        for (int i = 0; i < item->count(); ++i)
            stack.push_back(item->child(i));
    }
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
            if (child->count() > 0 && m_expandedItems.contains(child))
                stack.push_back(child);
        }
    }
    return total;
}

const OutlineItem *OutlineTreeView::Selected() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->itemFromIndex(rows.first());
}

void OutlineTreeView::select(const OutlineItem *item)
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
    scheduleRowsLayout();
    std::vector<const OutlineItem *> stack{m_model->root()};
    while (!stack.empty()) {
        const OutlineItem *node = stack.back();
        stack.pop_back();
        for (int i = 0; i < node->count(); ++i) {
            const OutlineItem *child = node->child(i);
            if (child->count() > 0) {
                m_expandedItems.insert(child);
                setExpanded(m_model->indexFromItem(child), true);
                stack.push_back(child);
            }
        }
    }
}

void OutlineTreeView::setExpandedItem(const OutlineItem *item, bool expanded)
{
    if (!item)
        return;
    if (expanded)
        m_expandedItems.insert(item);
    else
        m_expandedItems.remove(item);
    setExpanded(m_model->indexFromItem(item), expanded);
}

void OutlineTreeView::finishRename()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QRegion OutlineTreeView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    if (selection.isEmpty())
        return region;
    const int height = viewport()->height();
    for (QModelIndex row = indexAt(QPoint(0, 0)); row.isValid(); row = indexBelow(row)) {
        const QRect rect = visualRect(row);
        if (rect.top() >= height)
            break;
        if (selection.contains(row))
            region += QRect(0, rect.top(), viewport()->width(), rect.height());
    }
    return region;
}

const OutlineItem *OutlineTreeView::itemAt(const QPoint &viewportPos) const
{
    return m_model->itemFromIndex(indexAt(viewportPos));
}

void OutlineTreeView::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->position().toPoint());
    QTreeView::mousePressEvent(event);
}

OutlineTreeView::DropZone OutlineTreeView::zoneAt(const QRect &row, int y)
{
    const int quarter = row.height() / 4;
    if (y < row.top() + quarter)
        return DropZone::Before;
    if (y >= row.bottom() + 1 - quarter)
        return DropZone::After;
    return DropZone::On;
}

bool OutlineTreeView::isOwnDrag(const QDropEvent *event) const
{
    return event->source() == this && m_model && m_model->draggedItem();
}

void OutlineTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isOwnDrag(event) && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void OutlineTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isOwnDrag(event)) {
        if (event->mimeData()->hasUrls()) {
            const QModelIndex index = indexAt(event->position().toPoint());
            m_dropRow = index.isValid() ? visualRect(index) : QRect();
            m_dropZone = DropZone::On;
            viewport()->update();
            event->acceptProposedAction();
            return;
        }
        QTreeView::dragMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    m_dropRow = index.isValid() ? visualRect(index) : QRect();
    m_dropZone = index.isValid() ? zoneAt(m_dropRow, pos.y()) : DropZone::On;
    viewport()->update();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void OutlineTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    clearDropIndicator();
    QTreeView::dragLeaveEvent(event);
}

void OutlineTreeView::dropEvent(QDropEvent *event)
{
    if (!isOwnDrag(event)) {
        clearDropIndicator();
        if (event->mimeData()->hasUrls()) {
            event->acceptProposedAction();
            emit externalDropped(event->mimeData(), m_model->itemFromIndex(indexAt(event->position().toPoint())));
            return;
        }
        QTreeView::dropEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const OutlineItem *target = m_model->itemFromIndex(index);
    const DropZone zone = index.isValid() ? zoneAt(visualRect(index), pos.y()) : DropZone::On;
    const OutlineItem *dragged = m_model->takeDraggedItem();
    clearDropIndicator();
    // Not a move for the drag's source: the owner moves the item; the view must not remove rows.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    emit itemDropped(dragged, target, zone);
}

void OutlineTreeView::clearDropIndicator()
{
    m_dropRow = QRect();
    viewport()->update();
}

void OutlineTreeView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (m_dropRow.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const int left = m_dropRow.left();
    const int right = viewport()->width() - 1;
    switch (m_dropZone) {
    case DropZone::Before:
        painter.drawLine(left, m_dropRow.top() + 1, right, m_dropRow.top() + 1);
        break;
    case DropZone::After:
        painter.drawLine(left, m_dropRow.bottom(), right, m_dropRow.bottom());
        break;
    case DropZone::On:
        painter.drawRect(m_dropRow.adjusted(1, 1, -2, -2));
        break;
    }
}

void OutlineTreeView::resizeEvent(QResizeEvent *event)
{
    // The comments wrap to the row's width, so a row's height follows the view's width. Asked
    // for before the base class updates its geometry, which then lays the rows out once.
    if (rowsWidth() != m_laidOutWidth)
        scheduleRowsLayout();
    QTreeView::resizeEvent(event);
}

int OutlineTreeView::rowsWidth() const
{
    const QScrollBar *bar = verticalScrollBar();
    if (bar->isVisibleTo(this) || verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this))
        return viewport()->width();
    return viewport()->width() - bar->sizeHint().width();
}

void OutlineTreeView::scheduleRowsLayout()
{
    m_layoutPending = true;
    scheduleDelayedItemsLayout();
}

void OutlineTreeView::reset()
{
    QTreeView::reset();   // lays the rows out before the next paint
    m_layoutPending = true;
}

void OutlineTreeView::doItemsLayout()
{
    m_layoutPending = false;
    m_laidOutWidth = rowsWidth();
    QTreeView::doItemsLayout();
    if (m_scrollTarget.isValid()) {
        const QModelIndex target = m_scrollTarget;
        m_scrollTarget = QPersistentModelIndex();
        QTreeView::scrollTo(target, m_scrollHint);
    }
}

// With the rows still to be laid out, what a change of the selection or a scroll needs of them
// waits for that layout: the whole viewport is painted after it anyway. Not while an editor is
// open (it is closed by the base class) nor for assistive technology, which is told at once.
bool OutlineTreeView::canWaitForLayout() const
{
    return m_layoutPending && state() != EditingState && !QAccessible::isActive();
}

void OutlineTreeView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!canWaitForLayout()) {
        QTreeView::scrollTo(index, hint);
        return;
    }
    m_scrollTarget = index;
    m_scrollHint = hint;
}

void OutlineTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (!canWaitForLayout()) {
        QTreeView::currentChanged(current, previous);
        return;
    }
    if (current.isValid() && hasAutoScroll())
        scrollTo(current);
    setAttribute(Qt::WA_InputMethodEnabled, current.isValid() && (current.flags() & Qt::ItemIsEditable));
}

void OutlineTreeView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!canWaitForLayout())
        QTreeView::selectionChanged(selected, deselected);
}

void OutlineTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const OutlineItem *item = m_model ? m_model->itemFromIndex(index) : nullptr;
    const int band = item ? RowLayout::firstLineBand(*item, RowLayout::fontOf(*item, font())) : rect.height();
    const int below = rect.height() - band;
    if (below <= 0) {
        QTreeView::drawBranches(painter, rect, index);
        return;
    }
    // The style centres the arrow in the rectangle it is given. One that reaches as far above
    // the row as the row goes on below the band puts the arrow level with the name's first
    // line, and its background still covers the whole row.
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    QTreeView::drawBranches(painter, rect.adjusted(0, -below, 0, 0), index);
    painter->restore();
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

void OutlineTreeView::setHovered(const OutlineItem *item)
{
    if (item == m_hovered)
        return;
    m_hovered = item;
    emit hoveredItemChanged(item);
}

QPixmap OutlineTreeView::dragPicture(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QRect row = visualRect(index);
    option.rect = QRect(QPoint(0, 0), QSize(qMin(row.width(), kDragPictureWidth), row.height()));
    option.state |= QStyle::State_Selected;
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(option.rect.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setOpacity(0.75);
    itemDelegateForIndex(index)->paint(&painter, option, index);
    return picture;
}

void OutlineTreeView::startDrag(Qt::DropActions supportedActions)
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    QMimeData *data = model()->mimeData(rows);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(dragPicture(rows.first()));
    drag->setHotSpot(kDragHotSpot);
    // The drop is carried out by the outline's owner (see dropEvent); nothing is removed here.
    drag->exec(supportedActions, defaultDropAction());
}
