#pragma once

#include "storage/RecordRow.h"

class RecordTable;

// The record a table is appending or editing, as a RecordRow: each value goes through
// RecordTable::setValue(), so the table's own checks apply.
class RecordTableRow final : public RecordRow
{
public:
    explicit RecordTableRow(RecordTable &table) : m_table(table) {}

    void setText(int position, const QString &text) override;
    void setNumber(int position, qint64 number) override;
    void setDateTime(int position, const QDateTime &when) override;
    void setBytes(int position, const QByteArray &bytes) override;

private:
    RecordTable &m_table;
};
