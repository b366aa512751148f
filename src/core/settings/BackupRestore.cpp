/*
 * Copies files between the program's root folder and a backup folder, in either direction, and
 * gathers the outcome in a Summary that text() turns into the closing message. backupAll and
 * restoreAll list the files and choose each source and target; copyFile then takes the .cds files,
 * after a trial read, and copyPlainFile the icons and styles, after comparing bytes. Both ask
 * mayReplace before overwriting and both write through AtomicFile. The standing answer in
 * m_answerToAll carries over from file to file, so each run clears it before its first copy.
 */
#include "settings/BackupRestore.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "settings/SettingsSchemas.h"
#include "settings/SettingsSession.h"
#include "storage/OutlineFiles.h"
#include "storage/RecordTable.h"
#include "storage/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iterator>

namespace {

const QString optionsFileName = QStringLiteral("Options.CDS");
const QString dataOptionsFileName = QStringLiteral("DataOptions.CDS");
const QStringList pictureFolders = {QStringLiteral("Bmps"), QStringLiteral("Styles")};
// An icon or a style file larger than this is no icon or style: it is skipped, not read whole.
constexpr qint64 maxPlainFileBytes = 64 * 1024 * 1024;

QString counted(int count, const QString &what)
{
    // counted(1, "file") gives "1 file", while 0 and 2 give "0 files" and "2 files".
    return QStringLiteral("%1 %2%3").arg(count).arg(what, count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString BackupRestore::Summary::text() const
{
    // A refused run has no counts or lists to show, so the reason is the whole message.
    if (!refused.isEmpty())
        return refused;
    // Both paths go into one arg() call, which fills the markers in a single pass. With chained
    // calls, a "%2" inside the first path would itself be replaced.
    QString result = restore ? QStringLiteral("Restore from %1 to %2 finished.").arg(QDir::toNativeSeparators(from),
                                                                                     QDir::toNativeSeparators(to))
                             : QStringLiteral("Backup of %1 to %2 finished.").arg(QDir::toNativeSeparators(from),
                                                                                  QDir::toNativeSeparators(to));
    // These numbers can exceed the lines listed under "Copied": icons and styles are counted one
    // by one, but a whole folder of them adds a single line to written.
    result += QStringLiteral("\n%1 copied, %2 replaced, %3 skipped.")
                  .arg(counted(copied, QStringLiteral("new file")), counted(replaced, QStringLiteral("file")),
                       counted(int(skipped.size()), QStringLiteral("file")));
    if (!written.isEmpty())
        result += QStringLiteral("\n\nCopied:\n") + written.join(QLatin1Char('\n'));
    if (!skipped.isEmpty())
        result += QStringLiteral("\n\nSkipped:\n") + skipped.join(QLatin1Char('\n'));
    if (!leftOut.isEmpty())
        result += QStringLiteral("\n\nNot copied:\n") + leftOut.join(QLatin1Char('\n'));
    if (!unsavedOutline.isEmpty())
        result += QStringLiteral("\n\nThe unsaved changes to %1 are not in this backup: save the outline and back "
                                 "up again to keep them.")
                      .arg(QDir::toNativeSeparators(unsavedOutline));
    return result;
}

BackupRestore::BackupRestore(const QString &rootPath, const QString &delim, ReplaceQuestion askReplace)
    : m_rootPath(rootPath), m_delim(delim), m_askReplace(std::move(askReplace))
{
}

QString BackupRestore::replaceQuestionText(const QString &path)
{
    return QStringLiteral("File: ") + path + QStringLiteral(" Already Exists. Do you want to Replace the File ?");
}

QStringList BackupRestore::replaceButtons()
{
    return {QStringLiteral("Yes"), QStringLiteral("Yes to All"), QStringLiteral("No"), QStringLiteral("No to All")};
}

BackupRestore::Answer BackupRestore::answerOfButton(int button)
{
    // The order must match replaceButtons(): button 1 is "Yes to All" there and YesToAll here. An
    // index outside 0 to 3, such as -1, becomes No, so nothing is replaced without a clear yes.
    static const Answer answers[] = {Answer::Yes, Answer::YesToAll, Answer::No, Answer::NoToAll};
    return button >= 0 && button < int(std::size(answers)) ? answers[button] : Answer::No;
}

bool BackupRestore::mayReplace(const QString &path)
{
    // The optional has three states: empty means ask, true and false are standing answers. The
    // test only tells whether there is an answer; the answer itself is the value inside.
    if (m_answerToAll)
        return *m_answerToAll;
    switch (m_askReplace(path)) {
    case Answer::YesToAll:
        m_answerToAll = true;
        return true;
    case Answer::NoToAll:
        m_answerToAll = false;
        return false;
    case Answer::Yes:
        return true;
    // A plain No, like a plain Yes, holds for this file alone: m_answerToAll stays empty and the
    // next existing file is asked about again.
    case Answer::No:
        break;
    }
    return false;
}

bool BackupRestore::endsInCds(const QString &name)
{
    // The dot is not part of the test, so "Plan.CDS" matches and so does "plancds".
    return name.right(3).toLower() == QLatin1String("cds");
}

bool BackupRestore::isSettingsFileName(const QString &name)
{
    return name.compare(optionsFileName, Qt::CaseInsensitive) == 0
           || name.compare(dataOptionsFileName, Qt::CaseInsensitive) == 0;
}

QString BackupRestore::filesFolderPath(const QString &name) const
{
    return m_rootPath + m_delim + QStringLiteral("Files") + m_delim + name;
}

QString BackupRestore::nameAfterLastDelim(const QString &path) const
{
    // m_delim must not be empty, because its first character is the one searched for. A result of
    // 0 gives the whole path too, since mid(0) drops nothing.
    const int last = InStrRev(path, m_delim.at(0));
    return last < 0 ? path : path.mid(last);
}

QString BackupRestore::refusedBackupFolder(const QString &folder) const
{
    // Canonical paths have links and ".." resolved, so a folder reached by a detour into the root
    // folder is still recognised. Qt writes them with "/" on every platform, which is why the test
    // below does not use m_delim.
    const QString root = QFileInfo(m_rootPath).canonicalFilePath();
    const QString target = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist. There is nothing to compare
    // then, and the folder is not refused.
    if (root.isEmpty() || target.isEmpty())
        return {};
    // The added slash keeps neighbours apart: with the root /home/prog, the folder /home/prog/old
    // is refused but /home/prog2 is not.
    if (target == root || target.startsWith(root + QLatin1Char('/')))
        return QStringLiteral("The backup folder %1 is inside the program's folder %2: choose a folder outside it, "
                              "for example on another drive or device. Nothing was copied.")
            .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(m_rootPath));
    return {};
}

BackupRestore::Summary BackupRestore::backupAll(const QString &folder, const Choice &choice)
{
    Summary summary;
    summary.from = m_rootPath;
    summary.to = folder;
    summary.refused = refusedBackupFolder(folder);
    if (!summary.refused.isEmpty())
        return summary;
    // An object can serve several runs; without this a "Yes to All" from an earlier one would
    // silently decide here.
    m_answerToAll.reset();
    const QString files = m_rootPath + m_delim + QStringLiteral("Files");
    const QStringList names = QDir(files).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        // A name ending in ".saving" is passed over without a word in the summary, while other
        // names that do not end in "cds" are listed as skipped.
        if (endsInCds(name))
            copyFile(Kind::Outline, filesFolderPath(name), folder + m_delim + name, summary);
        else if (!name.endsWith(QLatin1String(".saving")))
            summary.skipped << name + QStringLiteral(": not an outline file.");
    }
    nameLeftOutOfFiles(files, summary);
    backupSettingsFile(Kind::ProgramOptions, optionsFileName, folder, summary);
    backupSettingsFile(Kind::OutlineOptions, dataOptionsFileName, folder, summary);
    if (choice.iconsAndStyles) {
        for (const QString &name : pictureFolders)
            copyFolder(m_rootPath + m_delim + name, folder + m_delim + name, name, summary);
    }
    // Only passed on to text() for its warning: the copies are made from the files on disk.
    summary.unsavedOutline = choice.unsavedOutline;
    return summary;
}

void BackupRestore::nameLeftOutOfFiles(const QString &files, Summary &summary) const
{
    const QDir dir(files);
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : folders)
        summary.leftOut << name + m_delim + QStringLiteral(": a folder; only the files directly in Files are backed up.");
    // The listing without the Hidden and System flags is the set backupAll works from. A name that
    // appears only in the wider listing below is therefore one it did not see, and is reported
    // here unless AtomicFile takes it for a temporary file.
    const QStringList shown = dir.entryList(QDir::Files);
    const QStringList all = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : all) {
        if (!shown.contains(name) && !AtomicFile::isTemporaryName(name))
            summary.leftOut << name + QStringLiteral(": a hidden file; hidden files are not backed up.");
    }
}

