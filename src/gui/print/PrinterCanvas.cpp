/*
 * Supplies the base canvas with a high-resolution QPrinter on the default printer, and with its
 * title, failure text and abort.
 */
#include "print/PrinterCanvas.h"

#include <QPrinter>
#include <QPrinterInfo>

PrinterCanvas::PrinterCanvas()
    : m_printer(std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution))
{
}

PrinterCanvas::~PrinterCanvas()
{
    // Must run here: once the base destructor starts, m_printer and this class's overrides are
    // gone.
    finish();
}

QString PrinterCanvas::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinter().printerName();
}

QString PrinterCanvas::printerName() const
{
    return m_printer->printerName();
}

QPagedPaintDevice &PrinterCanvas::device() const
{
    return *m_printer;
}

void PrinterCanvas::setDocumentTitle(const QString &title)
{
    m_printer->setDocName(title);
}

QString PrinterCanvas::beginFailure() const
{
    return QStringLiteral("Cannot print on the printer \"%1\".").arg(m_printer->printerName());
}

void PrinterCanvas::cancelOutput()
{
    m_printer->abort();
}
