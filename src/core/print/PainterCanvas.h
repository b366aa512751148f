#pragma once

#include "print/ReportCanvas.h"

#include <QFont>
#include <QPainter>

class QPagedPaintDevice;

// A report canvas that paints on a paged device (a printer or a PDF writer), which the
// subclass owns. The subclass's destructor calls finish(), since the device goes before
// this base class does.
class PainterCanvas : public ReportCanvas
{
public:
    PainterCanvas();
    PainterCanvas(const PainterCanvas &) = delete;
    PainterCanvas &operator=(const PainterCanvas &) = delete;

    void beginDocument(const QString &title) override;
    void newPage() override;
    void endDocument() override;
    void abortDocument() override;
    QSize pageSize() const override;
    void setFontSize(int size) override;
    void setFontFamily(const QString &family) override;
    QSizeF textSize(const QString &text) const override;
    void drawText(const QRect &rect, const QString &text) override;
    void drawPicture(const QRect &target, const QImage &picture) override;

protected:
    virtual QPagedPaintDevice &device() const = 0;
    virtual void setDocumentTitle(const QString &title) = 0;
    // The message of the error thrown when the document cannot be started.
    virtual QString beginFailure() const = 0;
    // Ends an unfinished document.
    void finish();
    // Called before the painter ends an aborted document, and after it.
    virtual void cancelOutput() {}
    virtual void removeOutput() {}

private:
    void applyFont();

    QPainter m_painter;
    QFont m_font;
    int m_fontSize = 33;
};
