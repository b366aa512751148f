/*
 * Tests a folder by using it: missing subfolders are made and a probe file is written, since
 * permission bits alone would not show a full disk. The tests run from worst to mildest and the
 * first failure decides: a root that is missing, not a folder or unreadable is Unusable, while a
 * later failure gives ReadOnly.
 */
#include "platform/RootCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace RootCheck {

namespace {

constexpr const char *kFolders[] = {"Files", "Bmps", "Styles"};
constexpr qint64 kProbeBytes = 64 * 1024;

// A file of some size written, flushed and removed again; "" when that worked.
QString writeProblem(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.vantrel-write-test-XXXXXX"));
    if (!probe.open())
        return probe.errorString();
    const QByteArray block(kProbeBytes, '\0');
    // Without the flush, some of the data could still sit in the buffer of QTemporaryFile and a
    // full disk go unnoticed.
    if (probe.write(block) != block.size() || !probe.flush())
        return probe.errorString();
    return QString();
}

Check readOnly(const QString &reason)
{
    return {Access::ReadOnly, reason};
}

} // namespace

Check check(const QString &root)
{
    const QFileInfo info(root);
    if (root.isEmpty() || !info.exists())
        return {Access::Unusable, QStringLiteral("the folder does not exist")};
    if (!info.isDir())
        return {Access::Unusable, QStringLiteral("it is not a folder")};
    QDir folder(root);
    // On Unix, a folder needs the execute permission as well before the files in it can be
    // reached.
    if (!info.isReadable() || !info.isExecutable())
        return {Access::Unusable, QStringLiteral("the folder cannot be read")};

    for (const char *name : kFolders) {
        const QString path = folder.filePath(QLatin1String(name));
        const QFileInfo sub(path);
        if (sub.exists() && !sub.isDir())
            return readOnly(QStringLiteral("\"%1\" is not a folder").arg(QDir::toNativeSeparators(path)));
        if (!sub.exists() && !folder.mkdir(QLatin1String(name)))
            return readOnly(QStringLiteral("the folder \"%1\" cannot be made").arg(QDir::toNativeSeparators(path)));
    }
    for (const QString &path : {root, folder.filePath(QStringLiteral("Files"))}) {
        if (const QString problem = writeProblem(path); !problem.isEmpty())
            return readOnly(
                QStringLiteral("nothing can be written in \"%1\" (%2)").arg(QDir::toNativeSeparators(path), problem));
    }
    return {};
}

} // namespace RootCheck
