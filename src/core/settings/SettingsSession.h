#pragma once

#include "storage/FieldDef.h"

#include <QString>

class RecordTable;

// One operation on a settings table: binds it to its file and opens it, or starts a new, empty
// table when there is no file. A file of the settings layout's fields is read as it is. A file
// of the same fields whose texts have other widths (an older layout: the font name was once 20
// characters wide), or of the leading fields only (a layout before fields were added at its
// end), is read into a table of the current layout, so a write stores every value
// whole. Any other file is refused with a RecordTableError naming it. Unless the operation
// closes it (which writes it when it changed or has no file yet), the table is released
// unwritten, so a failed operation writes nothing.
class SettingsSession
{
public:
    SettingsSession(RecordTable &table, const QString &path, const Schema &schema);
    ~SettingsSession();
    SettingsSession(const SettingsSession &) = delete;
    SettingsSession &operator=(const SettingsSession &) = delete;

    // Writes the table (in the current layout) when it changed or had no file.
    void close();
    // Ends a reading operation: writes only a file that did not exist (and not while writes are
    // refused), so reading never rewrites a file of an older layout.
    void finishReading();

    // Whether a file of these fields can be read as a settings file of `schema`.
    static bool readable(const Schema &fileSchema, const Schema &schema);
    // Reads the whole file at path into the closed table `into`, in the layout the file has, as
    // an operation on it would. Throws RecordTableError naming the file when it cannot be read
    // or is not a settings file of `schema`; `into` then stays closed.
    static void readFile(const QString &path, const Schema &schema, RecordTable &into);

private:
    void upgrade(const Schema &schema);

    RecordTable &m_table;
    bool m_created = false;
};
