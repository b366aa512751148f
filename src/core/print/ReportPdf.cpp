/*
 * Loads the outline, prints it into a PDF in a temporary directory and copies the finished bytes
 * to the target. The target is not touched until the whole report has been made.
 */
#include "print/ReportPdf.h"

#include "interchange/InterchangeError.h"
#include "interchange/InterchangeFiles.h"
#include "print/OutlineReport.h"
#include "print/PdfCanvas.h"
#include "storage/OutlineFiles.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ReportPdf {

void write(const QString &outlineFile, const QString &target)
{
    RecordTable table;
    OutlineFiles::read(outlineFile, table);
    table.setIndexFieldNames(QStringLiteral("ID"));
    // Checked up front because PrintReport() leaves the canvas untouched for an empty table, and
    // there would be no PDF to read back.
    if (!OutlineReport::hasRecords(table))
        throw InterchangeError(QStringLiteral("\"%1\" has no items: there is no report to write")
                                   .arg(QDir::toNativeSeparators(outlineFile)));
    QTemporaryDir scratch;
    const QString pdf = scratch.filePath(QStringLiteral("report.pdf"));
    {
        // The inner scope destroys the canvas, and with it the PDF writer, before the file is
        // opened for reading.
        PdfCanvas canvas(pdf);
        OutlineReport report(canvas);
        report.setOutlineName(QFileInfo(outlineFile).completeBaseName());
        report.PrintReport(table);
    }
    QFile written(pdf);
    if (!written.open(QIODevice::ReadOnly))
        throw InterchangeError(QStringLiteral("Cannot write \"%1\": the report was not made")
                                   .arg(QDir::toNativeSeparators(target)));
    InterchangeFiles::writeAtomically(target, written.readAll());
}

} // namespace ReportPdf
