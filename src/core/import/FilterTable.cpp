/*
 * Provides the file types of the import window as a fixed table and turns a row's mask list into
 * name filters. The table keeps its masks in upper case, separated by semicolons; nameFilters
 * splits and normalizes them, and its result has the form that FolderListing::nameFilters takes.
 */
#include "import/FilterTable.h"

namespace FilterTable {

// The table is built on the first call and lives until the program ends, so the reference stays
// valid and callers may keep it. The combined rows for pictures and multimedia repeat the masks of
// the single rows above them, so a new mask belongs in both places. Changing the number of rows
// means changing kRowCount.
const std::array<Row, kRowCount> &rows()
{
    static const std::array<Row, kRowCount> table = {{
        {QStringLiteral("JPEG and JPEG2000 (JPG, JP2 and J2K)"), QStringLiteral("*.JPG;*.JPE;*.JPEG;*.J2K;*.JP2")},
        {QStringLiteral("TIFF Formats"), QStringLiteral("*.TIFF;*.TIF")},
        {QStringLiteral("BMP Formats"), QStringLiteral("*.BMP")},
        {QStringLiteral("Icons and Cursors"), QStringLiteral("*.ICO;*.ICNS")},
        {QStringLiteral("Portable Network Graphics Format"), QStringLiteral("*.PNG")},
        {QStringLiteral("PhotoShop Format (PSD) and TGA"), QStringLiteral("*.PSD;*.TGA")},
        {QStringLiteral("Microsoft Media Format (WMF)"), QStringLiteral("*.WMF")},
        {QStringLiteral("Graphic Interchange Format (GIF)"), QStringLiteral("*.GIF")},
        {QStringLiteral("All Picture Files"),
         QStringLiteral("*.JPG;*.JPE;*.JPEG;*.J2K;*.JP2;*.TIFF;*.TIF;*.BMP;*.ICO;*.ICNS;*.PNG;*.PSD;*.WMF;*.GIF;*.TGA")},
        {QStringLiteral("Wave Files"), QStringLiteral("*.WAV")},
        {QStringLiteral("Music Files"), QStringLiteral("*.WMA;*.MP3")},
        {QStringLiteral("Video Files"), QStringLiteral("*.AVI;*.WMV;*.MP4;*.MPG;*.MOV;*.M4V;*.FLV")},
        {QStringLiteral("Multimedia Files"),
         QStringLiteral("*.WAV;*.WMA;*.MP3;*.AVI;*.WMV;*.MP4;*.MPG;*.MOV;*.M4V;*.FLV")},
        {QStringLiteral("Text Files"),
         QStringLiteral("*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.WRI;*.LST;*.URL;*.MSG;*.RTE")},
        {QStringLiteral("Document Files"),
         QStringLiteral("*.DOC;*.WDB;*.HTM;*.HTML;*.SHTM;*.SHTML;*.ASP;*.PHP;*.PDF;*.XML;*.EML;*.DAT;*.CSV;*.CDA")},
        {QStringLiteral("Document and Text Files"),
         QStringLiteral("*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.WRI;*.LST;*.URL;*.MSG;*.RTE;"
                        "*.DOC;*.WDB;*.HTM;*.HTML;*.SHTM;*.SHTML;*.ASP;*.PHP;*.PDF;*.XML;*.EML;*.DAT;*.CSV")},
        {QStringLiteral("Database Files: Outline, SQLite, MS Access, Firebird, Interbase Lite, dBase and Excel "
                        "Database Files"),
         QStringLiteral("*.CDS;*.SDB;*.MDB;*.FDB;*.XLS;*.XLSX;*.GDB;*.DBF")},
        {QStringLiteral("Zip Files"), QStringLiteral("*.ZIP;*.CAB")},
        {QStringLiteral("All Files"), QStringLiteral("*.*")},
    }};
    return table;
}

QStringList nameFilters(const QString &maskList)
{
    QStringList filters;
    // SkipEmptyParts drops what two adjacent semicolons leave, but a part made of blanks gets
    // through and is caught by the isEmpty() test after trimming. "*.JPG; ;*.PNG" thus gives
    // "*.jpg" and "*.png".
    const QStringList masks = maskList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &mask : masks) {
        const QString filter = mask.trimmed().toLower();
        // As a Qt wildcard "*.*" demands a dot in the name and would miss a file called README.
        if (filter == QLatin1String("*.*"))
            filters << QStringLiteral("*");
        else if (!filter.isEmpty())
            filters << filter;
    }
    return filters;
}

} // namespace FilterTable
