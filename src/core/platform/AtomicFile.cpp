/*
 * Replaces a file's contents in one step, so a reader sees either the old bytes or the new ones.
 * writeBytes and copy differ only in the lambda they hand to writeThrough, which checks the
 * target's name, fills the temporary file and passes it to replace for the flush and the rename.
 * Problems travel as text, with an empty string for success, and the first one ends the write.
 * Once the temporary file is open, a failure removes it before the reason is returned.
 */
#include "platform/AtomicFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QString kTemporaryPrefix = QStringLiteral(".vantrel-");
const QString kTemporarySuffix = QStringLiteral(".saving");
constexpr int kDefaultNameMax = 255;
#if defined(Q_OS_UNIX) && defined(PATH_MAX)
constexpr int kPathMax = PATH_MAX;
#else
constexpr int kPathMax = 4096;
#endif
constexpr qint64 kCopyChunk = 1 << 20;

// Gives std::filesystem the same native name that QFile uses, wide on Windows and encoded bytes
// elsewhere, so both address the same file.
std::filesystem::path filesystemPath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

#ifdef Q_OS_UNIX
// fsync of a file or folder; false when it could not be opened or flushed.
bool flushToDisk(const QString &path, int flags)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags);
    if (descriptor < 0)
        return false;
    const bool flushed = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return flushed;
}
#endif

QString flushFile(const QString &path)
{
#ifdef Q_OS_UNIX
    if (!flushToDisk(path, O_RDONLY))
        return QString::fromLocal8Bit(std::strerror(errno));
#else
    Q_UNUSED(path);
#endif
    return {};
}

// Makes a rename in the folder survive a power loss.
void flushFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    // The result is dropped because the rename has already happened: a folder that cannot be
    // flushed does not turn the write into a failure.
    flushToDisk(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
#else
    Q_UNUSED(path);
#endif
}

// Writes the bytes read from `read` into a new temporary file for target and renames it over.
template <typename Reader>
QString writeThrough(const QString &target, Reader read)
{
    // Checked on the target before anything is written, as the short temporary name could be
    // accepted and the rename then fail after all the work.
    if (const QString problem = AtomicFile::nameProblem(target); !problem.isEmpty())
        return problem;
    const QString temporary = AtomicFile::temporaryPath(target);
    // Removing a leftover first gives the write a new file instead of one that keeps the
    // leftover's permissions.
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return file.errorString();
    QString why = read(file);
    if (why.isEmpty() && !file.flush())
        why = file.errorString();
    // Buffered bytes were flushed above so that their error is seen; close() returns nothing, so a
    // failure of its own shows only in error().
    file.close();
    if (why.isEmpty() && file.error() != QFileDevice::NoError)
        why = file.errorString();
    if (!why.isEmpty()) {
        QFile::remove(temporary);
        return why;
    }
    return AtomicFile::replace(temporary, target);
}

} // namespace

namespace AtomicFile {

int maxNameBytes(const QString &folder)
{
#ifdef Q_OS_UNIX
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    // pathconf gives -1 when the folder cannot be asked or has no fixed limit, and the default
    // then applies. The cap keeps the value within an int.
    if (limit > 0)
        return int(qMin<long>(limit, 4096));
#else
    Q_UNUSED(folder);
#endif
    return kDefaultNameMax;
}

QString nameProblem(const QString &path)
{
    const QFileInfo info(path);
    // Limits count encoded bytes, not characters: in UTF-8, 130 letters of two bytes each make 260
    // and exceed a limit of 255.
    const qsizetype nameBytes = QFile::encodeName(info.fileName()).size();
    const int allowed = maxNameBytes(info.absolutePath());
    if (nameBytes > allowed)
        return QStringLiteral("its name is %1 bytes long, and the file system allows at most %2")
            .arg(nameBytes)
            .arg(allowed);
    const qsizetype pathBytes = QFile::encodeName(info.absoluteFilePath()).size();
    // PATH_MAX includes the terminating null, so the longest path accepted is one byte shorter.
    if (pathBytes >= kPathMax)
        return QStringLiteral("its path is %1 bytes long, and the system allows at most %2")
            .arg(pathBytes)
            .arg(kPathMax - 1);
    return {};
}

QString fittedName(const QString &folder, QString stem, const QString &suffix)
{
    const int allowed = maxNameBytes(folder);
    // Only the stem gives way: with 255 bytes allowed and the suffix ".bak", 300 ASCII letters are
    // cut to 251. A low surrogate goes together with its high half, so no broken character is left
    // at the end. A suffix that is too long by itself still gives a name over the limit.
    while (stem.size() > 1 && QFile::encodeName(stem + suffix).size() > allowed)
        stem.chop(stem.at(stem.size() - 1).isLowSurrogate() ? 2 : 1);
    return stem + suffix;
}

QString temporaryPath(const QString &target)
{
    const QFileInfo info(target);
    // Eight bytes of the hash give 16 hex digits, so the name is 32 bytes however long the
    // target's is. The folder needs no part in the hash, as the file is put there anyway.
    const QByteArray hash = QCryptographicHash::hash(info.fileName().toUtf8(), QCryptographicHash::Sha1);
    const QString name = kTemporaryPrefix + QString::fromLatin1(hash.left(8).toHex()) + kTemporarySuffix;
    return info.path() + QLatin1Char('/') + name;
}

bool isTemporaryName(const QString &fileName)
{
    return fileName.startsWith(kTemporaryPrefix) && fileName.endsWith(kTemporarySuffix);
}

QString replace(const QString &temporary, const QString &target)
{
    QString why = flushFile(temporary);
    if (why.isEmpty()) {
        std::error_code error;
        // Unlike QFile::rename, this replaces an existing target. The flush must come before it,
        // or a power loss could leave the new name on incomplete contents.
        std::filesystem::rename(filesystemPath(temporary), filesystemPath(target), error);
        if (error)
            why = QString::fromLocal8Bit(error.message());
    }
    if (!why.isEmpty()) {
        QFile::remove(temporary);
        return why;
    }
    flushFolder(target);
    return {};
}

QString writeBytes(const QString &target, const QByteArray &bytes)
{
    return writeThrough(target, [&bytes](QFile &file) {
        return file.write(bytes) == bytes.size() ? QString() : file.errorString();
    });
}

QString copy(const QString &source, const QString &target)
{
    // Opened before writeThrough starts, so an unreadable source creates no temporary file.
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return from.errorString();
    return writeThrough(target, [&from](QFile &file) {
        while (!from.atEnd()) {
            const QByteArray chunk = from.read(kCopyChunk);
            // An empty chunk can mean the end or a failed read; only error() tells them apart, and
            // without this check a truncated copy could replace the target.
            if (chunk.isEmpty() && from.error() != QFileDevice::NoError)
                return from.errorString();
            if (file.write(chunk) != chunk.size())
                return file.errorString();
        }
        return QString();
    });
}

} // namespace AtomicFile
