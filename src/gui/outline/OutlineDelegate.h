#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <functional>

class OutlineItem;

// Paints an outline item's parts where RowLayout places them on screen, over the style's own
// drawing of the row, and makes each row as high as that layout. Adds a mark on the icon of an
// item that has a link (a broken one when its file is gone) and the highlight of the items a
// search found; opens the inline editor of a rename over the name label.
class OutlineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Row heights are kept per item until the item changes or leaves the model.
    void watch(QAbstractItemModel *model);

    // Which rows are painted highlighted (none while unset).
    void setHighlight(std::function<bool(const OutlineItem *)> isHighlighted);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // The rename editor takes no more characters than a name holds.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

signals:
    // The text typed in the rename editor has reached the most a name holds.
    void nameLimitReached(int limit);

private:
    // A row's height as laid out for a width, an item height and an item font.
    struct RowHeight
    {
        int rowWidth;
        int itemHeight;
        const void *font;
        int height;
    };
    void forgetHeights() const;

    std::function<bool(const OutlineItem *)> m_isHighlighted;
    // Laying out a row measures its texts; the view asks for the heights of many rows at each
    // change of the tree, so they are kept.
    mutable QHash<const OutlineItem *, RowHeight> m_heights;
    mutable QFont m_heightsFont;
};
