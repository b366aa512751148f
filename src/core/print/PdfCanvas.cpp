/*
 * Supplies the PDF writer that the base class paints on, together with its page layout, title,
 * failure message and the removal of an aborted file.
 */
#include "print/PdfCanvas.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

PdfCanvas::PdfCanvas(const QString &fileName, const QString &shownName)
    : m_fileName(fileName), m_shownName(shownName.isEmpty() ? fileName : shownName),
      m_writer(std::make_unique<QPdfWriter>(fileName))
{
    // With 0.25 inch margins, Letter leaves 8.0 by 10.5 inches for pageSize() to report.
    const bool inches = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    const QPageSize paper(inches ? QPageSize::Letter : QPageSize::A4);
    m_writer->setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25),
                                        QPageLayout::Inch));
    m_writer->setCreator(QStringLiteral("Vantrel Organizer"));
}

PdfCanvas::~PdfCanvas()
{
    finish();
}

QPagedPaintDevice &PdfCanvas::device() const
{
    return *m_writer;
}

void PdfCanvas::setDocumentTitle(const QString &title)
{
    m_writer->setTitle(title);
}

QString PdfCanvas::beginFailure() const
{
    // Only the message uses the shown name; writing and removing go by m_fileName.
    return QStringLiteral("Cannot write the report file \"%1\".").arg(QDir::toNativeSeparators(m_shownName));
}

void PdfCanvas::removeOutput()
{
    QFile::remove(m_fileName);
}
