/*
 * Works out the import window's folders from the delimiter passed in, not from the platform it
 * runs on: a backslash selects the Windows rules, anything else the profile-folder rules.
 */
#include "import/ImportPaths.h"

#include "platform/Paths.h"

namespace {

const QString windowsDelim = QStringLiteral("\\");

QString profilesOrDefault(const QString &profiles, const QString &delim)
{
    return profiles.isEmpty() ? Paths::profileRoot(delim) : profiles;
}

// The start path of a Windows root folder: case-sensitive, from its first "\Users\".
QString windowsStartPath(const QString &rootPath)
{
    // For "C:\Users\me\Docs" the match is at 2, the prefix becomes "C:\Users\" and the rest
    // "me\Docs", which gives "C:\Users\me\Favorites".
    const QString users = windowsDelim + QStringLiteral("Users") + windowsDelim;
    const qsizetype at = rootPath.indexOf(users);
    if (at < 0)
        return QString();
    const QString prefix = rootPath.left(at + users.size());
    const QString rest = rootPath.mid(at + users.size());
    const qsizetype end = rest.indexOf(windowsDelim);
    if (end < 0)
        return rest;
    return prefix + rest.left(end) + windowsDelim + QStringLiteral("Favorites");
}

} // namespace

namespace ImportPaths {

QString startPath(const QString &rootPath, const QString &rootUser, const QString &delim, const QString &profiles)
{
    // The Windows branch reads the user out of rootPath and ignores rootUser and profiles; the
    // other branch ignores rootPath.
    if (delim == windowsDelim)
        return windowsStartPath(rootPath);
    return Paths::favoritesFolderUnder(profilesOrDefault(profiles, delim), rootUser, delim);
}

QString favoritesRoot(const QString &drive, const QString &rootUser, const QString &delim, const QString &profiles)
{
    if (delim == windowsDelim)
        return Paths::favoritesFolder(rootUser, delim, drive);
    return Paths::favoritesFolderUnder(profilesOrDefault(profiles, delim), rootUser, delim);
}

QString allUsersRoot(const QString &drive, const QString &delim)
{
    return Paths::profileRoot(delim, drive).trimmed();
}

} // namespace ImportPaths
