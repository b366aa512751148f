#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The values of one record being written, by field position. Each value is checked against its
// field as a record table checks it: texts are cut to a String field's width, a number outside
// an integer field's range throws RangeError naming the field, a date-time outside the years 1 to
// 9999 throws RecordTableError. A field given no value is null; an AutoInc field given none is
// numbered as a new table numbers it (1, 2, 3, … in record order).
class RecordRow
{
public:
    virtual ~RecordRow() = default;

    virtual void setText(int position, const QString &text) = 0;        // a null QString is null
    virtual void setNumber(int position, qint64 number) = 0;
    virtual void setDateTime(int position, const QDateTime &when) = 0;  // an invalid one is null
    virtual void setBytes(int position, const QByteArray &bytes) = 0;   // empty bytes are null
};
