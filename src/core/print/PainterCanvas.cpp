/*
 * Paints report pages with one QPainter that stays open from beginDocument() until the document is
 * ended or aborted, on the device the subclass supplies. The font is kept here as well as in the
 * painter, so texts can be measured before painting begins; beginDocument() then hands the painter
 * the font chosen so far.
 */
#include "print/PainterCanvas.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QFontMetricsF>
#include <stdexcept>

namespace {

// Pictures are drawn at no more than this many dots per inch: a photo of several megapixels
// in a 0.7-inch box would only make the document large and slow.
constexpr int pictureDotsPerInch = 300;

} // namespace

// No pixel size is set yet: that takes device(), which is still pure virtual while this base is
// being constructed.
PainterCanvas::PainterCanvas() : m_font(QStringLiteral("Arial"))
{
}

void PainterCanvas::beginDocument(const QString &title)
{
    setDocumentTitle(title);
    if (!m_painter.begin(&device()))
        throw std::runtime_error(beginFailure().toStdString());
    m_painter.setLayoutDirection(Qt::LeftToRight);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(Qt::black);
    applyFont();
}

void PainterCanvas::newPage()
{
    device().newPage();
}

void PainterCanvas::endDocument()
{
    finish();
}

void PainterCanvas::abortDocument()
{
    // The output is removed last, once finish() has ended the painting that writes it.
    cancelOutput();
    finish();
    removeOutput();
}

void PainterCanvas::finish()
{
    // Makes a second call harmless, as when a subclass's destructor follows endDocument().
    if (m_painter.isActive())
        m_painter.end();
}

QSize PainterCanvas::pageSize() const
{
    return QSize(device().width(), device().height());
}

void PainterCanvas::setFontSize(int size)
{
    m_fontSize = size;
    applyFont();
}

void PainterCanvas::setFontFamily(const QString &family)
{
    m_font.setFamily(family);
    applyFont();
}

void PainterCanvas::applyFont()
{
    // At 1200 dots per inch, size 33 gives 33 * 1200 / 288 = 137.5, rounded to 138 pixels. The
    // lower bound of 1 is there because Qt rejects a pixel size of zero.
    const double pixels = double(m_fontSize) * device().logicalDpiY() / FontUnitsPerInch;
    m_font.setPixelSize(qMax(1, qRound(pixels)));
    if (m_painter.isActive())
        m_painter.setFont(m_font);
}

QSizeF PainterCanvas::textSize(const QString &text) const
{
    const QFontMetricsF metrics(m_font, &device());
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

void PainterCanvas::drawText(const QRect &rect, const QString &text)
{
    m_painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip |
                                 Qt::TextForceLeftToRight, text);
}

void PainterCanvas::drawPicture(const QRect &target, const QImage &picture)
{
    // A box 840 units wide on a 1200 dpi device allows 840 * 300 / 1200 = 210 pixels.
    const QSize most(qMax(1, target.width() * pictureDotsPerInch / qMax(1, device().logicalDpiX())),
                     qMax(1, target.height() * pictureDotsPerInch / qMax(1, device().logicalDpiY())));
    // Each side is only ever reduced, never enlarged. Proportions need no care here, since
    // drawImage() stretches the result into the target anyway.
    const QSize size(qMin(picture.width(), most.width()), qMin(picture.height(), most.height()));
    m_painter.setOpacity(1.0);
    if (size == picture.size())
        m_painter.drawImage(target, picture);
    else
        m_painter.drawImage(target, picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
