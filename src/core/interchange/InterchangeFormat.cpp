/*
 * Keeps the facts about the formats in one table and answers lookups by name, extension and dialog
 * filter from it. forExport and forImport go by a given name, and look at the extension only when
 * the name is empty. Html and Bookmarks share their extensions, so the order and content of
 * exportFormats and importFormats decide which of them an .html file means.
 */
#include "interchange/InterchangeFormat.h"

#include <QFileInfo>

namespace InterchangeFormats {

namespace {

struct FormatInfo
{
    InterchangeFormat format;
    const char *name;        // as given to --format
    const char *display;
    // Must hold at least one entry, because extension() takes the first without a check.
    QStringList extensions;  // the first is the one a new file gets
    QStringList readOnly = {}; // taken as the format when reading, never chosen for a file to write
};

const QList<FormatInfo> &formats()
{
    // Built on the first call and kept, so the references that info() hands out stay valid. A new
    // format needs a row here, or info() describes it with the first row, OPML.
    static const QList<FormatInfo> all = {
        {InterchangeFormat::Opml, "opml", "OPML", {QStringLiteral("opml"), QStringLiteral("xml")}},
        {InterchangeFormat::Markdown, "markdown", "Markdown",
         {QStringLiteral("md"), QStringLiteral("markdown")}, {QStringLiteral("txt")}},
        {InterchangeFormat::Html, "html", "HTML page", {QStringLiteral("html"), QStringLiteral("htm")}},
        {InterchangeFormat::Bookmarks, "bookmarks", "Browser bookmarks",
         {QStringLiteral("html"), QStringLiteral("htm")}},
        {InterchangeFormat::Pdf, "pdf", "PDF report", {QStringLiteral("pdf")}},
    };
    return all;
}

const FormatInfo &info(InterchangeFormat format)
{
    for (const FormatInfo &each : formats())
        if (each.format == format)
            return each;
    return formats().front();
}

std::optional<InterchangeFormat> byName(const QString &named)
{
    const QString wanted = named.trimmed().toLower();
    // A short form accepted besides the names in the table, where "md" is just an extension.
    if (wanted == QLatin1String("md"))
        return InterchangeFormat::Markdown;
    for (const FormatInfo &each : formats())
        if (wanted == QLatin1String(each.name))
            return each.format;
    return std::nullopt;
}

enum class Use { Read, Write };

// The first format, of those allowed, whose extensions hold the file's. A plain text file may be
// read as Markdown, but ".txt" names no format to write: the user says which with --format.
std::optional<InterchangeFormat> byExtension(const QString &path, const QList<InterchangeFormat> &allowed, Use use)
{
    // The part after the last dot, in lower case: "Notes.MD" gives "md". A path without a dot
    // gives "", which is in no list, so the result is nullopt.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (InterchangeFormat format : allowed)
        if (info(format).extensions.contains(suffix) || (use == Use::Read && info(format).readOnly.contains(suffix)))
            return format;
    return std::nullopt;
}

} // namespace

QList<InterchangeFormat> exportFormats()
{
    // Html has to stay before Bookmarks: byExtension takes the first match, so "page.html" is
    // exported as a web page, and bookmarks have to be asked for by name.
    return {InterchangeFormat::Opml, InterchangeFormat::Markdown, InterchangeFormat::Html,
            InterchangeFormat::Bookmarks, InterchangeFormat::Pdf};
}

QList<InterchangeFormat> importFormats()
{
    // Html is left out, which is why an .html file is read as bookmarks.
    return {InterchangeFormat::Opml, InterchangeFormat::Bookmarks, InterchangeFormat::Markdown};
}

std::optional<InterchangeFormat> forExport(const QString &path, const QString &named)
{
    // An unknown name gives nullopt even when the path ends in .opml; the extension does not step
    // in for it.
    if (!named.isEmpty())
        return byName(named);
    return byExtension(path, exportFormats(), Use::Write);
}

std::optional<InterchangeFormat> forImport(const QString &path, const QString &named)
{
    const std::optional<InterchangeFormat> format =
        named.isEmpty() ? byExtension(path, importFormats(), Use::Read) : byName(named);
    // byName knows the formats that are export only as well, so "pdf" or "html" given for an
    // import is turned away here. A format found by extension already comes from importFormats.
    if (format && !canImport(*format))
        return std::nullopt;
    return format;
}

bool canImport(InterchangeFormat format)
{
    return importFormats().contains(format);
}

QString displayName(InterchangeFormat format)
{
    return QString::fromLatin1(info(format).display);
}

QString fileFilter(InterchangeFormat format)
{
    QStringList patterns;
    // Includes the extensions that are only read, so Markdown gives "Markdown files (*.md
    // *.markdown *.txt)".
    for (const QString &extension : info(format).extensions + info(format).readOnly)
        patterns.append(QStringLiteral("*.") + extension);
    return QStringLiteral("%1 files (%2)").arg(displayName(format), patterns.join(QLatin1Char(' ')));
}

QString extension(InterchangeFormat format)
{
    return QLatin1Char('.') + info(format).extensions.front();
}

QStringList fileFilters(const QList<InterchangeFormat> &list)
{
    QStringList filters;
    for (InterchangeFormat format : list)
        filters.append(fileFilter(format));
    return filters;
}

std::optional<InterchangeFormat> forFilter(const QString &filter)
{
    // Compares the whole text, so the filter must come back just as fileFilter made it. Html and
    // Bookmarks have the same patterns and are told apart by their display names.
    for (const FormatInfo &each : formats())
        if (fileFilter(each.format) == filter)
            return each.format;
    return std::nullopt;
}

} // namespace InterchangeFormats
