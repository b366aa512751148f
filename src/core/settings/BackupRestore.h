#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Copies the outline files and the two settings files into a backup folder and back, and, when
// asked, the user's icons and styles (the Bmps and Styles folders).
// Every file is read the way the program loads it (an outline as an outline, a settings file as
// that settings file) before anything is written, then copied byte for byte and atomically, so
// the copy holds every value as the file does; a file that cannot be read that way, or whose copy
// cannot be written, is skipped and named in the run's summary, and the run goes on with the next
// file. So a damaged file never replaces a good one. An existing target is replaced only when the
// question allows it. What a run leaves out (a settings file there is none of, a sub-folder or a
// hidden file of the Files folder) is named in the summary too.
class BackupRestore
{
public:
    // The answers to "replace this file?"; the "to All" ones answer every later question of the run.
    enum class Answer { Yes, No, YesToAll, NoToAll };
    // Whether the existing file at path may be replaced.
    using ReplaceQuestion = std::function<Answer(const QString &path)>;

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
        QStringList leftOut;      // what the run does not take, with why: a settings file there is
                                  // none of, a sub-folder or a hidden file of Files
        QString unsavedOutline;   // an outline whose unsaved changes the backup does not hold
        // The message shown at the end of the run.
        QString text() const;
    };

    BackupRestore(const QString &rootPath, const QString &delim, ReplaceQuestion askReplace);

    // Every file of the Files folder whose name ends in "cds", as it is on disk now, then the two
    // settings files of the root folder, and on the choice the files of Bmps and Styles. A folder
    // inside the root folder is refused (its copies would mix with the program's own files).
    // Sub-folders and hidden files of Files are not copied; the summary names them.
    Summary backupAll(const QString &folder, const Choice &choice);
    Summary backupAll(const QString &folder) { return backupAll(folder, Choice()); }
    // Each file of the folder whose name ends in "cds" goes to the Files folder, except the two
    // settings files, which go to the root folder (after the question when it has its own); on
    // the choice the files of its Bmps and Styles folders go to the root folder's.
    Summary restoreAll(const QString &folder, const Choice &choice);
    Summary restoreAll(const QString &folder) { return restoreAll(folder, Choice()); }

    // Why a backup into the folder is refused, or "" when it is not.
    QString refusedBackupFolder(const QString &folder) const;

    static QString replaceQuestionText(const QString &path);
    // The buttons of the question, in order, with the Answer each stands for; No is the default.
    static QStringList replaceButtons();
    static Answer answerOfButton(int button);
    static constexpr int defaultReplaceButton = 2;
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
    // Names what the Files folder holds besides its outline files: sub-folders and hidden files.
    void nameLeftOutOfFiles(const QString &files, Summary &summary) const;
    // Asks the question, unless an answer "to All" was given in this run.
    bool mayReplace(const QString &path);
    // Copies the files of one sub-folder (Bmps or Styles) byte for byte; an identical file is
    // left as it is, a different one replaced only when the question allows it.
    void copyFolder(const QString &fromFolder, const QString &toFolder, const QString &name, Summary &summary);
    bool copyPlainFile(const QString &source, const QString &target, const QString &shownName, Summary &summary);

    QString m_rootPath;
    QString m_delim;
    ReplaceQuestion m_askReplace;
    std::optional<bool> m_answerToAll;   // set by "Yes to All" or "No to All" for the rest of the run
};
