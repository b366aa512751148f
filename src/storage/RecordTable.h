#pragma once

#include "storage/FieldDef.h"
#include "storage/RecordTableError.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// A file-backed table of named, typed fields, kept in memory while open.
//
// Values: a null QVariant is the empty (null) state, distinct from an empty text.
// Integers are qint64, texts QString, memos QString, blobs QByteArray, date-times QDateTime.
//
// The file is an SQLite database with the tables `fields` (the schema) and `records`
// (one column per field, rows in record order). Writes are atomic: the table goes to
// "<file>.saving" in the same folder, which is then renamed over the file.
class RecordTable
{
public:
    enum class State { Inactive, Browse, Edit, Insert };

    RecordTable() = default;
    RecordTable(const RecordTable &) = delete;
    RecordTable &operator=(const RecordTable &) = delete;

    // Behaviour 1: bind to a file; open() reads the whole file when it exists, otherwise it
    // opens an empty table of the field definitions set (the file is written at close).
    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }
    void setFieldDefs(const Schema &schema);
    const Schema &fieldDefs() const { return m_schema; }
    void open();
    // Behaviour 2: a new, empty table of the field definitions, bound to the file; writes nothing.
    void createDataSet();
    // Behaviour 3: writes the table first when it has unwritten changes or its file does not
    // exist, then releases the records. When the write fails, the records are released all the
    // same and the error is thrown.
    void close();
    // Releases the records without writing anything.
    void discard();
    // Behaviour 4: writes the schema and every record to the bound file (atomically).
    void saveToFile();
    void saveToFile(const QString &path);

    // Exchanges everything (file, schema, records, state) with another table, so a file can be
    // read completely into a scratch table before the table in use is touched.
    void swap(RecordTable &other) noexcept
    {
        std::swap(m_fileName, other.m_fileName);
        std::swap(m_schema, other.m_schema);
        std::swap(m_records, other.m_records);
        std::swap(m_order, other.m_order);
        std::swap(m_cursor, other.m_cursor);
        std::swap(m_buffer, other.m_buffer);
        std::swap(m_state, other.m_state);
        std::swap(m_changed, other.m_changed);
        std::swap(m_nextAutoInc, other.m_nextAutoInc);
        std::swap(m_indexFieldNames, other.m_indexFieldNames);
    }

    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool hasUnwrittenChanges() const { return m_changed || m_state == State::Edit || m_state == State::Insert; }

    // Behaviour 5: a new record at the end; post() assigns an AutoInc field and stores it.
    void append();
    void post();
    void cancel();
    // Behaviour 7: edit the current record; on an empty table this appends a new record.
    void edit();

    // Behaviour 6: order by field names separated by ";" (stable, ascending); "" = record order.
    void setIndexFieldNames(const QString &names);
    QString indexFieldNames() const { return m_indexFieldNames; }
    void first();
    void next();
    bool eof() const;
    bool locate(const QString &field, const QVariant &value);   // exact; stores a pending change first
    int recordCount() const;
    int recNo() const;                                           // 1-based position in the current order, 0 when none

    // Exact look-up of a text field: the record number (1-based, record order) or 0.
    int findText(const QString &field, const QString &text) const;

    // Behaviour 8: fields by name or position. Writing puts a browsing record into edit mode.
    int fieldIndex(const QString &name) const;                   // -1 when absent
    QVariant value(const QString &field) const;
    QVariant value(int position) const;
    bool isNull(const QString &field) const;
    QString text(const QString &field) const;                    // "" for null
    void setValue(const QString &field, const QVariant &value);  // cuts texts; RangeError for 16-bit fields
    void setValue(int position, const QVariant &value);
    void clearValue(const QString &field);
    void setPicture(const QString &field, const QImage &picture);  // stored as PNG; a null image clears
    void setPictureBytes(const QString &field, const QByteArray &png);
    QImage picture(const QString &field) const;                  // null image when empty

    // For tests: the next writes fail after this many records have gone to the temporary file
    // (-1: never). Applies to every table.
    static void failWritesAfterRecords(int records);
    static QString temporaryFileName(const QString &path);       // "<path>.saving"

private:
    using Record = std::vector<QVariant>;
    void requireActive() const;
    void requireCurrent() const;
    void rebuildOrder();
    Record &currentRecord();
    const Record &currentRecord() const;
    QVariant checked(int position, const QVariant &value) const;
    void readFile();
    void writeFile(const QString &path) const;

    QString m_fileName;
    Schema m_schema;
    std::vector<Record> m_records;     // in record order
    std::vector<int> m_order;          // positions into m_records in the current order
    int m_cursor = -1;                 // index into m_order, -1 when none
    Record m_buffer;                   // the record being edited or inserted
    State m_state = State::Inactive;
    bool m_changed = false;
    qint64 m_nextAutoInc = 1;
    QString m_indexFieldNames;
};
