/*
 * Finds the shipped icons and styles and copies them into a root folder without replacing a file.
 * Both seeding functions go through copyShipped and collect the targets written: seed fills gaps
 * file by file, while seedEmptyFolders passes over a folder that already holds a file.
 * makeDesktopRoot copies nothing; it makes the folder and leaves the verdict to RootCheck.
 */
#include "platform/RootFolder.h"

#include "platform/RootCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QStringList kShippedFolders = {QStringLiteral("Bmps"), QStringLiteral("Styles")};

// Copies the shipped files of one folder that the root folder does not hold yet.
void copyShipped(const QDir &rootDir, const QString &shared, const QString &folder, QStringList &copied)
{
    const QDir from(QDir(shared).filePath(folder));
    for (const QFileInfo &file : from.entryInfoList(QDir::Files)) {
        const QString target = rootDir.filePath(folder + QLatin1Char('/') + file.fileName());
        if (QFileInfo::exists(target))
            continue;   // the user's own file, or one seeded before
        if (QFile::copy(file.filePath(), target))
            copied.append(target);
    }
}

} // namespace

namespace RootFolder {

QString desktopRoot(const QString &homeFolder)
{
    return QDir(homeFolder).filePath(QStringLiteral("Vantrel"));
}

QString sharedFolder(const QString &programFolder, const QStringList &dataFolders)
{
    // A program in /usr/bin gives /usr/share/vantrel here, which is tried before the data folders.
    QStringList candidates = {QDir::cleanPath(programFolder + QStringLiteral("/../share/vantrel"))};
    for (const QString &folder : dataFolders)
        candidates.append(QDir(folder).filePath(QStringLiteral("vantrel")));
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate + QStringLiteral("/Styles")).isDir() || QFileInfo(candidate + QStringLiteral("/Bmps")).isDir())
            return candidate;
    }
    return {};
}

QStringList seed(const QString &root, const QString &shared)
{
    QStringList copied;
    const QDir rootDir(root);
    for (const QString &folder : {QStringLiteral("Files"), QStringLiteral("Bmps"), QStringLiteral("Styles")})
        rootDir.mkpath(folder);
    // The folders are made even with nothing to copy; an empty path must stop here, as QDir would
    // take it for the current folder.
    if (shared.isEmpty())
        return copied;
    for (const QString &folder : kShippedFolders)
        copyShipped(rootDir, shared, folder, copied);
    return copied;
}

QStringList seedEmptyFolders(const QString &root, const QString &shared)
{
    QStringList copied;
    const QDir rootDir(root);
    if (shared.isEmpty())
        return copied;
    for (const QString &folder : kShippedFolders) {
        const QDir target(rootDir.filePath(folder));
        // Hidden files count too, but subfolders do not. Each folder is judged alone: with icons
        // in Bmps and an empty Styles, only Styles is filled.
        if (target.exists() && !target.entryList(QDir::Files | QDir::Hidden).isEmpty())
            continue;
        if (rootDir.mkpath(folder))
            copyShipped(rootDir, shared, folder, copied);
    }
    return copied;
}

QString makeDesktopRoot(const QString &root)
{
    const QFileInfo info(root);
    if (info.exists() && !info.isDir())
        return QStringLiteral("it is not a folder");
    if (!info.exists() && !QDir().mkpath(root))
        return QStringLiteral("the folder cannot be made");
    // This also makes Files, Bmps and Styles, so a root that passes is ready for seeding.
    const RootCheck::Check check = RootCheck::check(root);
    return check.access == RootCheck::Access::Writable ? QString() : check.reason;
}

} // namespace RootFolder