void BackupRestore::backupSettingsFile(Kind kind, const QString &name, const QString &folder, Summary &summary)
{
    const QString source = Paths::findFileCaseInsensitive(m_rootPath, name);
    // The lookup may give a path where there is no file, so this test decides. The path is still
    // good for the name shown in the summary.
    if (!QFileInfo(source).isFile()) {
        summary.leftOut << nameAfterLastDelim(source)
                               + QStringLiteral(": the folder %1 has none yet.").arg(QDir::toNativeSeparators(m_rootPath));
        return;
    }
    // A copy already in the folder is replaced under its own spelling.
    copyFile(kind, source, Paths::findFileCaseInsensitive(folder, name), summary);
}

BackupRestore::Summary BackupRestore::restoreAll(const QString &folder, const Choice &choice)
{
    Summary summary;
    summary.restore = true;
    summary.from = folder;
    summary.to = m_rootPath;
    m_answerToAll.reset();
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString path = folder + m_delim + name;
        // The settings files must be passed over here: read as outlines they would fail or end up
        // in Files. They have their own calls after the loop. Unlike in backupAll, names that do
        // not end in "cds" are not reported.
        if (!endsInCds(path) || isSettingsFileName(name))
            continue;
        // A path too long to be read is named when the file is read, with the real limit.
        copyFile(Kind::Outline, path, filesFolderPath(name), summary);
    }
    restoreSettingsFile(Kind::ProgramOptions, optionsFileName, folder, summary);
    restoreSettingsFile(Kind::OutlineOptions, dataOptionsFileName, folder, summary);
    if (choice.iconsAndStyles) {
        for (const QString &name : pictureFolders)
            copyFolder(folder + m_delim + name, m_rootPath + m_delim + name, name, summary);
    }
    return summary;
}

