#pragma once

#include "storage/FieldDef.h"
#include "storage/RecordColumn.h"
#include "storage/RecordFile.h"
#include "storage/RecordTableError.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <vector>

// A file-backed table of named, typed fields, kept in memory while open.
//
// Values: a null QVariant is the empty (null) state, distinct from an empty text; a null QString or
// QByteArray given to setValue() is the null state too.
// Integers are qint64, texts QString, memos QString, blobs QByteArray, date-times QDateTime
// (local time, to the second). Field names are matched without regard to letter case.
//
// The file is an SQLite database with the tables `fields` (the schema) and `records`
// (one column per field, rows in record order). Writes are atomic: the table goes to a temporary
// file in the same folder (AtomicFile), which is then renamed over the file. When the file is still
// the one the table read or wrote last, the temporary file is a copy of it in which only the records
// changed since are rewritten, so writing back a few edits of a large table costs little.
class RecordTable
{
public:
    enum class State { Inactive, Browse, Edit, Insert };

    // Destroying an open table writes nothing: call close() for the write-back.
    RecordTable() = default;
    RecordTable(const RecordTable &) = delete;
    RecordTable &operator=(const RecordTable &) = delete;

    // Behaviour 1: bind to a file; open() reads the whole file when it exists, otherwise it
    // opens an empty table of the field definitions set (the file is written at close).
    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }
    // Only while the table is closed. Names must be unique and non-empty, String widths at least 1.
    void setFieldDefs(const Schema &schema);
    const Schema &fieldDefs() const { return m_schema; }
    // A file that cannot be read throws RecordTableError naming it and leaves the table as it was.
    // Opening an open table does nothing.
    void open();
    // Behaviour 2: a new, empty table of the field definitions, bound to the file; writes nothing.
    // An open table's records are released first, without being written.
    void createDataSet();
    // Behaviour 3: writes the table first when it has unwritten changes or its file does not
    // exist, then releases the records. When the write fails, the records are released all the
    // same and the error is thrown.
    void close();
    // Releases the records without writing anything.
    void discard();
    // Behaviour 4: writes the schema and every record to the bound file (atomically), after
    // posting a pending record. On failure the file is left as it was and the changes stay unwritten.
    void saveToFile();
    void saveToFile(const QString &path); // does not rebind; clears the changes only for the bound file

    // Exchanges everything (file, schema, records, state) with another table, so a file can be
    // read completely into a scratch table before the table in use is touched.
    void swap(RecordTable &other) noexcept;

    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool hasUnwrittenChanges() const
    {
        return m_changed || ((m_state == State::Edit || m_state == State::Insert) && m_bufferModified);
    }

    // Behaviour 5: a new record at the end; post() assigns an AutoInc field and stores it.
    // append() posts a pending record first; post() and cancel() do nothing while browsing.
    void append();
    void post();
    void cancel();
    // Behaviour 7: edit the current record; on an empty table this appends a new record.
    void edit();

    // Behaviour 6: order by field names separated by ";" (stable, ascending, nulls first, texts
    // without regard to case first); "" = record order. The current record stays current.
    // first(), next() and locate() post a pending record first.
    void setIndexFieldNames(const QString &names);
    QString indexFieldNames() const { return m_indexFieldNames; }
    void first();
    void next();
    bool eof() const;
    bool locate(const QString &field, const QVariant &value); // exact; stores a pending change first
    int recordCount() const;
    int recNo() const; // 1-based position in the current order, 0 when none

    // Exact look-up among the stored records: the record number (1-based, record order) or 0.
    int findText(const QString &field, const QString &text) const;

    // Behaviour 8: fields by name or position. Writing puts a browsing record into edit mode.
    int fieldIndex(const QString &name) const; // -1 when absent
    QVariant value(const QString &field) const;
    QVariant value(int position) const;
    bool isNull(const QString &field) const;
    bool isNull(int position) const;
    // A null QString for null, "" for blobs; date-times in the user's regional format.
    QString text(const QString &field) const;
    QString text(int position) const;
    // Cuts texts to a String field's width (in characters); RangeError, naming the field, for a
    // number outside a Smallint's 16 or an Integer's or AutoInc's 32 bits; RecordTableError for
    // a value that does not convert to the field's type.
    void setValue(const QString &field, const QVariant &value);
    void setValue(int position, const QVariant &value);
    void clearValue(const QString &field);
    void setPicture(const QString &field, const QImage &picture);      // stored as PNG; a null image clears
    void setPictureBytes(const QString &field, const QByteArray &png); // empty bytes clear
    QImage picture(const QString &field) const;                        // null image when empty

    // For tests: the next writes fail after this many records have gone to the temporary file
    // (-1: never). Applies to every table.
    static void failWritesAfterRecords(int records);
    static QString temporaryFileName(const QString &path); // see AtomicFile::temporaryPath

private:
    using Record = std::vector<QVariant>;
    void requireActive() const;
    int requireField(const QString &field) const;
    int requireBlobField(const QString &field) const;
    void requirePosition(int position) const;
    QString describedFile() const;
    void adoptSchema(const Schema &schema);
    void install(const Schema &schema, std::vector<RecordColumn> columns, int count,
                 RecordFile::Mirror mirror = {});
    void release();
    bool needsWriteBack() const;
    void postPending();
    void assignAutoIncs();
    Record rowValues(int row) const;
    QVariant checked(int position, const QVariant &value) const;
    QString valueText(int position, const QVariant &value) const;
    std::vector<int> resolveIndex(const QString &names, bool strict) const;
    void invalidateOrder();
    bool orderedByIntegerField(int position) const;
    int findInOrder(int position, qint64 number) const;
    void ensureOrder() const;
    void goFirst();
    void readFile();
    void writeFile(const QString &path);
    bool isOwnFile(const QString &path) const;
    std::vector<int> changedFileRows() const;

    QString m_fileName;
    Schema m_schema;
    QHash<QString, int> m_positions;     // field name -> position
    std::vector<RecordColumn> m_columns; // one per field; rows in record order
    int m_count = 0;
    std::vector<int> m_indexFields;   // positions of the fields of the current order
    mutable std::vector<int> m_order; // rows in the current order
    mutable bool m_orderValid = true;
    mutable int m_cursor = -1; // position of the current row in m_order
    int m_row = -1;            // the current record, -1 when none
    bool m_eof = true;
    Record m_buffer; // the record being edited or inserted, as the columns keep it
    bool m_bufferModified = false;
    State m_state = State::Inactive;
    bool m_changed = false;
    // The bound file as last read or written, and which of the records it holds changed since:
    // a write-back then rewrites only those (and appends the new ones).
    RecordFile::Mirror m_mirror;
    std::vector<bool> m_fileRowChanged;
    QString m_indexFieldNames;
};
