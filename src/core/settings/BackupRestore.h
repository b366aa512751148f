#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class RecordTable;

// Copies the outline files and the two settings files into a backup folder and back.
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

    // What one backup or restore did.
    struct Summary
    {
        bool restore = false;
        QString from;
        QString to;
        int copied = 0;           // files that were not there before
        int replaced = 0;         // files written over an existing one
        QStringList skipped;      // one line per file left alone: its name and why
        // The message shown at the end of the run.
        QString text() const;
    };

    BackupRestore(const QString &rootPath, const QString &delim, ReplaceQuestion askReplace);

    // Each title of the list whose name ends in "cds" (from the Files folder), then the two
    // settings files of the root folder; a file that is not there is passed over.
    Summary backupAll(const QStringList &titles, const QString &folder);
    // Each file of the folder whose name ends in "cds" goes to the Files folder, except the two
    // settings files, which replace only existing ones in the root folder.
    Summary restoreAll(const QString &folder);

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

    QString m_rootPath;
    QString m_delim;
    ReplaceQuestion m_askReplace;
};
