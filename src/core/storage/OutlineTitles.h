#pragma once

#include <QString>
#include <QStringList>

// The outline titles: the names of the outline files in the Files folder.
namespace OutlineTitles {

// The part of a file name after its last ".", trimmed and in lower case; "" without a ".".
QString extensionOf(const QString &fileName);
// True for exactly "cds".
bool isOutlineFileExt(const QString &extension);
// The names, in the given order, whose extension is an outline file's.
QStringList titles(const QStringList &fileNames);

} // namespace OutlineTitles
