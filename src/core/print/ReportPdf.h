#pragma once

#include <QString>

// The report the print window prints, written to a PDF file that appears whole or not at all.
namespace ReportPdf {

// Reads the outline file and writes its report to target. Throws InterchangeError (naming the
// file) when the outline has no items or the target cannot be written, RecordTableError when
// the outline file cannot be read.
void write(const QString &outlineFile, const QString &target);

} // namespace ReportPdf
