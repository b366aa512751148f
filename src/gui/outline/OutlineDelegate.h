#pragma once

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

    // Which rows are painted highlighted (none while unset).
    void setHighlight(std::function<bool(const OutlineItem *)> isHighlighted);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    std::function<bool(const OutlineItem *)> m_isHighlighted;
};
