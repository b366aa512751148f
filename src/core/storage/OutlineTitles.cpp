/*
 * Picks the outline files out of a list of file names by their extension.
 */
#include "storage/OutlineTitles.h"

namespace OutlineTitles {

QString extensionOf(const QString &fileName)
{
    // "Notes.CDS" gives "cds", and "Notes.cds.bak" gives "bak".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1).trimmed().toLower();
}

bool isOutlineFileExt(const QString &extension)
{
    // The comparison is exact, so the extension must already be in lower case, as extensionOf()
    // returns it.
    return extension == QLatin1String("cds");
}

QStringList titles(const QStringList &fileNames)
{
    QStringList result;
    for (const QString &name : fileNames) {
        if (isOutlineFileExt(extensionOf(name)))
            result.append(name);
    }
    return result;
}

} // namespace OutlineTitles
