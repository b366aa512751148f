/*
 * Sets up a fuzz run around one temporary folder per process, aborting with a line on stderr when
 * the folder or an input file cannot be written; that line bypasses Qt's message handler, so it
 * shows even after the handler is muted.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace FuzzSupport
{

QString scratchFolder()
{
    // A function-local static, so the first call makes the folder and later calls return the same
    // path.
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/vantrel-fuzz-XXXXXX")
                                          : QDir::tempPath() + QStringLiteral("/vantrel-fuzz-XXXXXX"));
    if (!folder.isValid()) {
        std::fprintf(stderr, "Cannot create a scratch folder.\n");
        std::abort();
    }
    return folder.path();
}

void writeInput(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "Cannot write the input to %s.\n", qPrintable(path));
        std::abort();
    }
}

void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

} // namespace FuzzSupport
