#pragma once

#include <QString>
#include <QStringList>

// The root folder the program works in. Started from a terminal it is the working directory,
// as always. Started from the desktop entry (which sets VANTREL_LAUNCH=desktop), where the
// working directory is whatever the desktop chose, it is the user's own folder ~/Vantrel,
// seeded with the shipped icons and styles.
namespace RootFolder {

// The value of VANTREL_LAUNCH that the desktop entry sets.
inline constexpr char kDesktopLaunch[] = "desktop";

// ~/Vantrel for the given home folder.
QString desktopRoot(const QString &homeFolder);

// The folder of the shipped icons (Bmps) and styles (Styles) of an installed program: the first
// of <program folder>/../share/vantrel and the data folders given that holds them; empty if none.
QString sharedFolder(const QString &programFolder, const QStringList &dataFolders);

// Creates the root folder with Files, Bmps and Styles, and copies every shipped icon and style
// that it does not hold yet; a file already there is never replaced. Returns the files copied.
QStringList seed(const QString &root, const QString &shared);

// For a start in a folder of the user's choice: fills Bmps and Styles with the shipped icons and
// styles when the folder is missing or holds no file, so styles and icons work from the first
// start; a folder with any file of the user's is left as it is. Returns the files copied.
QStringList seedEmptyFolders(const QString &root, const QString &shared);

// Makes the desktop root folder and checks that the program can work in it: "" when it can,
// otherwise why not ("the folder cannot be made", "nothing can be written in …"). Nothing is
// made anywhere else.
QString makeDesktopRoot(const QString &root);

} // namespace RootFolder
