#pragma once

#include <QChar>
#include <QString>

// Path rules of the program, as pure functions that take the delimiter where it matters,
// so both Windows ("\") and other ("/") path styles can be tested on any system.
namespace Paths {

// The platform's own separator: "\" on Windows, "/" elsewhere.
QString fileDelim();
QChar fileDelimChar();

// The user whose profile folder holds rootPath, or "" (exact, case-sensitive rules):
// Windows style: "\Users\<user>\…", "C:\Users\<user>\…", "Users\<user>\…";
// other systems: "/home/<user>/…", "home/<user>/…" (delim "/").
QString deriveRootUser(const QString &rootPath, const QString &delim);

// The folder of all user profiles: "C:\Users\" on Windows, "/home/" elsewhere.
QString profileRoot(const QString &delim, const QString &drive = QStringLiteral("C:"));
// The Favorites folder of a user: on Windows <drive>\Users\<user>\Favorites; elsewhere
// /home/<user>/Favorites when it exists, else /home/<user>; with no user, the current
// user's home folder. Windows-style answers never touch the file system.
QString favoritesFolder(const QString &user, const QString &delim,
                        const QString &drive = QStringLiteral("C:"));
// The same rule with the folder of all profiles given (profileRoot's answer, or a test folder).
QString favoritesFolderUnder(const QString &profiles, const QString &user, const QString &delim);

// An absolute path to an existing regular file.
bool isExistingFile(const QString &path);

// The path of the file called `name` in `folder`, matching an existing file whatever its
// letter case; when none exists, folder + delim + name as given.
QString findFileCaseInsensitive(const QString &folder, const QString &name);

} // namespace Paths

// 1-based position of the last wrkChar in wrkString, or -1 (never 0) when absent or empty.
int InStrRev(const QString &WrkString, QChar WrkChar);
