#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The file formats an outline is exchanged in.
enum class InterchangeFormat { Opml, Markdown, Html, Bookmarks, Pdf };

namespace InterchangeFormats {

// The format of a file to export to: the one named ("opml", "markdown", "html", "bookmarks",
// "pdf"), else the one its extension stands for (.opml, .md, .html, .pdf). nullopt when neither says.
std::optional<InterchangeFormat> forExport(const QString &path, const QString &named = {});
// The format of a file to import: OPML, Markdown, or the bookmarks file for .html and .htm.
// nullopt when the format is unknown or cannot be imported.
std::optional<InterchangeFormat> forImport(const QString &path, const QString &named = {});

bool canImport(InterchangeFormat format);
// The name a user knows the format by ("OPML", "Markdown"…).
QString displayName(InterchangeFormat format);
// A file dialog filter for the format ("OPML files (*.opml *.xml)").
QString fileFilter(InterchangeFormat format);
// The extension a new file of the format gets, with its dot.
QString extension(InterchangeFormat format);
// The formats' filters for a file dialog, in the order of the formats given.
QStringList fileFilters(const QList<InterchangeFormat> &formats);
// The format whose filter is the given one.
std::optional<InterchangeFormat> forFilter(const QString &filter);

QList<InterchangeFormat> exportFormats();
QList<InterchangeFormat> importFormats();

} // namespace InterchangeFormats
