/*
 * Times how long a separate program takes from launch to idle and from idle to its end, and reads
 * its peak memory. prepareRoot fills the folder the program runs in. launch then starts a launcher
 * process and waits for it; launchOne, on that side, spawns the program with its output on a pipe,
 * waits for the idle line, reaps the process and prints four words. launch turns those words back
 * into Figures, so the printed order and the parsing have to change together.
 */
#include "LaunchBench.h"

#include "SyntheticOutline.h"

#include "settings/SettingsSchemas.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace LaunchBench {

namespace {

// Covers the whole wait for the idle line: waitForIdle subtracts the time already gone before it
// polls again.
constexpr int kTimeoutMs = 120000;

// QFile::copy does not overwrite, so a file already present in the target folder stays as it is.
void copyAssets(const QString &root)
{
    for (const char *kind : {"Bmps", "Styles"}) {
        const QDir source(QStringLiteral(VANTREL_SOURCE_DIR "/assets/") + QLatin1String(kind));
        const QString target = root + QLatin1Char('/') + QLatin1String(kind);
        QDir().mkpath(target);
        for (const QString &name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), target + QLatin1Char('/') + name);
    }
}

// Writes an options table with a single record. An empty title is what prepareRoot passes when
// there is no start-up outline.
void writeStartOutline(const QString &root, const QString &title)
{
    RecordTable options;
    options.setFieldDefs(SettingsSchemas::programOptions());
    options.setFileName(root + QStringLiteral("/Options.cds"));
    options.createDataSet();
    options.append();
    options.setValue(QStringLiteral("StyleName"), QStringLiteral("Air.Style"));
    options.setValue(QStringLiteral("StrtOutLine"), title);
    options.post();
    options.close();
}

// The environment of this process, plus the switch and the offscreen platform.
std::vector<QByteArray> childEnvironment()
{
    std::vector<QByteArray> entries;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        // Inherited settings of the two names are dropped before the new ones are added, so the
        // child cannot find two entries for one name and pick the old one.
        if (!text.startsWith("QT_QPA_PLATFORM=") && !text.startsWith("VANTREL_QUIT_WHEN_IDLE="))
            entries.push_back(text);
    }
    entries.push_back("QT_QPA_PLATFORM=offscreen");
    entries.push_back("VANTREL_QUIT_WHEN_IDLE=1");
    return entries;
}

// Reads the child's output until it says "idle"; false on end of output or time-out.
bool waitForIdle(int fd)
{
    // Output is collected across reads, so a marker that arrives in two pieces, "id" and then
    // "le\n", is still found.
    QByteArray seen;
    QElapsedTimer timer;
    timer.start();
    while (!seen.contains("idle\n")) {
        pollfd poller{fd, POLLIN, 0};
        const int left = int(kTimeoutMs - timer.elapsed());
        // poll gives 0 on time-out and -1 on an error; both end the wait as a failure.
        if (left <= 0 || ::poll(&poller, 1, left) <= 0)
            return false;
        char buffer[256];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        seen.append(buffer, got);
    }
    return true;
}

} // namespace

void prepareRoot(const QString &root, int items, const QStringList &photos)
{
    QDir().mkpath(root + QStringLiteral("/Files"));
    copyAssets(root);
    if (items > 0) {
        SyntheticOutline::writeFile(root + QStringLiteral("/Files/Start.cds"), items, photos);
        writeStartOutline(root, QStringLiteral("Start.cds"));
    } else {
        writeStartOutline(root, QString());
    }
}

Figures launch(const QString &launcherProgram, const QString &program, const QString &root)
{
    QProcess launcher;
    launcher.start(launcherProgram, {QStringLiteral("--launch-one"), program, root});
    launcher.waitForFinished(-1);
    // simplified() strips the final newline, so "812.40 35.10 96.25 1\n" splits into exactly four
    // words.
    const QList<QByteArray> words = launcher.readAllStandardOutput().simplified().split(' ');
    Figures figures;
    // A failed launch returns the defaults: -1 for the measured values and ok false.
    if (launcher.exitCode() != 0 || words.size() != 4)
        return figures;
    figures.idleMs = words[0].toDouble();
    figures.quitMs = words[1].toDouble();
    figures.peakMb = words[2].toDouble();
    figures.ok = words[3] == "1";
    return figures;
}

// Runs before any Qt object exists, so that this process stays small.
int launchOne(const char *program, const char *root)
{
    Figures figures;
    int output[2];
    if (::pipe(output) != 0)
        return 1;
    const QByteArray programPath(program);
    const QByteArray rootPath(root);
    std::vector<QByteArray> environment = childEnvironment();
    // These pointers lead into the arrays held by environment, which must stay alive and unchanged
    // until posix_spawn returns. The list ends with a null pointer.
    std::vector<char *> envp;
    for (QByteArray &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(programPath.constData()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order: the pipe has to become standard output before
    // its original descriptor is closed.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The folder changes before the program is executed, so a relative program path would be
    // looked up from root.
    posix_spawn_file_actions_addchdir_np(&actions, rootPath.constData());

    QElapsedTimer timer;
    timer.start();
    pid_t child = -1;
    const int spawned = posix_spawn(&child, programPath.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (spawned != 0) {
        ::close(output[0]);
        return 1;
    }
    // The write end is already closed in this process, so a program that ends early shows up here
    // as end of output instead of using up the time limit.
    const bool idle = waitForIdle(output[0]);
    figures.idleMs = double(timer.nsecsElapsed()) / 1e6;
    // Without the kill, the wait below could last as long as a hung program does.
    if (!idle)
        ::kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    // wait4 reports the resources of this one child; a signal that interrupts it just repeats the
    // call.
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    figures.quitMs = double(timer.nsecsElapsed()) / 1e6 - figures.idleMs;
    ::close(output[0]);
    figures.peakMb = double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
    // A killed program has not exited normally, so ok is false, yet launchOne still returns 0: the
    // failure travels in the fourth word.
    figures.ok = idle && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("%.2f %.2f %.2f %d\n", figures.idleMs, figures.quitMs, figures.peakMb, figures.ok ? 1 : 0);
    return 0;
}

} // namespace LaunchBench
