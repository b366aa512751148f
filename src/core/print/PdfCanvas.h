#pragma once

#include "print/PainterCanvas.h"

#include <QString>
#include <memory>

class QPdfWriter;

// A report canvas that writes a PDF file: pages of the user's usual paper size (Letter where
// the locale measures in inches, A4 elsewhere) with the margins of a common printer. The file
// is created when the document begins.
class PdfCanvas : public PainterCanvas
{
public:
    // Errors name shownName (by default the file itself), for example the report a temporary
    // file is written for.
    explicit PdfCanvas(const QString &fileName, const QString &shownName = QString());
    ~PdfCanvas() override;

    QString fileName() const { return m_fileName; }

protected:
    QPagedPaintDevice &device() const override;
    void setDocumentTitle(const QString &title) override;
    QString beginFailure() const override;
    void removeOutput() override;

private:
    QString m_fileName;
    QString m_shownName;
    std::unique_ptr<QPdfWriter> m_writer;
};
