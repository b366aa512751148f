#pragma once

#include "storage/FieldDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// The values of one field for every record of a table, kept compactly by the field's type:
// integers (and date-times) as numbers, blobs as byte arrays, plus a null flag. Texts are kept as
// the UTF-8 bytes the file holds, one after another in one buffer, and become a QString only when
// a field is read: reading a file costs no allocation per text.
//
// Date-times are local wall-clock times to the second, packed as the number yyyyMMddhhmmss,
// which orders as the date-times do.
class RecordColumn
{
public:
    explicit RecordColumn(FieldType type) : m_type(type) {}

    FieldType type() const { return m_type; }
    bool isNull(int row) const { return m_nulls[row]; }
    qint64 number(int row) const { return m_numbers[row]; }         // integer and date-time fields
    QString text(int row) const;                                    // string and memo fields; null for null
    QByteArrayView utf8(int row) const;                             // the same, as stored; valid until a change
    const QByteArray &bytes(int row) const { return m_bytes[row]; } // blob fields

    // Values as the table hands them out: invalid for null, qint64, QString, QByteArray or QDateTime.
    QVariant value(int row) const;
    // Values as the column keeps them, the same but for date-times, which are packed numbers.
    QVariant storedValue(int row) const;
    static QVariant publicValue(FieldType type, const QVariant &stored);
    void append(const QVariant &stored);
    void set(int row, const QVariant &stored);

    void reserve(int rows);
    // Drops every row, keeping the room reserved (a reader reuses the column batch after batch).
    void clear();
    void appendNull();
    void appendNumber(qint64 number);
    void appendText(const QString &text);
    // Text as a file holds it, cut to `width` characters when width > 0. Bytes that are not valid
    // UTF-8 are replaced as QString::fromUtf8() replaces them.
    void appendUtf8(QByteArrayView utf8, int width = 0);
    void appendBytes(const QByteArray &bytes);

    // Nulls first, then ascending; texts ignore letter case, with case only breaking ties.
    int compare(int rowA, int rowB) const;
    // The first position in `order` whose record holds exactly `value`, or -1. A null QVariant, or a null
    // QString or QByteArray for a text or blob field, finds a null.
    int find(const std::vector<int> &order, const QVariant &value) const;
    // The first record, in record order, whose text is exactly `utf8`, or -1.
    int findUtf8(QByteArrayView utf8) const;

    // The next number an AutoInc field hands out: one more than the highest it holds, 1 at first.
    qint64 nextAutoInc() const { return m_nextAutoInc; }

    static bool storesNumbers(FieldType type);
    static bool storesTexts(FieldType type);
    static std::optional<qint64> packDateTime(const QDateTime &when); // none outside the years 1 to 9999
    static QDateTime unpackDateTime(qint64 packed);
    static QByteArray dateTimeText(qint64 packed);                   // "2026-12-15T14:03:07"
    static std::optional<qint64> parseDateTime(QByteArrayView text); // ISO 8601; none when not one

private:
    // Where a text lies in m_texts.
    struct Span
    {
        qsizetype offset = 0;
        qsizetype size = 0;
    };
    void noteNumber(qint64 number);
    Span storeText(QByteArrayView utf8);
    void setText(int row, const QString &text);
    void dropText(int row);
    void compactTexts();

    FieldType m_type;
    std::vector<bool> m_nulls;
    std::vector<qint64> m_numbers;
    QByteArray m_texts;        // the UTF-8 of every text, one after another
    std::vector<Span> m_spans; // one per row of a text field
    qsizetype m_unusedTextBytes = 0; // bytes of texts replaced since the last compaction
    std::vector<QByteArray> m_bytes;
    qint64 m_nextAutoInc = 1;
};
