/*
 * Lets the style draw an ordinary tool button, then paints a cross or an open folder over it with
 * lines scaled to the button's size.
 */
#include "app/GlyphButton.h"

#include <QPainter>
#include <QPainterPath>

GlyphButton::GlyphButton(Glyph glyph, QWidget *parent) : QToolButton(parent), m_glyph(glyph) {}

void GlyphButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);   // the button itself, as the style draws it
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled button draws its glyph in the palette's disabled text colour, so it greys with
    // the button.
    const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The glyph is a centred square with a margin. A button of 23 by 26 gives a box of 22 by 25
    // and a side of 14, starting 4.5 from the left.
    const qreal side = qMin(box.width(), box.height()) - 8;
    const QRectF glyphBox(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    if (m_glyph == Glyph::RemovePhoto) {
        const QRectF cross = glyphBox.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
        return;
    }
    // An open folder: its back with a tab, and the front flap tilted open.
    const qreal l = glyphBox.left(), t = glyphBox.top() + side * 0.15, r = glyphBox.right(), b = glyphBox.bottom() - side * 0.1;
    QPainterPath back;
    back.moveTo(l, b);
    back.lineTo(l, t);
    back.lineTo(l + side * 0.35, t);
    back.lineTo(l + side * 0.45, t + side * 0.12);
    back.lineTo(r - side * 0.1, t + side * 0.12);
    back.lineTo(r - side * 0.1, t + side * 0.3);
    painter.drawPath(back);
    QPainterPath flap;
    // The flap starts at the back's lower left corner, so the two outlines join there.
    flap.moveTo(l, b);
    flap.lineTo(l + side * 0.2, t + side * 0.3);
    flap.lineTo(r, t + side * 0.3);
    flap.lineTo(r - side * 0.2, b);
    flap.closeSubpath();
    painter.drawPath(flap);
}
