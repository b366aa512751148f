#pragma once

#include <QString>
#include <QStringList>
#include <functional>


// Copies the outline files and the two settings files into a backup folder and back, and, when
// asked, the user's icons and styles (the Bmps and Styles folders).
// Every file is read the way the program loads it (an outline as an outline, a settings file as
// that settings file) before anything is written, and written atomically; a file that cannot be
// read that way, or whose copy cannot be written, is skipped and named in the run's summary, and
// the run goes on with the next file. So a damaged file never replaces a good one.
// An existing target is replaced only when the question allows it.
class BackupRestore
{
public:
    // Whether the existing file at path may be replaced.
    using ReplaceQuestion = std::function<bool(const QString &path)>;

    // A backup folder path longer than this is not restored (the file is skipped).
    static constexpr int MaxRestorePathLength = 255;

    // What a run takes besides the outline and settings files.
    struct Choice
    {
        bool iconsAndStyles = false;   // the Bmps and Styles folders too
        QString unsavedOutline;        // the open outline when it has unsaved changes (backup only)
    };

    // What one backup or restore did.
    struct Summary
    {
        bool restore = false;
        QString from;
        QString to;
        QString refused;          // why nothing was done at all ("" when the run took place)
        int copied = 0;           // files that were not there before
        int replaced = 0;         // files written over an existing one
        QStringList written;      // the names of the files copied or replaced
        QStringList skipped;      // one line per file left alone: its name and why
        QString unsavedOutline;   // an outline whose unsaved changes the backup does not hold
        // The message shown at the end of the run.
        QString text() const;
    };

    BackupRestore(const QString &rootPath, const QString &delim, ReplaceQuestion askReplace);

    // Every file of the Files folder whose name ends in "cds", as it is on disk now, then the two
    // settings files of the root folder, and on the choice the files of Bmps and Styles. A folder
    // inside the root folder is refused (its copies would mix with the program's own files).
    Summary backupAll(const QString &folder, const Choice &choice);
    Summary backupAll(const QString &folder) { return backupAll(folder, Choice()); }
    // Each file of the folder whose name ends in "cds" goes to the Files folder, except the two
    // settings files, which replace only existing ones in the root folder; on the choice the
    // files of its Bmps and Styles folders go to the root folder's.
    Summary restoreAll(const QString &folder, const Choice &choice);
    Summary restoreAll(const QString &folder) { return restoreAll(folder, Choice()); }

    // Why a backup into the folder is refused, or "" when it is not.
    QString refusedBackupFolder(const QString &folder) const;

    static QString replaceQuestionText(const QString &path);
    static bool endsInCds(const QString &name);
    static bool isSettingsFileName(const QString &name);

private:
    enum class Kind { Outline, ProgramOptions, OutlineOptions };

    QString filesFolderPath(const QString &name) const;
    QString nameAfterLastDelim(const QString &path) const;
    // Reads source as a file of its kind, asks before replacing target, and writes it there.
    void copyFile(Kind kind, const QString &source, const QString &target, Summary &summary);
    void backupSettingsFile(Kind kind, const QString &name, const QString &folder, Summary &summary);
    void restoreSettingsFile(Kind kind, const QString &name, const QString &folder, Summary &summary);
    // Copies the files of one sub-folder (Bmps or Styles) byte for byte; an identical file is
    // left as it is, a different one replaced only when the question allows it.
    void copyFolder(const QString &fromFolder, const QString &toFolder, const QString &name, Summary &summary);
    bool copyPlainFile(const QString &source, const QString &target, const QString &shownName, Summary &summary);

    QString m_rootPath;
    QString m_delim;
    ReplaceQuestion m_askReplace;
};
