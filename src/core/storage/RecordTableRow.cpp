/*
 * Hands field values on to RecordTable::setValue() by position, first turning an invalid date-time
 * or an empty byte array into the null state.
 */
#include "storage/RecordTableRow.h"

#include "storage/RecordTable.h"

// An empty text that is not a null QString stays an empty text.
void RecordTableRow::setText(int position, const QString &text)
{
    m_table.setValue(position, text);
}

void RecordTableRow::setNumber(int position, qint64 number)
{
    m_table.setValue(position, number);
}

void RecordTableRow::setDateTime(int position, const QDateTime &when)
{
    m_table.setValue(position, when.isValid() ? QVariant(when) : QVariant());
}

void RecordTableRow::setBytes(int position, const QByteArray &bytes)
{
    m_table.setValue(position, bytes.isEmpty() ? QVariant() : QVariant(bytes));
}
