#pragma once

#include <QString>

// Where the import window starts and the two folders its arrow buttons load. Windows-style
// answers ("\" delimiter) follow the profile folders under <drive>\Users\; elsewhere profiles
// live under /home/ and a user's Favorites folder falls back to the home folder.
namespace ImportPaths {

// The folder the window starts in, derived from the root folder path.
// "\": the Favorites folder of the user after the first "\Users\" of rootPath, on the drive of
// rootPath; the bare rest when no delimiter follows the user name; "" without "\Users\".
// Elsewhere: the Favorites folder of rootUser under `profiles` (default: /home/), or the current
// user's home folder when rootUser is empty.
QString startPath(const QString &rootPath, const QString &rootUser, const QString &delim,
                  const QString &profiles = QString());

// The up arrow's folder: the Favorites folder of rootUser ("C:\Users\<user>\Favorites" on Windows).
QString favoritesRoot(const QString &drive, const QString &rootUser, const QString &delim,
                      const QString &profiles = QString());

// The down arrow's folder: the folder of all user profiles, with its trailing delimiter.
QString allUsersRoot(const QString &drive, const QString &delim);

} // namespace ImportPaths
