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
// integers (and date-times) as numbers, texts as strings, blobs as byte arrays, plus a null flag.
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
    const QString &text(int row) const { return m_texts[row]; }     // string and memo fields
    const QByteArray &bytes(int row) const { return m_bytes[row]; } // blob fields

    // Values as the table hands them out: invalid for null, qint64, QString, QByteArray or QDateTime.
    QVariant value(int row) const;
    // Values as the column keeps them, the same but for date-times, which are packed numbers.
    QVariant storedValue(int row) const;
    static QVariant publicValue(FieldType type, const QVariant &stored);
    void append(const QVariant &stored);
    void set(int row, const QVariant &stored);

    void appendNull();
    void appendNumber(qint64 number);
    void appendText(const QString &text);
    void appendBytes(const QByteArray &bytes);
    void shrinkToFit();

    // Nulls first, then ascending; texts ignore letter case, with case only breaking ties.
    int compare(int rowA, int rowB) const;
    // The first position in `order` whose record holds exactly `value`, or -1. A null QVariant, or a null
    // QString or QByteArray for a text or blob field, finds a null.
    int find(const std::vector<int> &order, const QVariant &value) const;

    // The next number an AutoInc field hands out: one more than the highest it holds, 1 at first.
    qint64 nextAutoInc() const { return m_nextAutoInc; }

    static bool storesNumbers(FieldType type);
    static bool storesTexts(FieldType type);
    static std::optional<qint64> packDateTime(const QDateTime &when); // none outside the years 1 to 9999
    static QDateTime unpackDateTime(qint64 packed);
    static QByteArray dateTimeText(qint64 packed);                   // "2026-12-15T14:03:07"
    static std::optional<qint64> parseDateTime(QByteArrayView text); // ISO 8601; none when not one

private:
    void noteNumber(qint64 number);

    FieldType m_type;
    std::vector<bool> m_nulls;
    std::vector<qint64> m_numbers;
    std::vector<QString> m_texts;
    std::vector<QByteArray> m_bytes;
    qint64 m_nextAutoInc = 1;
};
