#pragma once

#include "interchange/OutlineEntry.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Writes an outline as a nested Markdown list: each item's name in bold (a link to its address
// when it has one), its description after a dash, its comments as indented paragraphs and its
// photo as a picture file in a folder beside the Markdown file, linked from the item.
//
// Text is escaped so that a CommonMark reader gives back exactly what was written, except that
// runs of blank lines in comments become one.
namespace MarkdownWriter {

struct Photo
{
    QString relativePath;   // from the Markdown file's folder, "/"-separated
    QByteArray png;
};

struct Result
{
    QByteArray text;
    std::vector<Photo> photos;
};

// photoFolder: the name of the folder the photos go into, beside the Markdown file.
Result write(const OutlineEntry &root, const QString &photoFolder);
// The photo folder of a Markdown file: its name without extension, then "_files".
QString photoFolderFor(const QString &markdownPath);

} // namespace MarkdownWriter
