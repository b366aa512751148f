#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>

class OutlineItem;

// Where an item's parts stand on screen inside its row. The parts keep their stored places
// (ItemGeometry) as the starting point; the screen layout then widens the name column with the
// font, moves the description after it, keeps the photo thumbnail and the comments box inside
// the width the row has in the view (a deep row has less), and makes the row tall enough for
// the first text line, the whole thumbnail and the comments box with all its lines.
// Rectangles are relative to the row's top left corner.
class RowLayout
{
public:
    // rowWidth: the width from the row's left (after the indentation) to the view's right edge.
    RowLayout(const OutlineItem &item, const QFont &font, int rowWidth);

    // The font of an item's texts: the item font's family and pixel size over the view's font.
    static QFont fontOf(const OutlineItem &item, const QFont &viewFont);
    // A text broken at word boundaries into lines of at most width pixels; when more than
    // maxLines lines would be needed, the last line ends in "…".
    static QStringList wrap(const QString &text, const QFont &font, int width, int maxLines);

    // The height of the band at a row's top whose middle is the middle of the name's first
    // line; the branch arrow stands in it.
    static int firstLineBand(const OutlineItem &item, const QFont &font);

    int height() const { return m_height; }
    const QFont &font() const { return m_font; }
    int lineSpacing() const { return m_metrics.lineSpacing(); }

    QRect icon() const { return m_icon; }
    QRect name() const { return m_name; }
    QRect description() const { return m_description; }
    QRect photo() const { return m_photo; }
    QRect comments() const { return m_comments; }     // empty without a comments box
    QRect commentsText() const { return m_comments.adjusted(3, 2, -3, -2); }

    // The lines each text is shown in (the name and description fill their label's height).
    QStringList nameLines() const;
    QStringList descriptionLines() const;
    QStringList commentsLines() const;

    // The most comment lines a row grows for; longer comments end in "…".
    static constexpr int MaxCommentLines = 12;

private:
    void placeColumns(int rowWidth);
    void placeRows();
    int linesIn(int height) const;

    const OutlineItem &m_item;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_lineHeight = 0;
    int m_height = 0;
    bool m_hasComments = false;
    QRect m_icon;
    QRect m_name;
    QRect m_description;
    QRect m_photo;
    QRect m_comments;
};
