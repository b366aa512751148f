/*
 * Tells whether a path leads to a regular file, and opens it for reading only if so. On Unix,
 * kindProblem turns mode bits into a reason, empty for a regular file, and serves both the test by
 * path and the test on the opened descriptor. Opening runs the test by path first, and a refusal
 * there ends it with the reason in why. Elsewhere QFileInfo answers instead of the mode bits.
 */
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace RegularFile {

namespace {

#ifdef Q_OS_UNIX
QString kindProblem(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe (FIFO), not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    return QStringLiteral("it is not a regular file");
}
#endif

} // namespace

QString problem(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status;
    // stat follows links, so a link to a regular file passes and one whose target is gone counts
    // as missing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? QStringLiteral("the file does not exist") : QString::fromLocal8Bit(std::strerror(errno));
    return kindProblem(status.st_mode);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("the file does not exist");
    if (info.isDir())
        return QStringLiteral("it is a folder, not a file");
    return info.isFile() ? QString() : QStringLiteral("it is not a regular file");
#endif
}

bool open(QFile &file, const QString &path, QString &why)
{
    why = problem(path);
    if (!why.isEmpty())
        return false;
#ifdef Q_OS_UNIX
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat status;
    // The first test left why empty and a failing fstat skips the assignment, so an empty why
    // below means that errno holds the reason.
    if (::fstat(fd, &status) != 0 || !(why = kindProblem(status.st_mode)).isEmpty()) {
        if (why.isEmpty())
            why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    // Once this succeeds, file owns fd and closes it; until then, a return has to close fd itself.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        why = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
        return false;
    }
    return true;
#endif
}

} // namespace RegularFile
