/*
 * Paints a search hit as two lines of text over the style's normal item background. paint fetches
 * the hit straight from the model, lets the style draw the selection, then has drawLine lay out
 * the place, the field name and the snippet. sizeHint reserves the height that paint uses, so the
 * two must change together.
 */
#include "search/SearchHitDelegate.h"

#include "search/SearchHitModel.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kPadding = 4;

const SearchHit *hitAt(const QModelIndex &index)
{
    // Gives nullptr for an index of another model, such as a proxy, and paint then draws nothing.
    const auto *model = qobject_cast<const SearchHitModel *>(index.model());
    return model && index.row() < model->count() ? &model->hit(index.row()) : nullptr;
}

// Draws text on one line from `left`, cut with "…" at `right`; `marks` are highlighted.
void drawLine(QPainter *painter, const QString &text, const QFont &font, const QList<std::pair<int, int>> &marks,
              const QPalette &palette, bool selected, int left, int top, int right)
{
    const QFontMetrics metrics(font);
    // Eliding on the right keeps the start of the text, so the marks' offsets still hold in the
    // shortened string.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, right - left);
    QTextLayout layout(shown, font);
    QList<QTextLayout::FormatRange> formats;
    for (const auto &[start, length] : marks) {
        if (start >= shown.size())
            continue;
        QTextLayout::FormatRange range;
        range.start = start;
        // Cuts a mark at the end of the shown text: with 20 characters shown, a mark at 15 of
        // length 10 becomes 5 long, and one starting at 20 is skipped above.
        range.length = std::min(length, int(shown.size()) - start);
        range.format.setBackground(QColor(255, 226, 110));
        range.format.setForeground(Qt::black);
        range.format.setFontWeight(QFont::Bold);
        formats << range;
    }
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(right - left);
    layout.endLayout();
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(left, top));
}

} // namespace

void SearchHitDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const SearchHit *hit = hitAt(index);
    if (!hit)
        return;
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption fills in the model's display text; it is cleared afterwards so that the
    // style does not draw it beneath the two lines.
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    const QRect area = option.rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    QFont placeFont = option.font;
    placeFont.setBold(true);
    const int lineHeight = QFontMetrics(option.font).height();
    drawLine(painter, SearchHitModel::placeText(*hit), placeFont, {}, option.palette, selected, area.left(),
             area.top(), area.right());
    // The field, then the snippet.
    QFont fieldFont = option.font;
    fieldFont.setItalic(true);
    const QString field = SearchFields::nameOf(hit->field) + QStringLiteral(": ");
    // Measured in the italic font it is drawn with, so the snippet starts right after the colon
    // and space.
    const int fieldWidth = QFontMetrics(fieldFont).horizontalAdvance(field);
    drawLine(painter, field, fieldFont, {}, option.palette, selected, area.left(), area.top() + lineHeight,
             area.right());
    drawLine(painter, hit->snippet, option.font, hit->marks, option.palette, selected, area.left() + fieldWidth,
             area.top() + lineHeight, area.right());
    painter->restore();
}

QSize SearchHitDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Two lines plus padding above and below: a font 16 pixels high gives 2 * 16 + 2 * 4 = 40.
    return {option.rect.width(), 2 * QFontMetrics(option.font).height() + 2 * kPadding};
}
