#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class RecordTable;

// Copies the outline files and the two settings files into a backup folder and back.
// Every copy reads the file into a record table and writes the table to the target (atomically),
// so a file that cannot be read ends the run with an error naming it and is not copied.
// An existing target is replaced only when the question allows it.
class BackupRestore
{
public:
    // Whether the existing file at path may be replaced.
    using ReplaceQuestion = std::function<bool(const QString &path)>;

    // Paths in the backup folder longer than this end the restore of outline files.
    static constexpr int MaxRestorePathLength = 255;

    BackupRestore(const QString &rootPath, const QString &delim, ReplaceQuestion askReplace);

    // The open outline's table (may be closed): a restore closes it before it writes an outline
    // file, so its pending changes go to its own file, and opens it again afterwards.
    void setOpenOutline(RecordTable *table) { m_openOutline = table; }

    // Each title of the list whose name ends in "cds" (from the Files folder), then the two
    // settings files of the root folder; a file that is not there is skipped.
    void backupAll(const QStringList &titles, const QString &folder);
    // Each file of the folder whose name ends in "cds" goes to the Files folder, except the two
    // settings files, which replace only existing ones in the root folder.
    void restoreAll(const QString &folder);

    static QString replaceQuestionText(const QString &path);
    static bool endsInCds(const QString &name);
    static bool isSettingsFileName(const QString &name);

private:
    QString filesFolderPath(const QString &name) const;
    QString nameAfterLastDelim(const QString &path) const;
    bool mayWrite(const QString &target) const;
    void backupSettingsFile(const QString &name, const QString &folder);
    void restoreSettingsFile(const QString &name, const QString &folder);
    void writeOutline(RecordTable &table, const QString &target);
    void reopenOutline();

    QString m_rootPath;
    QString m_delim;
    ReplaceQuestion m_askReplace;
    RecordTable *m_openOutline = nullptr;
};
