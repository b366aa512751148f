#include "outline/OutlineDelegate.h"

#include "document/ItemLink.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "document/RowLayout.h"
#include "outline/OutlineTreeView.h"
#include "platform/TextContrast.h"

#include "document/ItemTransfer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmapCache>
#include <QTreeView>

namespace {

// The colours a row is painted with. The style colours the tree's background, selection and
// text; an item's own font colour is used wherever it reads on what lies behind it.
struct RowColors
{
    QColor background;
    QColor styleText;
    QColor boxBackground;
    QColor boxBorder;
    QColor boxText;
};

RowColors rowColors(const QStyleOptionViewItem &option)
{
    const QPalette &palette = option.palette;
    const QPalette::ColorGroup group = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    RowColors colors;
    if (selected)
        colors.background = palette.color(group, QPalette::Highlight);
    else if (option.features & QStyleOptionViewItem::Alternate)
        colors.background = palette.color(group, QPalette::AlternateBase);
    else
        colors.background = palette.color(group, QPalette::Base);
    colors.styleText = palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor base = palette.color(group, QPalette::Base);
    const QColor text = palette.color(group, QPalette::Text);
    colors.boxBackground = QColor::fromRgbF(float(base.redF() * 0.96 + text.redF() * 0.04),
                                            float(base.greenF() * 0.96 + text.greenF() * 0.04),
                                            float(base.blueF() * 0.96 + text.blueF() * 0.04));
    colors.boxText = text;
    colors.boxBorder = text;
    colors.boxBorder.setAlphaF(0.3f);
    return colors;
}

QColor colorOf(const OutlineItem &item, const QColor &background, const QColor &styleText)
{
    const QColor chosen = item.font() ? QColor::fromRgba(item.font()->color) : styleText;
    return TextContrast::readableOn(chosen, background, styleText);
}

// Scaled pictures are kept in Qt's pixmap cache, so an icon is scaled once for a size.
QPixmap scaledPixmap(const ItemPicture &picture, const QSize &size)
{
    const QImage image = picture.image();
    if (image.isNull())
        return {};
    const QString key =
        QStringLiteral("vantrel-%1-%2x%3").arg(image.cacheKey()).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

// A photo is kept as its stored bytes; it is decoded and scaled only when a row that shows it is
// painted. The thumbnails go to Qt's pixmap cache (least recently used first out), under the
// bytes' hash: items with the same photo share one, and a changed photo is never shown stale.
QPixmap thumbnail(const QByteArray &photo, const QSize &size)
{
    const QString key = QStringLiteral("vantrel-photo-%1-%2-%3x%4")
                            .arg(qHash(photo))
                            .arg(photo.size())
                            .arg(size.width())
                            .arg(size.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImage image;
    if (!image.loadFromData(photo))
        return {};
    pixmap = QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void paintLines(QPainter *painter, const QRect &rect, const QStringList &lines, const QFontMetrics &metrics)
{
    int baseline = rect.top() + metrics.ascent();
    for (const QString &line : lines) {
        painter->drawText(QPoint(rect.left(), baseline), line);
        baseline += metrics.lineSpacing();
    }
}

bool fits(const QRect &rect)
{
    return rect.width() > 0 && rect.height() > 0;
}

void paintPixmap(QPainter *painter, const QPixmap &pixmap, const QRect &rect)
{
    if (!pixmap.isNull())
        painter->drawPixmap(rect.topLeft(), pixmap);
}

void paintComments(QPainter *painter, const OutlineItem &item, const RowLayout &layout, const QPoint &origin,
                   const RowColors &colors)
{
    const QRect box = layout.comments().translated(origin);
    if (!fits(box))
        return;
    painter->setPen(colors.boxBorder);
    painter->setBrush(colors.boxBackground);
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->setPen(colorOf(item, colors.boxBackground, colors.boxText));
    paintLines(painter, layout.commentsText().translated(origin), layout.commentsLines(), QFontMetrics(layout.font()));
}

// The icon, the name, the description, the photo thumbnail and the comments box, where the
// row's layout places them.
void paintRow(QPainter *painter, const OutlineItem &item, const ItemPicture &icon, const RowLayout &layout,
              const QPoint &origin, const RowColors &colors)
{
    const QFontMetrics metrics(layout.font());
    painter->setFont(layout.font());
    if (const QRect rect = layout.icon().translated(origin); fits(rect) && !icon.isEmpty())
        paintPixmap(painter, scaledPixmap(icon, rect.size()), rect);
    painter->setPen(colorOf(item, colors.background, colors.styleText));
    paintLines(painter, layout.name().translated(origin), layout.nameLines(), metrics);
    paintLines(painter, layout.description().translated(origin), layout.descriptionLines(), metrics);
    if (const QRect rect = layout.photo().translated(origin); fits(rect) && !item.photo().isEmpty())
        paintPixmap(painter, thumbnail(item.photo(), rect.size()), rect);
    if (!item.comments().isEmpty())
        paintComments(painter, item, layout, origin, colors);
}

// The width a row has from its indentation to the view's right edge. Worked out from the
// item's depth, not from the row's rectangle, so that the size hint (which has no rectangle)
// and the painting lay the row out alike.
int rowWidth(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *view = qobject_cast<const OutlineTreeView *>(option.widget);
    if (!view)
        return option.rect.width();
    int depth = view->rootIsDecorated() ? 1 : 0;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        ++depth;
    return view->rowsWidth() - depth * view->indentation();
}

RowLayout layoutOf(const OutlineItem &item, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return RowLayout(item, RowLayout::fontOf(item, option.font), rowWidth(option, index));
}

// A chain of two links under the item's icon; a broken one, red and apart, when the link's file is gone.
// Drawn in the row's text colour where its own colour would not read on the row (a selection).
void paintLinkMark(QPainter *painter, const QRect &icon, ItemLink::Kind kind, const RowColors &colors)
{
    const bool broken = kind == ItemLink::Kind::MissingFile;
    const QPointF origin(icon.left(), icon.bottom() + 4);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    const QColor own = broken ? QColor(0xc6, 0x28, 0x28) : QColor(0x1f, 0x5f, 0xbf);
    painter->setPen(QPen(TextContrast::readableOn(own, colors.background, colors.styleText), 1.6));
    const qreal gap = broken ? 3 : 0;
    painter->drawRoundedRect(QRectF(origin + QPointF(0, 0), QSizeF(9, 5)), 2.5, 2.5);
    painter->drawRoundedRect(QRectF(origin + QPointF(6 + gap, 0), QSizeF(9, 5)), 2.5, 2.5);
    if (broken)
        painter->drawLine(origin + QPointF(9.5, -2), origin + QPointF(8.5, 7));
}

} // namespace

void OutlineDelegate::setHighlight(std::function<bool(const OutlineItem *)> isHighlighted)
{
    m_isHighlighted = std::move(isHighlighted);
}

void OutlineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The style draws the row's background (selection, alternate colour); the parts draw the rest.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, view);

    const auto *item = static_cast<const OutlineItem *>(index.internalPointer());
    if (!item)
        return;
    painter->save();
    painter->setClipRect(option.rect);
    if (m_isHighlighted && !(option.state & QStyle::State_Selected) && m_isHighlighted(item))
        painter->fillRect(option.rect, QColor(255, 214, 64, 110));
    const RowLayout layout = layoutOf(*item, option, index);
    const RowColors colors = rowColors(background);
    const auto *model = qobject_cast<const OutlineModel *>(index.model());
    paintRow(painter, *item, model ? model->iconOf(*item) : ItemPicture(), layout, option.rect.topLeft(), colors);
    if (const ItemLink::Kind link = ItemLink::kind(item->link()); link != ItemLink::Kind::None)
        paintLinkMark(painter, layout.icon().translated(option.rect.topLeft()), link, colors);
    painter->restore();
}

void OutlineDelegate::watch(QAbstractItemModel *model)
{
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &OutlineDelegate::forgetHeights);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &OutlineDelegate::forgetHeights);
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
        if (from == to)
            m_heights.remove(static_cast<const OutlineItem *>(from.internalPointer()));
        else
            forgetHeights();
    });
}

