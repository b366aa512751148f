/*
 * Guards one operation on a settings table, from binding it to its file until it is written or
 * released. The constructor leaves the table open in the current layout, whether the file was
 * missing, current or older. The caller then ends with close() to write or finishReading() to
 * read. Whatever happens, the destructor discards what is still open.
 */
#include "settings/SettingsSession.h"

#include "storage/RecordFile.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QFileInfo>

SettingsSession::SettingsSession(RecordTable &table, const QString &path, const Schema &schema) : m_table(table)
{
    m_table.close();
    m_table.setFieldDefs(schema);
    m_table.setFileName(path);
    if (!QFileInfo::exists(path)) {
        m_table.createDataSet();
        m_created = true;
        return;
    }
    readFile(path, schema, m_table);
    // This comparison includes the widths, which readable() ignores, so a file with a 20 character
    // FontName is read but still goes on to upgrade().
    if (m_table.fieldDefs() == schema)
        return;
    try {
        upgrade(schema);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the table has to
        // be released here.
        m_table.discard();
        throw;
    }
}

SettingsSession::~SettingsSession()
{
    m_table.discard();
}

void SettingsSession::close()
{
    m_table.close();
}

void SettingsSession::finishReading()
{
    // A program started read-only does not create the file.
    if (m_created && RecordFile::writesRefused().isEmpty())
        m_table.close();
    else
        m_table.discard();
}

bool SettingsSession::readable(const Schema &fileSchema, const Schema &schema)
{
    // A file of an older layout lacks the fields added at the end since.
    if (fileSchema.isEmpty() || fileSchema.size() > schema.size())
        return false;
    // Names are compared with regard to case, and each field must stand at the same position. The
    // size check above keeps schema.at(i) in range.
    for (qsizetype i = 0; i < fileSchema.size(); ++i) {
        const FieldDef &found = fileSchema.at(i);
        const FieldDef &wanted = schema.at(i);
        if (found.name != wanted.name || found.type != wanted.type)
            return false;
    }
    return true;
}

void SettingsSession::readFile(const QString &path, const Schema &schema, RecordTable &into)
{
    into.setFileName(path);
    into.open();
    if (!readable(into.fieldDefs(), schema)) {
        into.discard();
        // open() left the table with the file's own fields, so the expected ones are put back
        // before the error leaves.
        into.setFieldDefs(schema);
        throw RecordTableError(QStringLiteral("Cannot read \"%1\": its fields are not those of this settings file.")
                                   .arg(QDir::toNativeSeparators(path)));
    }
}

// The records of the file, in record order, in a table of the current layout bound to the same file.
void SettingsSession::upgrade(const Schema &schema)
{
    RecordTable current;
    current.setFieldDefs(schema);
    current.setFileName(m_table.fileName());
    current.createDataSet();
    // Without an index the loop walks the records in record order, which the new table then keeps.
    m_table.setIndexFieldNames(QString());
    // Counts the fields of the file, not of the new layout: a file with 10 of 12 fields fills
    // positions 0 to 9, and the last two get no value here.
    const int fileFields = int(m_table.fieldDefs().size());
    for (m_table.first(); !m_table.eof(); m_table.next()) {
        current.append();
        for (int position = 0; position < fileFields; ++position)
            current.setValue(position, m_table.value(position));
        current.post();
    }
    // The old table is released first, so after the swap the caller's table holds the upgraded
    // records and the local one takes the discarded state out of scope.
    m_table.discard();
    m_table.swap(current);
}
