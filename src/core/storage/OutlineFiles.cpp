/*
 * Opens outline files and makes sure that they really hold an outline, and tells whether two paths
 * lead to one file.
 */
#include "storage/OutlineFiles.h"

#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QFileInfo>

namespace OutlineFiles {

void read(const QString &path, RecordTable &into)
{
    into.setFieldDefs(OutlineSchema::fields());
    into.setFileName(path);
    if (!QFileInfo::exists(path)) {
        into.createDataSet();
        return;
    }
    into.open();
    if (!OutlineSchema::fits(into.fieldDefs())) {
        // The fields are copied before discard() and setFieldDefs() replace them;
        // requireOutlineSchema() then throws, since these fields have already failed the same
        // test.
        const Schema read = into.fieldDefs();
        into.discard();
        into.setFieldDefs(OutlineSchema::fields());
        requireOutlineSchema(read, path);
    }
}

void requireOutlineSchema(const Schema &schema, const QString &path)
{
    if (!OutlineSchema::fits(schema))
        throw RecordTableError(QStringLiteral("Cannot read \"%1\": it is not an outline file (its fields are not "
                                              "those of an outline).")
                                   .arg(QDir::toNativeSeparators(path)));
}

bool samePath(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    // A canonical path resolves links but exists just for a file that is there. If either file is
    // missing, the cleaned absolute paths are compared as text, so "/a/./b.cds" equals "/a/b.cds"
    // but a link is not followed.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

} // namespace OutlineFiles
