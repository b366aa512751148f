/*
 * Moves outlines between files and memory and turns failures into sentences that name the file.
 * `read` goes through fixed stages: load the bytes within the size limit, compare their look with
 * the format, run the format's reader, then require items and fill in a title. `write` checks the
 * target first, has the format's writer build the content in memory, stores it through
 * writeAtomically and returns what was lost. Markdown takes a longer path, as it may bring a
 * folder of photos.
 */
#include "interchange/InterchangeFiles.h"

#include "interchange/BookmarksReader.h"
#include "interchange/BookmarksWriter.h"
#include "interchange/ExportLosses.h"
#include "interchange/FileContent.h"
#include "interchange/HtmlWriter.h"
#include "interchange/InterchangeError.h"
#include "interchange/MarkdownReader.h"
#include "interchange/MarkdownWriter.h"
#include "interchange/OpmlReader.h"
#include "interchange/OpmlWriter.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace InterchangeFiles {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The reason is a clause without a capital or a full stop, as the sentence around it is added
// here. Being noreturn, it can end readFormat's last case without a return value.
[[noreturn]] void failImport(const QString &path, const QString &reason)
{
    throw InterchangeError(QStringLiteral("Cannot import \"%1\": %2.").arg(shown(path), reason));
}

QByteArray readBytes(const QString &path)
{
    const QFileInfo info(path);
    // The checks run from the most specific reason to the most general; isFile() last turns away
    // things such as devices and pipes.
    if (!info.exists())
        failImport(path, QStringLiteral("the file does not exist"));
    if (info.isDir())
        failImport(path, QStringLiteral("it is a folder, not a file"));
    if (!info.isFile())
        failImport(path, QStringLiteral("it is not a file"));
    if (info.size() > MaxImportBytes)
        failImport(path, QStringLiteral("it is %1 MB, larger than the %2 MB a file to import may have")
                             .arg(info.size() / (1024 * 1024))
                             .arg(MaxImportBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        failImport(path, file.errorString());
    // Asks for one byte more than allowed, so a file that has grown since the size check shows up
    // as 67,108,865 bytes and is refused, not silently cut at 67,108,864.
    QByteArray bytes = file.read(MaxImportBytes + 1);
    if (bytes.size() > MaxImportBytes)
        failImport(path, QStringLiteral("it is larger than the %1 MB a file to import may have")
                             .arg(MaxImportBytes / (1024 * 1024)));
    // A file of nothing but white space counts as empty too.
    if (bytes.trimmed().isEmpty())
        failImport(path, QStringLiteral("the file is empty"));
    return bytes;
}

// The kinds of content each format's reader is given; the reader itself refuses what is not its
// format after all (plain text named .opml, a web page without bookmarks).
bool readerTakes(InterchangeFormat format, FileContent::Kind kind)
{
    using Kind = FileContent::Kind;
    // Wider than the exact kind on purpose: kindOf sees just the first 4096 bytes, so an Xml file
    // may still have its OPML root, and an HtmlPage its bookmark lists, further on.
    switch (format) {
    case InterchangeFormat::Opml:
        return kind == Kind::Opml || kind == Kind::Xml || kind == Kind::Text;
    case InterchangeFormat::Bookmarks:
        return kind == Kind::Bookmarks || kind == Kind::HtmlPage || kind == Kind::Text;
    case InterchangeFormat::Markdown:
        return kind == Kind::Text;
    default:
        return false;
    }
}

QString formatFile(InterchangeFormat format)
{
    switch (format) {
    case InterchangeFormat::Opml:
        return QStringLiteral("an OPML file");
    case InterchangeFormat::Bookmarks:
        return QStringLiteral("a bookmarks file");
    default:
        return QStringLiteral("a Markdown file");
    }
}

void requireContentOf(const QString &path, InterchangeFormat format, const QByteArray &bytes)
{
    const FileContent::Kind kind = FileContent::kindOf(bytes);
    // A web page without lists given as Markdown ends as: Cannot import "notes.md": it looks like
    // an HTML page, not a Markdown file.
    if (!readerTakes(format, kind))
        failImport(path,
                   QStringLiteral("it looks like %1, not %2").arg(FileContent::described(kind), formatFile(format)));
}

ImportedOutline readFormat(const QString &path, InterchangeFormat format, const QByteArray &bytes)
{
    switch (format) {
    case InterchangeFormat::Opml:
        return OpmlReader::read(bytes);
    case InterchangeFormat::Bookmarks:
        return BookmarksReader::read(bytes);
    case InterchangeFormat::Markdown:
        // This reader also gets the absolute folder of the file; the other two work from the bytes
        // alone.
        return MarkdownReader::read(bytes, QFileInfo(path).absolutePath());
    default:
        failImport(path, QStringLiteral("files of the format %1 cannot be imported")
                             .arg(InterchangeFormats::displayName(format)));
    }
}

void writeMarkdown(const QString &path, const OutlineEntry &root, bool replace)
{
    // The writer and the code that makes the folder must use the same name, because the photos'
    // relative paths are resolved against the folder of the Markdown file.
    const QString folderName = MarkdownWriter::photoFolderFor(path);
    const MarkdownWriter::Result result = MarkdownWriter::write(root, folderName);
    const QDir folder = QFileInfo(path).absoluteDir();
    // Without photos, a folder of that name is neither checked nor made. With photos, an existing
    // one stops the export unless `replace` is set; mkpath() then accepts it as it is.
    if (!result.photos.empty()) {
        requireWritable(folder.filePath(folderName), replace);
        if (!folder.mkpath(folderName))
            throw InterchangeError(QStringLiteral("Cannot write \"%1\": the folder cannot be made.")
                                       .arg(shown(folder.filePath(folderName))));
    }
    // The text goes last: if a photo fails, the exception leaves an earlier Markdown file at
    // `path` untouched, though photos already written stay.
    for (const MarkdownWriter::Photo &photo : result.photos)
        writeAtomically(folder.filePath(photo.relativePath), photo.png);
    writeAtomically(path, result.text);
}

} // namespace

ImportedOutline read(const QString &path, InterchangeFormat format)
{
    const QByteArray bytes = readBytes(path);
    requireContentOf(path, format, bytes);
    ImportedOutline outline;
    // Errors from the readers are thrown again with the path in front, so their messages have to
    // read as the reason after the colon.
    try {
        outline = readFormat(path, format, bytes);
    } catch (const InterchangeError &error) {
        failImport(path, error.message());
    }
    // A reader may succeed and still find nothing, which is refused here for all formats alike.
    if (outline.root.children.empty())
        failImport(path, QStringLiteral("it holds no items"));
    // Only the last extension is dropped: "trip.notes.opml" gives the title "trip.notes".
    if (outline.root.name.isEmpty())
        outline.root.name = QFileInfo(path).completeBaseName();
    return outline;
}

void requireWritable(const QString &path, bool replace)
{
    if (!replace && QFileInfo::exists(path))
        throw InterchangeError(QStringLiteral("\"%1\" already exists; it is replaced only when told to (--force).")
                                   .arg(shown(path)));
}

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    // An empty string from writeBytes means success; otherwise it is the reason and goes into the
    // sentence.
    if (const QString why = AtomicFile::writeBytes(path, bytes); !why.isEmpty())
        throw InterchangeError(QStringLiteral("Cannot write \"%1\": %2.").arg(shown(path), why));
}

QStringList write(const QString &path, InterchangeFormat format, const OutlineEntry &root, bool replace)
{
    // Runs before any content is built, so a refused target costs nothing and no photo is written
    // for it.
    requireWritable(path, replace);
    switch (format) {
    case InterchangeFormat::Opml:
        writeAtomically(path, OpmlWriter::write(root));
        break;
    case InterchangeFormat::Markdown:
        writeMarkdown(path, root, replace);
        break;
    case InterchangeFormat::Html:
        writeAtomically(path, HtmlWriter::write(root));
        break;
    case InterchangeFormat::Bookmarks:
        writeAtomically(path, BookmarksWriter::write(root));
        break;
    case InterchangeFormat::Pdf:
        throw InterchangeError(QStringLiteral("Cannot write \"%1\": the PDF report is printed, not written here.")
                                   .arg(shown(path)));
    }
    // Reached only when no write threw. The losses are worked out from the outline, not from the
    // file just written.
    return ExportLosses::of(format, root);
}

} // namespace InterchangeFiles