void OutlineDelegate::forgetHeights() const
{
    m_heights.clear();
}

QSize OutlineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *item = static_cast<const OutlineItem *>(index.internalPointer());
    if (!item)
        return QSize(600, 65);
    if (option.font != m_heightsFont) {
        forgetHeights();
        m_heightsFont = option.font;
    }
    const int width = rowWidth(option, index);
    const auto kept = m_heights.constFind(item);
    if (kept != m_heights.cend() && kept->rowWidth == width && kept->itemHeight == item->height() &&
        kept->font == item->font())
        return QSize(600, kept->height);
    const int height = RowLayout(*item, RowLayout::fontOf(*item, option.font), width).height();
    m_heights.insert(item, {width, item->height(), item->font(), height});
    return QSize(600, height);
}

void OutlineDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const auto *item = static_cast<const OutlineItem *>(index.internalPointer());
    if (!item) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    // Over the name label, wide enough to type a longer name, one line high, inside the view.
    const QRect name = layoutOf(*item, option, index).name().translated(option.rect.topLeft());
    const int height = editor->sizeHint().height();
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const int right = view ? view->viewport()->width() : option.rect.right() + 1;
    editor->setGeometry(name.left(), name.top(), qMax(qMin(qMax(name.width(), 240), right - name.left()), 40), height);
}

QWidget *OutlineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setMaxLength(ItemTransfer::NameLength);
        // Making an editor changes nothing the delegate holds; it only tells of the editor's limit.
        auto *self = const_cast<OutlineDelegate *>(this);
        connect(line, &QLineEdit::textEdited, self, [self, line] {
            if (line->text().size() >= line->maxLength())
                emit self->nameLimitReached(line->maxLength());
        });
    }
    return editor;
}
