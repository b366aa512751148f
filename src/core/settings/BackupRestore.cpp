#include "settings/BackupRestore.h"

#include "platform/Paths.h"
#include "settings/SettingsSchemas.h"
#include "settings/SettingsSession.h"
#include "storage/OutlineFiles.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString optionsFileName = QStringLiteral("Options.CDS");
const QString dataOptionsFileName = QStringLiteral("DataOptions.CDS");

QString counted(int count, const QString &what)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(what, count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString BackupRestore::Summary::text() const
{
    QString result = restore ? QStringLiteral("Restore from %1 to %2 finished.").arg(QDir::toNativeSeparators(from),
                                                                                     QDir::toNativeSeparators(to))
                             : QStringLiteral("Backup of %1 to %2 finished.").arg(QDir::toNativeSeparators(from),
                                                                                  QDir::toNativeSeparators(to));
    result += QStringLiteral("\n%1 copied, %2 replaced, %3 skipped.")
                  .arg(counted(copied, QStringLiteral("new file")), counted(replaced, QStringLiteral("file")),
                       counted(int(skipped.size()), QStringLiteral("file")));
    if (!skipped.isEmpty())
        result += QStringLiteral("\n\nSkipped:\n") + skipped.join(QLatin1Char('\n'));
    return result;
}

BackupRestore::BackupRestore(const QString &rootPath, const QString &delim, ReplaceQuestion askReplace)
    : m_rootPath(rootPath), m_delim(delim), m_askReplace(std::move(askReplace))
{
}

QString BackupRestore::replaceQuestionText(const QString &path)
{
    return QStringLiteral("File: ") + path + QStringLiteral(" AlreadyExists. Do you want to Replace the File ?");
}

bool BackupRestore::endsInCds(const QString &name)
{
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
    const int last = InStrRev(path, m_delim.at(0));
    return last < 0 ? path : path.mid(last);
}

BackupRestore::Summary BackupRestore::backupAll(const QStringList &titles, const QString &folder)
{
    Summary summary;
    summary.from = m_rootPath;
    summary.to = folder;
    for (const QString &title : titles) {
        if (!endsInCds(title))
            continue;
        const QString source = filesFolderPath(title);
        if (!QFileInfo(source).isFile())
            continue;   // listed, but gone since: nothing to copy
        copyFile(Kind::Outline, source, folder + m_delim + nameAfterLastDelim(title), summary);
    }
    backupSettingsFile(Kind::ProgramOptions, optionsFileName, folder, summary);
    backupSettingsFile(Kind::OutlineOptions, dataOptionsFileName, folder, summary);
    return summary;
}

void BackupRestore::backupSettingsFile(Kind kind, const QString &name, const QString &folder, Summary &summary)
{
    const QString source = Paths::findFileCaseInsensitive(m_rootPath, name);
    if (!QFileInfo(source).isFile())
        return;
    // A copy already in the folder is replaced under its own spelling.
    copyFile(kind, source, Paths::findFileCaseInsensitive(folder, name), summary);
}

BackupRestore::Summary BackupRestore::restoreAll(const QString &folder)
{
    Summary summary;
    summary.restore = true;
    summary.from = folder;
    summary.to = m_rootPath;
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString path = folder + m_delim + name;
        if (!endsInCds(path) || isSettingsFileName(name))
            continue;
        if (path.size() > MaxRestorePathLength) {
            summary.skipped << name + QStringLiteral(": its path is longer than %1 characters.")
                                          .arg(MaxRestorePathLength);
            continue;
        }
        copyFile(Kind::Outline, path, filesFolderPath(name), summary);
    }
    restoreSettingsFile(Kind::ProgramOptions, optionsFileName, folder, summary);
    restoreSettingsFile(Kind::OutlineOptions, dataOptionsFileName, folder, summary);
    return summary;
}

void BackupRestore::restoreSettingsFile(Kind kind, const QString &name, const QString &folder, Summary &summary)
{
    const QString backup = Paths::findFileCaseInsensitive(folder, name);
    const QString existing = Paths::findFileCaseInsensitive(m_rootPath, name);
    // Settings are restored only over the root folder's own files, always after the question.
    if (!QFileInfo(backup).isFile() || !QFileInfo(existing).isFile())
        return;
    copyFile(kind, backup, existing, summary);
}

void BackupRestore::copyFile(Kind kind, const QString &source, const QString &target, Summary &summary)
{
    const QString name = nameAfterLastDelim(source);
    RecordTable table;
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
    const bool exists = QFileInfo::exists(target);
    if (exists && !m_askReplace(target)) {
        summary.skipped << name + QStringLiteral(": the existing file was kept.");
        table.discard();
        return;
    }
    try {
        table.saveToFile(target);
    } catch (const RecordTableError &error) {
        summary.skipped << name + QStringLiteral(": ") + error.message();
        table.discard();
        return;
    }
    table.discard();
    ++(exists ? summary.replaced : summary.copied);
}

