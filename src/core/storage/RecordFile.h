#pragma once

#include "storage/FieldDef.h"
#include "storage/RecordColumn.h"

#include <QString>
#include <vector>

class SqliteDatabase;

// The file of a record table: an SQLite database with the table `fields` (the schema, one row per
// field from `pos` 0) and the table `records` (one column per field, named as the field, rows in
// record order). Errors are RecordTableError naming the file.
class RecordFile
{
public:
    struct Contents
    {
        Schema schema;
        std::vector<RecordColumn> columns; // one per field
        int count = 0;
    };

    // Reads a file of any list of fields; a file that is not such a database, or is damaged, throws.
    static Contents read(const QString &path);
    // Writes "<path>.saving" in the same folder and renames it over the file, so a write that
    // fails anywhere leaves the file as it was and no temporary file behind.
    static void write(const QString &path, const Schema &schema, const std::vector<RecordColumn> &columns, int count);

    static QString temporaryFileName(const QString &path); // "<path>.saving"
    // For tests: writes fail once this many records have gone to the temporary file and another
    // record or the final commit follows (-1: never).
    static void failWritesAfterRecords(int records);

    static constexpr int applicationId = 0x56414E54; // "VANT"
    static constexpr int layoutVersion = 1;

private:
    static void writeDatabase(SqliteDatabase &db, const Schema &schema, const std::vector<RecordColumn> &columns,
                              int count);
};
