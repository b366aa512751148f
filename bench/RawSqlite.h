#pragma once

#include <QString>
#include <QVariant>
#include <vector>

// The references of the benchmark: what plain SQLite code costs for the same file layout.
namespace RawSqlite {

struct Rows
{
    QStringList columns;                       // in schema order
    QStringList declaredTypes;                 // INTEGER / TEXT / BLOB
    std::vector<std::vector<QVariant>> rows;
    std::vector<std::vector<QVariant>> fields; // the fields table, as stored
};

// Reads every row of an outline file's records table (and its fields table).
Rows readAll(const QString &path);
// Writes the rows into a new file of the same layout in one transaction.
void writeAll(const QString &path, const Rows &rows);
// Reads every column of every row and throws the values away: the read reference.
qint64 readEveryValue(const QString &path);

} // namespace RawSqlite
