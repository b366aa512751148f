#include "document/RowLayout.h"

#include "document/ItemGeometry.h"
#include "document/OutlineItem.h"

#include <QTextLayout>
#include <algorithm>

namespace {

constexpr int kLabelGap = 10;      // between the name and the description
constexpr int kMinBoxGap = 10;     // the least room between the thumbnail and the comments box
constexpr int kRightMargin = 4;    // kept free at the view's right edge
constexpr int kBottomMargin = 4;   // below a comments box that made the row grow
constexpr int kNameChars = 14;     // the name column holds at least about this many average characters
constexpr int kNameSharePercent = 40;   // and grows for a longer name up to this share of the row
constexpr int kIconGap = 11;       // between the icon and the name
constexpr int kDescriptionChars = 8;
constexpr int kBoxChars = 20;      // a comments box that has room is at least this wide
constexpr int kFewWordsChars = 12;
constexpr int kFewChars = 4;

// Takes up to `wanted` pixels from `width`, never below `least`; returns what was taken.
int giveWay(int &width, int least, int wanted)
{
    const int taken = qBound(0, qMin(wanted, width - least), wanted);
    width -= taken;
    return taken;
}

QString withoutBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

QString shownLine(const QString &text)
{
    QString line = text;
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
        line.chop(1);
    return line;
}

} // namespace

RowLayout::RowLayout(const OutlineItem &item, const QFont &font, int rowWidth)
    : m_item(item), m_font(font), m_metrics(font), m_lineHeight(m_metrics.height()), m_hasComments(!item.comments().isEmpty())
{
    placeColumns(rowWidth);
    placeRows();
}

QFont RowLayout::fontOf(const OutlineItem &item, const QFont &viewFont)
{
    QFont font = viewFont;
    if (item.font()) {
        font.setFamily(item.font()->family);
        font.setPixelSize(qMax(1, item.font()->size));
    }
    return font;
}

int RowLayout::firstLineBand(const OutlineItem &, const QFont &font)
{
    return 2 * ItemGeometry::name().top() + QFontMetrics(font).height();
}

QStringList RowLayout::wrap(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return lines;
    const QString flat = withoutBreaks(text);
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const QFontMetrics metrics(font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int end = line.textStart() + line.textLength();
        const bool more = !shownLine(flat.mid(end)).isEmpty();
        // A word wider than the line, or the last line shown while more follows: the line holds
        // the start of the rest and ends in "…".
        if (line.naturalTextWidth() > width || (lines.size() == maxLines - 1 && more)) {
            QString rest = flat.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            if (!shown.endsWith(QChar(0x2026)))
                shown = metrics.elidedText(shownLine(flat.mid(line.textStart(), line.textLength())) + QChar(0x2026),
                                           Qt::ElideRight, width);
            lines.append(shown);
            break;
        }
        lines.append(shownLine(flat.mid(line.textStart(), line.textLength())));
        if (!more)
            break;
    }
    layout.endLayout();
    return lines;
}

void RowLayout::placeColumns(int rowWidth)
{
    const int average = m_metrics.averageCharWidth();
    QRect storedName = ItemGeometry::name();
    const QRect storedDescription = ItemGeometry::description();
    const QRect storedPhoto = ItemGeometry::photo(m_item.height());
    const QRect storedBox = ItemGeometry::comments(m_item.height(), 0);

    // The icon grows with the font, to the height of a text line, and the texts make room for it.
    m_icon = ItemGeometry::icon();
    const int iconSide = qMax(m_icon.height(), m_lineHeight);
    storedName.translate(qMax(0, m_icon.left() + iconSide + kIconGap - storedName.left()), 0);
    m_icon.setSize(QSize(iconSide, iconSide));
    // The name takes the width it needs on one line, up to a share of the row.
    const int wholeName = m_metrics.horizontalAdvance(m_item.name()) + 2;
    const int nameShare = (rowWidth - storedName.left()) * kNameSharePercent / 100;
    int nameWidth = std::max({storedName.width(), kNameChars * average, qMin(wholeName, nameShare)});
    int descriptionWidth = storedDescription.width();
    int side = storedPhoto.height();
    int boxGap = qMax(kMinBoxGap, storedBox.left() - storedPhoto.left() - storedPhoto.width());
    int leastBox = m_hasComments ? qMax(120, kBoxChars * average) : 0;

    // What does not fit gives way in this order: the description down to a few characters, the
    // gap before the comments box, the comments box down to a few words, the whole description,
    // the comments box down to a few characters, the name's extra width. The thumbnail and the
    // comments box then take what is left, up to the right edge.
    const int right = rowWidth - kRightMargin;
    auto overflow = [&] {
        const int used = storedName.left() + nameWidth + kLabelGap + descriptionWidth + side +
                         (m_hasComments ? boxGap + leastBox : 0);
        return qMax(0, used - right);
    };
    giveWay(descriptionWidth, qMin(descriptionWidth, kDescriptionChars * average), overflow());
    if (m_hasComments) {
        giveWay(boxGap, kMinBoxGap, overflow());
        giveWay(leastBox, qMin(leastBox, kFewWordsChars * average), overflow());
    }
    if (overflow() > 0)
        descriptionWidth = 0;   // a description of a letter or two tells nothing
    if (m_hasComments)
        giveWay(leastBox, qMin(leastBox, kFewChars * average), overflow());
    giveWay(nameWidth, qMin(nameWidth, storedName.width()), overflow());

    m_name = QRect(storedName.left(), storedName.top(), nameWidth, storedName.height());
    m_description = QRect(m_name.right() + 1 + kLabelGap, storedDescription.top(), descriptionWidth,
                          storedDescription.height());
    const int photoLeft = m_description.right() + 1;
    side = qBound(0, side, right - photoLeft);
    m_photo = QRect(photoLeft, storedPhoto.top(), side, side);
    if (m_hasComments) {
        const int boxLeft = qMin(m_photo.right() + 1 + boxGap, right);
        m_comments = QRect(boxLeft, storedBox.top(), right - boxLeft, storedBox.height());
    }
}

void RowLayout::placeRows()
{
    // The icon stands level with the name's first line.
    m_icon.moveTop(qMax(m_icon.top(), m_name.top() + (m_lineHeight - m_icon.height()) / 2));
    int height = std::max({m_item.height(), 2 * m_name.top() + m_lineHeight, m_photo.bottom() + 1 + m_photo.top()});
    if (m_hasComments) {
        const int lines = int(wrap(m_item.comments(), m_font, commentsText().width(), MaxCommentLines).size());
        const int textHeight = lines > 0 ? (lines - 1) * lineSpacing() + m_lineHeight : 0;
        m_comments.setHeight(qMax(m_comments.height(), textHeight + 4));
        height = qMax(height, m_comments.bottom() + 1 + kBottomMargin);
    }
    m_height = height;
    // The labels reach down to the row's bottom and show as many lines as fit there.
    m_name.setBottom(height - 3);
    m_description.setBottom(height - 3);
}

int RowLayout::linesIn(int height) const
{
    return qMax(1, (height - m_lineHeight) / qMax(1, lineSpacing()) + 1);
}

QStringList RowLayout::nameLines() const
{
    return wrap(m_item.name(), m_font, m_name.width(), linesIn(m_name.height()));
}

QStringList RowLayout::descriptionLines() const
{
    return wrap(m_item.description(), m_font, m_description.width(), linesIn(m_description.height()));
}

QStringList RowLayout::commentsLines() const
{
    return wrap(m_item.comments(), m_font, commentsText().width(),
                qMin(MaxCommentLines, linesIn(commentsText().height())));
}
