/*
 * Works out profile folders and user names from path text, and looks up files on the disk. The
 * delimiter passed in, not the running system, decides between the Windows and the Unix layout, so
 * paths of either kind can be handled on both. An empty user, which is also what deriveRootUser
 * gives when it finds none, makes the favorites functions fall back to the current user's home
 * folder.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString windowsDelim = QStringLiteral("\\");

bool isWindowsStyle(const QString &delim)
{
    return delim == windowsDelim;
}

bool isBlankOrControl(QChar c)
{
    // The category test adds the control characters above the blank, such as DEL; a no-break space
    // is neither and stays.
    return c.unicode() <= ' ' || c.category() == QChar::Other_Control;
}

QString trimmedOfBlanksAndControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlankOrControl(text.at(first)))
        ++first;
    while (last > first && isBlankOrControl(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

// Whether the characters of path from 0-based position `from` on are `expected`.
bool candidateIs(const QString &path, qsizetype from, const QString &expected)
{
    // The slice is cut to length before it is trimmed, so a blank in front makes it too short to
    // match. Case counts as well.
    return trimmedOfBlanksAndControls(path.mid(from, expected.size())) == expected;
}

// The folder of all profiles, named as on the system the delimiter belongs to.
QString profilesFolderName(const QString &delim)
{
    return isWindowsStyle(delim) ? QStringLiteral("Users") : QStringLiteral("home");
}

QString currentHome()
{
    return QDir::toNativeSeparators(QDir::homePath());
}

QString joined(const QString &folder, const QString &name)
{
    // Either slash counts as an ending, whatever the system, so no second delimiter is added.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + Paths::fileDelim() + name;
}

} // namespace

namespace Paths {

QString fileDelim()
{
    return QString(fileDelimChar());
}

QChar fileDelimChar()
{
    return QDir::separator();
}

// The user is the text between the profiles folder and the next delimiter: in "C:\Users\Ann\Docs",
// "\Users\" matches at 2, the remainder from 9 is "Ann\Docs" and the result is "Ann". Without a
// delimiter after the name, as in "C:\Users\Ann", the result is empty.
QString deriveRootUser(const QString &rootPath, const QString &delim)
{
    const QString bare = profilesFolderName(delim) + delim; // "Users\"
    const QString rooted = delim + bare;                    // "\Users\"
    QString remainder;
    if (candidateIs(rootPath, 0, rooted))
        remainder = rootPath.mid(rooted.size());
    if (isWindowsStyle(delim) && candidateIs(rootPath, 2, rooted)) // after a drive such as "C:"
        remainder = rootPath.mid(2 + rooted.size());
    if (candidateIs(rootPath, 0, bare))
        remainder = rootPath.mid(bare.size());
    const qsizetype end = remainder.indexOf(delim);
    return end < 0 ? QString() : remainder.left(end);
}

QString profileRoot(const QString &delim, const QString &drive)
{
    // The drive comes without a delimiter ("C:" gives "C:\Users\") and is ignored for the Unix
    // layout.
    if (isWindowsStyle(delim))
        return drive + delim + profilesFolderName(delim) + delim;
    return delim + profilesFolderName(delim) + delim;
}

QString favoritesFolder(const QString &user, const QString &delim, const QString &drive)
{
    return favoritesFolderUnder(profileRoot(delim, drive), user, delim);
}

QString favoritesFolderUnder(const QString &profiles, const QString &user, const QString &delim)
{
    if (user.isEmpty())
        return currentHome();
    const QString home = (profiles.endsWith(delim) ? profiles : profiles + delim) + user;
    const QString favorites = home + delim + QStringLiteral("Favorites");
    // The Windows layout gets its Favorites folder without a look at the disk; otherwise the
    // folder must exist, or the home folder itself is returned.
    if (isWindowsStyle(delim) || QFileInfo(favorites).isDir())
        return favorites;
    return home;
}

bool isExistingFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A relative path is refused, as its meaning would depend on the current folder.
    return info.isAbsolute() && info.isFile();
}

QString findFileCaseInsensitive(const QString &folder, const QString &name)
{
    const QString exact = joined(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    // Sorted by name, so that of several spellings the same one is picked each time. Hidden files
    // are listed too, or dot files would be missed.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return joined(folder, entry);
    }
    // Nothing matched: the caller gets the path as asked for, so a result does not prove that the
    // file exists.
    return exact;
}

} // namespace Paths

// Gives the 1-based position of the last match, or -1 for none: '/' in "a/b/c" is at index 3, so
// the result is 4.
int InStrRev(const QString &WrkString, QChar WrkChar)
{
    const qsizetype index = WrkString.lastIndexOf(WrkChar, -1, Qt::CaseSensitive);
    return index < 0 ? -1 : static_cast<int>(index + 1);
}
