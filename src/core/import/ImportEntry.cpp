/*
 * Turns files and folders picked or dropped for import into entries with a link, a name and a
 * description. fromPaths brings each path into the form fromChosen expects, and fromChosen calls
 * folderFiles for a folder, which lists its files and counts what it leaves out in the same entry.
 * leftOutReport later turns those counts into messages.
 */
#include "import/ImportEntry.h"

#include "import/ShortcutReader.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QString descriptionTail = QStringLiteral(" Description");

} // namespace

ImportEntry ImportEntry::fromChosen(const QString &fullPath, const QString &text, const FolderListing &listing)
{
    ImportEntry entry;
    entry.name = text;
    // A folder path ends with the delimiter and so has no extension, which keeps a folder named
    // "x.url" out of this branch. A shortcut returns early and leaves countsUp false, even when it
    // holds no address and links to its own path.
    if (ShortcutReader::extensionOf(fullPath) == QLatin1String(".URL")) {
        const QString url = ShortcutReader::ReadShortcutUrl(fullPath);
        entry.key = url.isEmpty() ? fullPath : url;
        entry.description = url.isEmpty() ? text + descriptionTail : fullPath;
        return entry;
    }
    entry.key = fullPath;
    entry.description = text + descriptionTail;
    entry.countsUp = true;
    if (fullPath.endsWith(Paths::fileDelimChar()))
        entry.files = folderFiles(fullPath, listing, &entry);
    return entry;
}

std::vector<ImportEntry> ImportEntry::fromPaths(const QStringList &paths, const FolderListing &listing)
{
    std::vector<ImportEntry> entries;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        QString fullPath = QDir::toNativeSeparators(info.absoluteFilePath());
        // The trailing delimiter is what marks a folder for fromChosen, and folderFiles appends
        // file names directly to it.
        if (info.isDir() && !fullPath.endsWith(Paths::fileDelimChar()))
            fullPath += Paths::fileDelim();
        // The root folder "/" has no file name, so its full path serves as the name.
        const QString text = info.fileName().isEmpty() ? fullPath : info.fileName();
        entries.push_back(fromChosen(fullPath, text, listing));
    }
    return entries;
}

std::vector<ImportEntry> ImportEntry::folderFiles(const QString &folderPath, const FolderListing &listing,
                                                  ImportEntry *tally)
{
    std::vector<ImportEntry> files;
    ImportEntry ignored;
    ImportEntry &counts = tally ? *tally : ignored;
    const QFileInfo folder(folderPath);
    if (folderPath.isEmpty() || !folder.isAbsolute())
        return files;
    // On Unix a folder needs the execute permission as well, since without it the files listed in
    // it cannot be opened.
    if (!folder.isDir() || !folder.isReadable() || !folder.isExecutable()) {
        counts.unreadable = true;
        return files;
    }
    const QDir dir(folderPath);
    const QStringList filters = listing.nameFilters.isEmpty() ? QStringList{QStringLiteral("*")} : listing.nameFilters;
    const QStringList taken = dir.entryList(filters, QDir::Files | (listing.hidden ? QDir::Hidden : QDir::Filters()),
                                            QDir::Name | QDir::IgnoreCase);
    const QSet<QString> takenNames(taken.cbegin(), taken.cend());
    const QFileInfoList everything = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : everything) {
        // Hidden is tested first, so each entry is counted once. With "*.jpg" and hidden files
        // off, a folder of a.jpg, b.txt, .c.txt and a sub-folder counts one filtered, one hidden
        // and one sub-folder.
        if (entry.isHidden() && !listing.hidden)
            ++counts.hiddenOut;
        else if (entry.isDir())
            ++counts.subFolders;
        else if (!takenNames.contains(entry.fileName()))
            ++counts.filteredOut;
    }
    for (const QString &name : taken) {
        ImportEntry file;
        file.name = name;
        file.key = ShortcutReader::ReadShortcutUrl(folderPath + name);
        if (file.key.isEmpty())
            file.key = folderPath + name;
        file.description = name + descriptionTail;
        files.push_back(std::move(file));
    }
    return files;
}

namespace {

QString counted(int count, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

QStringList ImportEntry::leftOutReport(const std::vector<ImportEntry> &entries)
{
    QStringList lines;
    for (const ImportEntry &entry : entries) {
        if (entry.unreadable) {
            lines << QStringLiteral("The folder %1 cannot be read, so it was not added.").arg(entry.key);
            continue;
        }
        QStringList parts;
        if (entry.subFolders > 0)
            parts << counted(entry.subFolders, QStringLiteral("sub-folder"), QStringLiteral("sub-folders"))
                         + QStringLiteral(" (only a folder's own files are added)");
        if (entry.filteredOut > 0)
            parts << counted(entry.filteredOut, QStringLiteral("file"), QStringLiteral("files"))
                         + QStringLiteral(" that the file filter does not show");
        if (entry.hiddenOut > 0)
            parts << counted(entry.hiddenOut, QStringLiteral("hidden file or folder"),
                             QStringLiteral("hidden files or folders"));
        // Passing both values in one arg() call keeps a "%2" inside a folder name from being
        // replaced.
        if (!parts.isEmpty())
            lines << QStringLiteral("Left out of %1: %2.").arg(entry.key, parts.join(QStringLiteral(", ")));
    }
    return lines;
}
