#include "settings/BackupRestore.h"

#include "platform/Paths.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString optionsFileName = QStringLiteral("Options.CDS");
const QString dataOptionsFileName = QStringLiteral("DataOptions.CDS");

// Reads the whole file, whatever its fields; throws RecordTableError naming it when it cannot.
void readTable(RecordTable &table, const QString &path)
{
    table.setFileName(path);
    table.open();
}

void copyTable(const QString &source, const QString &target)
{
    RecordTable table;
    readTable(table, source);
    table.saveToFile(target);
    table.discard();
}

} // namespace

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

bool BackupRestore::mayWrite(const QString &target) const
{
    return !QFileInfo::exists(target) || m_askReplace(target);
}

void BackupRestore::backupAll(const QStringList &titles, const QString &folder)
{
    for (const QString &title : titles) {
        if (!endsInCds(title))
            continue;
        const QString source = filesFolderPath(title);
        if (!QFileInfo(source).isFile())
            continue;   // listed, but gone since: nothing to copy
        RecordTable table;
        readTable(table, source);
        const QString target = folder + m_delim + nameAfterLastDelim(title);
        if (mayWrite(target))
            table.saveToFile(target);
        table.discard();
    }
    backupSettingsFile(optionsFileName, folder);
    backupSettingsFile(dataOptionsFileName, folder);
}

void BackupRestore::backupSettingsFile(const QString &name, const QString &folder)
{
    const QString source = Paths::findFileCaseInsensitive(m_rootPath, name);
    if (!QFileInfo(source).isFile())
        return;
    // A copy already in the folder is replaced under its own spelling.
    const QString target = Paths::findFileCaseInsensitive(folder, name);
    if (mayWrite(target))
        copyTable(source, target);
}

void BackupRestore::restoreAll(const QString &folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString path = folder + m_delim + name;
        if (path.size() > MaxRestorePathLength)
            break;
        if (!endsInCds(path) || isSettingsFileName(name))
            continue;
        RecordTable table;
        readTable(table, path);
        const QString target = filesFolderPath(name);
        if (mayWrite(target))
            writeOutline(table, target);
        table.discard();
    }
    restoreSettingsFile(optionsFileName, folder);
    restoreSettingsFile(dataOptionsFileName, folder);
}

void BackupRestore::restoreSettingsFile(const QString &name, const QString &folder)
{
    const QString backup = Paths::findFileCaseInsensitive(folder, name);
    const QString existing = Paths::findFileCaseInsensitive(m_rootPath, name);
    // Settings are restored only over the root folder's own files, always after the question.
    if (!QFileInfo(backup).isFile() || !QFileInfo(existing).isFile())
        return;
    if (m_askReplace(existing))
        copyTable(backup, existing);
}

void BackupRestore::writeOutline(RecordTable &table, const QString &target)
{
    const bool wasOpen = m_openOutline && m_openOutline->active();
    if (wasOpen)
        m_openOutline->close();
    try {
        table.saveToFile(target);
    } catch (...) {
        if (wasOpen)
            reopenOutline();
        throw;
    }
    if (wasOpen)
        reopenOutline();
}

void BackupRestore::reopenOutline()
{
    m_openOutline->open();
    // A restored file of other fields cannot serve as the open outline's table.
    if (!OutlineSchema::fits(m_openOutline->fieldDefs()))
        m_openOutline->discard();
}
