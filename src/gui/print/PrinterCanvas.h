#pragma once

#include "print/PainterCanvas.h"

#include <QString>
#include <memory>

class QPrinter;

// A report canvas that prints on the system's default printer.
class PrinterCanvas : public PainterCanvas
{
public:
    PrinterCanvas();
    ~PrinterCanvas() override;

    // The default printer's name; "" when no printer is installed.
    static QString defaultPrinterName();
    QString printerName() const;

protected:
    QPagedPaintDevice &device() const override;
    void setDocumentTitle(const QString &title) override;
    QString beginFailure() const override;
    void cancelOutput() override;

private:
    std::unique_ptr<QPrinter> m_printer;
};
