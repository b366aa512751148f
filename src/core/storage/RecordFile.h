#pragma once

#include "storage/FieldDef.h"
#include "storage/RecordColumn.h"

#include <QString>
#include <functional>
#include <vector>

class RecordRow;
class SqliteDatabase;
class SqliteStatement;

// The file of a record table: an SQLite database with the table `fields` (the schema, one row per
// field from `pos` 0) and the table `records` (one column per field, named as the field, rows in
// record order). Errors are RecordTableError naming the file.
class RecordFile
{
public:
    // What tells one state of a file from another: a write or a replacement changes it.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = 0; // nanoseconds
        quint64 node = 0;    // inode
        bool operator==(const Stamp &other) const = default;
        static Stamp of(const QString &path);
    };

    // Where the records of a table stand in its file, while the file is as the table last read or
    // wrote it: the rowid of each record in `records`. A write that finds the file so can change
    // just the records that changed.
    struct Mirror
    {
        std::vector<qint64> rowIds; // records 0 .. rowIds.size() - 1
        QString rowIdName;          // "rowid", "oid" or "_rowid_", whichever no column is named; "" when none
        Stamp stamp;
        bool matches(const QString &path) const { return !rowIdName.isEmpty() && stamp == Stamp::of(path); }
    };

    struct Contents
    {
        Schema schema;
        std::vector<RecordColumn> columns; // one per field
        int count = 0;
        Mirror mirror;
    };

    // Reads a file of any list of fields; a file that is not such a database, or is damaged, throws.
    static Contents read(const QString &path);
    // One stretch of a file's records, as readInBatches() hands them out.
    struct Batch
    {
        const std::vector<RecordColumn> &columns; // one per field of the schema
        int count;
    };
    // Reads the file's records `batchRows` at a time, ordered by the integer field `orderBy` as a
    // record table orders (nulls first, then ascending, ties in record order), so a large file is
    // never held whole in memory. `accept` sees the schema before any record and may refuse it by
    // throwing; `take` gets each batch (its columns are valid until it returns). The records are
    // read in file order while that is the order asked for; when they turn out not to be,
    // `restart` is called and the batches come again from the first, sorted. A file that is not
    // such a database, or is damaged, throws as read() does, possibly after some batches were taken.
    static void readInBatches(const QString &path, const QString &orderBy, int batchRows,
                              const std::function<void(const Schema &)> &accept,
                              const std::function<void(const Batch &)> &take,
                              const std::function<void()> &restart);
    // Writes a temporary file in the same folder (AtomicFile::temporaryPath) and renames it over the
    // file, so a write that fails anywhere leaves the file as it was and no temporary file behind.
    // A name the file system cannot hold is refused before anything is written. Returns the mirror
    // of the file written.
    static Mirror write(const QString &path, const Schema &schema, const std::vector<RecordColumn> &columns,
                        int count);
    // Fills record `record` (from 0) of a write.
    using RecordSource = std::function<void(int record, RecordRow &row)>;
    // The same, with `count` records that `source` gives one after another, straight into the file:
    // a writer whose values are at hand in another form needs no table in between. An exception
    // from the source ends the write as a failed write does.
    static Mirror write(const QString &path, const Schema &schema, int count, const RecordSource &source);
    // The same for a file that mirror.matches(): the temporary file is a copy of the file in which
    // only the changed records (rows below mirror.rowIds.size()) are rewritten and the records from
    // there to `count` appended. On success the mirror describes the file written.
    static void writeChanges(const QString &path, const Schema &schema, const std::vector<RecordColumn> &columns,
                             int count, const std::vector<int> &changedRows, Mirror &mirror);

    static QString temporaryFileName(const QString &path); // AtomicFile::temporaryPath(path)
    // While a reason is set, every write is refused with it, before any file is touched: a program
    // started where it cannot write runs read-only. "" lifts the refusal.
    static void refuseWrites(const QString &reason);
    static QString writesRefused();
    // For tests: writes fail once this many records have gone to the temporary file and another
    // record or the final commit follows (-1: never).
    static void failWritesAfterRecords(int records);

    static constexpr int applicationId = 0x56414E54; // "VANT"
    static constexpr int layoutVersion = 1;

private:
    // Binds the values of record `row` to the insert statement of `records`.
    using RowBinder = std::function<void(int row, SqliteStatement &insert)>;
    static Mirror writeRows(const QString &path, const Schema &schema, int count, const RowBinder &bindRow);
    static void writeDatabase(SqliteDatabase &db, const Schema &schema, int count, const RowBinder &bindRow);
    static void writeChangedRecords(SqliteDatabase &db, const Schema &schema, const std::vector<RecordColumn> &columns,
                                    int count, const std::vector<int> &changedRows, const Mirror &mirror,
                                    std::vector<qint64> &appended);
};
