#pragma once

#include <QTreeView>

class OutlineItem;
class OutlineModel;

// The tree view of the outline: one column, single selection, rows as high as their items,
// items moved by drag and drop once dragging has been enabled.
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
    OutlineItem *Selected() const;
    void select(OutlineItem *item);     // nullptr deselects
    void ExpandAll();
    void setExpandedItem(OutlineItem *item, bool expanded);
    OutlineItem *itemAt(const QPoint &viewportPos) const;
signals:
    void selectedItemChanged();
    void mousePressed(Qt::MouseButton button, const QPoint &viewportPos);
    // The mouse is now over item (nullptr: over no item, or out of the view).
    void hoveredItemChanged(OutlineItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void setHovered(OutlineItem *item);

    OutlineModel *m_model = nullptr;
    OutlineItem *m_hovered = nullptr;
};
