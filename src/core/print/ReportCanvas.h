#pragma once

class QImage;
class QRect;
class QSize;
class QSizeF;
class QString;

// What the outline report draws on: the default printer, a PDF file or, in tests, a recording.
// Positions and sizes are in the canvas's device units. Font sizes are in font units of
// 1/288 inch (a quarter of a point), so the report's sizes 9 to 16 times the factor give
// printable text: at the usual factor 3 the record text is about 8 points high.
class ReportCanvas
{
public:
    static constexpr int FontUnitsPerInch = 288;

    virtual ~ReportCanvas() = default;

    // Starts the document and its first page; nothing is made before this.
    virtual void beginDocument(const QString &title) = 0;
    virtual void newPage() = 0;
    virtual void endDocument() = 0;
    // Ends the document and throws away what was drawn: no page reaches the printer, no file is left.
    virtual void abortDocument() = 0;

    // The printable part of the page, in device units.
    virtual QSize pageSize() const = 0;

    virtual void setFontSize(int size) = 0;
    virtual void setFontFamily(const QString &family) = 0;
    // Width and height of a text in the current font, in device units.
    virtual QSizeF textSize(const QString &text) const = 0;
    // Draws one line of text left to right, from the top left corner of the rectangle.
    virtual void drawText(const QRect &rect, const QString &text) = 0;
    // Draws the whole picture stretched into the rectangle, opaque and smoothly scaled.
    virtual void drawPicture(const QRect &target, const QImage &picture) = 0;
};
