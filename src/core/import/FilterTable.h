#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The file types the import window can limit its folder view to: a label for the list and a
// mask list ("*.JPG;*.PNG"), in the order the list shows them.
namespace FilterTable {

struct Row
{
    QString label;
    QString masks;
};

constexpr int kRowCount = 19;

const std::array<Row, kRowCount> &rows();

// The name filters of a mask list for the folder view: one per mask, lower case, blanks and
// empty masks dropped. "*.*" means every file, also one without an extension, so it becomes "*".
QStringList nameFilters(const QString &maskList);

} // namespace FilterTable
