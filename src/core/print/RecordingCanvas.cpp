/*
 * Keeps the calls of a report as plain data, so a test can look up what was drawn and where. Each
 * entry is stamped with the current page count and, for texts, the font in force at that moment.
 */
#include "print/RecordingCanvas.h"

#include <QImage>
#include <QSizeF>

RecordingCanvas::RecordingCanvas(QSize page, int dotsPerInch) : m_page(page), m_dotsPerInch(dotsPerInch)
{
}

void RecordingCanvas::beginDocument(const QString &documentTitle)
{
    begun = true;
    title = documentTitle;
    pages = 1;
}

void RecordingCanvas::newPage()
{
    ++pages;
}

void RecordingCanvas::endDocument()
{
    ended = true;
}

void RecordingCanvas::abortDocument()
{
    aborted = true;
}

QSizeF RecordingCanvas::textSize(const QString &text) const
{
    // Size 33 at 300 units per inch is 34.375 high, so four characters measure 68.75 by 41.25.
    const double height = double(m_fontSize) * m_dotsPerInch / FontUnitsPerInch;
    return QSizeF(text.size() * height / 2, height * 1.2);
}

void RecordingCanvas::drawText(const QRect &rect, const QString &text)
{
    texts.append({pages, rect.x(), rect.y(), m_fontSize, m_family, text, rect});
}

void RecordingCanvas::drawPicture(const QRect &target, const QImage &picture)
{
    pictures.append({pages, target, picture.size()});
}

QList<RecordingCanvas::Text> RecordingCanvas::textsReading(const QString &text) const
{
    QList<Text> found;
    for (const Text &drawn : texts) {
        if (drawn.text == text)
            found.append(drawn);
    }
    return found;
}