void BackupRestore::copyFolder(const QString &fromFolder, const QString &toFolder, const QString &name,
                               Summary &summary)
{
    const QStringList files = QDir(fromFolder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    // The list is empty for a missing folder as well as for an empty one; neither leaves an empty
    // target folder or a line in the summary.
    if (files.isEmpty())
        return;
    // mkpath() also succeeds when the folder is there already, so a failure means there is nowhere
    // to copy to, and one line stands for all its files.
    if (!QDir().mkpath(toFolder)) {
        summary.skipped << name + QStringLiteral(": the folder %1 cannot be made.")
                                      .arg(QDir::toNativeSeparators(toFolder));
        return;
    }
    // copyPlainFile returns true only for a file it wrote, which adds 1. Ten files in Bmps of
    // which seven are identical give "Bmps (3 files)".
    int written = 0;
    for (const QString &file : files)
        written += copyPlainFile(fromFolder + m_delim + file, toFolder + m_delim + file, name + m_delim + file,
                                 summary);
    // A whole folder of icons or styles is named once, not file by file.
    if (written > 0)
        summary.written << QStringLiteral("%1 (%2)").arg(name, counted(written, QStringLiteral("file")));
}

bool BackupRestore::copyPlainFile(const QString &source, const QString &target, const QString &shownName,
                                  Summary &summary)
{
    QFile from(source);
    // Checked before readAll() below, which holds the whole file in memory. A file of exactly the
    // limit still passes.
    if (from.size() > maxPlainFileBytes) {
        summary.skipped << shownName + QStringLiteral(": larger than an icon or style file can be.");
        return false;
    }
    if (!from.open(QIODevice::ReadOnly)) {
        summary.skipped << shownName + QStringLiteral(": ") + from.errorString();
        return false;
    }
    const QByteArray bytes = from.readAll();
    // Noted before the write, because afterwards the target exists in either case and a new file
    // would be counted as replaced.
    const bool exists = QFileInfo::exists(target);
    if (exists) {
        QFile existing(target);
        // The sizes are compared first, so a file of another length is not read. An identical file
        // is neither counted nor listed, and no question is asked. If the existing file cannot be
        // opened, it is treated as different and the question follows.
        if (existing.open(QIODevice::ReadOnly) && existing.size() == bytes.size() && existing.readAll() == bytes)
            return false;   // the same file is there already
        if (!mayReplace(target)) {
            summary.skipped << shownName + QStringLiteral(": the existing file was kept.");
            return false;
        }
    }
    if (const QString why = AtomicFile::writeBytes(target, bytes); !why.isEmpty()) {
        summary.skipped << shownName + QStringLiteral(": ") + why;
        return false;
    }
    // The conditional picks the counter itself, not its value, so exactly one of the two goes up.
    ++(exists ? summary.replaced : summary.copied);
    return true;
}

void BackupRestore::restoreSettingsFile(Kind kind, const QString &name, const QString &folder, Summary &summary)
{
    const QString backup = Paths::findFileCaseInsensitive(folder, name);
    if (!QFileInfo(backup).isFile()) {
        summary.leftOut << nameAfterLastDelim(backup) + QStringLiteral(": the backup folder has none.");
        return;
    }
    // Over the root folder's own file after the question, or under the name the program gives it.
    const QString existing = Paths::findFileCaseInsensitive(m_rootPath, name);
    // An existing file keeps its own spelling, so no second file differing only in case appears
    // beside it. Otherwise the last three characters are swapped: "Options.CDS" becomes
    // "Options.cds".
    const QString target = QFileInfo(existing).isFile()
                               ? existing
                               : m_rootPath + m_delim + name.left(name.size() - 3) + QStringLiteral("cds");
    copyFile(kind, backup, target, summary);
}

void BackupRestore::copyFile(Kind kind, const QString &source, const QString &target, Summary &summary)
{
    const QString name = nameAfterLastDelim(source);
    RecordTable table;
    // The read serves only as a test that source is a sound file of its kind. It comes before the
    // target is touched or asked about, so a damaged source costs no question. Only
    // RecordTableError is turned into a skipped line; another exception would end the run.
    try {
        if (kind == Kind::Outline)
            OutlineFiles::read(source, table);
        else
            SettingsSession::readFile(source, kind == Kind::ProgramOptions ? SettingsSchemas::programOptions()
                                                                         : SettingsSchemas::outlineOptions(),
                                      table);
    } catch (const RecordTableError &error) {
        summary.skipped << name + QStringLiteral(": ") + error.message();
        return;
    }
    // The table has done its work once the read succeeded; its contents are not what gets written.
    table.discard();
    // A copy at a path the program could not read again is no copy.
    if (const QString problem = SqliteDatabase::pathProblem(target); !problem.isEmpty()) {
        summary.skipped << name + QStringLiteral(": Cannot write \"%1\": %2.").arg(QDir::toNativeSeparators(target), problem);
        return;
    }
    // Asked only after the path has passed, so the user is not questioned about a file that could
    // not be written anyway. The value is also kept for the count below, when the target exists in
    // either case.
    const bool exists = QFileInfo::exists(target);
    if (exists && !mayReplace(target)) {
        summary.skipped << name + QStringLiteral(": the existing file was kept.");
        return;
    }
    // The file itself, not the table read from it: every value stays as it is, whatever its width.
    if (const QString why = AtomicFile::copy(source, target); !why.isEmpty()) {
        summary.skipped << name + QStringLiteral(": Cannot write \"%1\": %2.").arg(QDir::toNativeSeparators(target), why);
        return;
    }
    ++(exists ? summary.replaced : summary.copied);
    summary.written << name;
}

