#pragma once

#include <QPersistentModelIndex>
#include <QSet>
#include <QTreeView>

class OutlineItem;
class OutlineModel;
class QMimeData;

// The tree view of the outline: one column, single selection, rows as high as their items' laid
// out parts (so a change of width lays the rows out again), the branch arrow level with the
// name's first line, items moved by drag and drop once dragging has been enabled.
//
// Laying out the rows walks every shown row, so it is done once when it is due (a load, a change
// of width): a selection or a scroll asked for before it is carried out with it instead of laying
// the rows out at once.
class OutlineTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit OutlineTreeView(QWidget *parent = nullptr);

    // The view shows an outline model it does not own (the document's).
    void setModel(QAbstractItemModel *model) override;
    OutlineModel *outline() const { return m_model; }
    int Count() const;
    // Items in display order: top-level items and the sub-items of expanded items.
    int GlobalCount() const;
    const OutlineItem *Selected() const;
    void select(const OutlineItem *item);     // nullptr deselects
    void ExpandAll();
    void setExpandedItem(const OutlineItem *item, bool expanded);
    // Whether the view shows the item's sub-items (kept for a branch taken out, so an undo puts it
    // back as it was).
    bool isExpandedItem(const OutlineItem *item) const { return m_expandedItems.contains(item); }
    // A name being typed in the tree is taken as if Return had been pressed.
    void finishRename();
    const OutlineItem *itemAt(const QPoint &viewportPos) const;
    // The width the rows are laid out for: the viewport's with its vertical scroll bar shown,
    // so that the scroll bar coming or going does not lay every row out again.
    int rowsWidth() const;

    void reset() override;
    void doItemsLayout() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // Where a drop lands relative to the row under it: the upper and lower quarters put the
    // dragged item before or after that row, the middle makes it a sub-item.
    enum class DropZone { Before, On, After };
    static DropZone zoneAt(const QRect &row, int y);

signals:
    void selectedItemChanged();
    // A dragged item of this tree was dropped: on target (nullptr: empty space), in zone.
    void itemDropped(const OutlineItem *dragged, const OutlineItem *target, OutlineTreeView::DropZone zone);
    // Files, folders or links dragged from another program were dropped on target (nullptr:
    // empty space).
    void externalDropped(const QMimeData *data, const OutlineItem *target);
    void mousePressed(Qt::MouseButton button, const QPoint &viewportPos);
    // The mouse is now over item (nullptr: over no item, or out of the view).
    void hoveredItemChanged(const OutlineItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    // Only the rows on screen: the base class measures every row between the first one shown
    // and a selected row far away.
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void resizeEvent(QResizeEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    // The dragged row's picture hangs below and right of the pointer, so the line that shows
    // where the drop lands stays in sight.
    void startDrag(Qt::DropActions supportedActions) override;

public:
    // The picture a drag of index shows: the row, see-through, at most kDragPictureWidth wide.
    QPixmap dragPicture(const QModelIndex &index) const;
    static constexpr int kDragPictureWidth = 320;
    static constexpr QPoint kDragHotSpot{-14, -18};

private:
    bool isOwnDrag(const QDropEvent *event) const;
    void clearDropIndicator();
    void setHovered(const OutlineItem *item);
    void expandInsertedBranches(const QModelIndex &parent, int first, int last);
    void scheduleRowsLayout();
    bool canWaitForLayout() const;

    OutlineModel *m_model = nullptr;
    const OutlineItem *m_hovered = nullptr;
    int m_laidOutWidth = -1;    // the width the rows' heights were worked out for
    bool m_layoutPending = false;   // every row is laid out again before the next paint
    QPersistentModelIndex m_scrollTarget;   // scrolled to once the rows are laid out
    ScrollHint m_scrollHint = EnsureVisible;
    QRect m_dropRow;            // the row a drag is over (empty: none)
    DropZone m_dropZone = DropZone::On;
    // The items shown expanded; the view, not the outline, knows which are.
    QSet<const OutlineItem *> m_expandedItems;
};
