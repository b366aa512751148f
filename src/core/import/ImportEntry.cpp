#include "import/ImportEntry.h"

#include "import/ShortcutReader.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString descriptionTail = QStringLiteral(" Description");

} // namespace

ImportEntry ImportEntry::fromChosen(const QString &fullPath, const QString &text)
{
    ImportEntry entry;
    entry.name = text;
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
        entry.files = folderFiles(fullPath);
    return entry;
}

std::vector<ImportEntry> ImportEntry::fromPaths(const QStringList &paths)
{
    std::vector<ImportEntry> entries;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        QString fullPath = QDir::toNativeSeparators(info.absoluteFilePath());
        if (info.isDir() && !fullPath.endsWith(Paths::fileDelimChar()))
            fullPath += Paths::fileDelim();
        const QString text = info.fileName().isEmpty() ? fullPath : info.fileName();
        entries.push_back(fromChosen(fullPath, text));
    }
    return entries;
}

std::vector<ImportEntry> ImportEntry::folderFiles(const QString &folderPath)
{
    std::vector<ImportEntry> files;
    const QFileInfo folder(folderPath);
    if (folderPath.isEmpty() || !folder.isAbsolute() || !folder.isDir())
        return files;
    const QStringList names =
        QDir(folderPath).entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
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
