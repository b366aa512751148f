// Saves a large outline over an existing file in a child process and kills the child with
// SIGKILL at random moments. After every kill the file must be the complete old outline or
// the complete new one, and no temporary files may pile up next to it.
//
//   vantrel_save_kill [rounds] [items]
#include "document/OutlineDocument.h"
#include "document/OutlineModel.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

QTextStream out(stdout);

// The child: builds `items` items named "<version> <n>" and saves them to path, announcing
// the start of the save on stdout.
int saveOutline(const QString &path, const QString &version, int items)
{
    QTemporaryDir root;
    QDir::setCurrent(root.path());
    OutlineDocument document;
    OutlineModel *model = document.model();
    model->beginUpdate();
    for (int i = 0; i < items; ++i) {
        ItemValue value;
        value.name = QStringLiteral("%1 %2").arg(version).arg(i);
        value.description = QStringLiteral("Description %1 of version %2").arg(i).arg(version);
        value.recNo = i + 1;
        document.addItem(value, i % 10 == 0 || model->Count() == 0 ? nullptr : model->topItem(model->Count() - 1));
    }
    model->endUpdate();
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    document.save(path);
    std::fputs("saved\n", stdout);
    std::fflush(stdout);
    return 0;
}

// "A", "B" or "" when the file is neither complete outline.
QString versionOf(const QString &path, int items)
{
    RecordTable table;
    table.setFileName(path);
    try {
        table.open();
    } catch (const RecordTableError &) {
        return QString();
    }
    if (table.recordCount() != items)
        return QString();
    table.first();
    const QString version = table.text(QStringLiteral("Name")).section(QLatin1Char(' '), 0, 0);
    for (int i = 0; !table.eof(); ++i, table.next()) {
        if (table.text(QStringLiteral("Name")) != QStringLiteral("%1 %2").arg(version).arg(i))
            return QString();
    }
    table.discard();
    return version;
}

bool runChild(QProcess &child, const QString &path, const QString &version, int items)
{
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), path, version, QString::number(items)});
    return child.waitForStarted();
}

bool waitForLine(QProcess &child, const QByteArray &line)
{
    while (child.state() != QProcess::NotRunning || child.canReadLine()) {
        if (child.canReadLine()) {
            if (child.readLine().trimmed() == line)
                return true;
            continue;
        }
        child.waitForReadyRead(100);
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QStringLiteral("--child"))
        return saveOutline(args[2], args[3], args[4].toInt());

    const int rounds = args.size() > 1 ? args[1].toInt() : 200;
    const int items = args.size() > 2 ? args[2].toInt() : 20000;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Outline.cds"));

    // The old outline, saved to the end; the time a whole save takes sets the kill window.
    QProcess first;
    runChild(first, path, QStringLiteral("A"), items);
    waitForLine(first, "saving");
    QElapsedTimer timer;
    timer.start();
    waitForLine(first, "saved");
    const qint64 saveMs = qMax<qint64>(1, timer.elapsed());
    first.waitForFinished(-1);
    QString current = versionOf(path, items);
    if (current != QStringLiteral("A")) {
        out << "The first save did not give a complete outline." << Qt::endl;
        return 1;
    }
    out << "A save of " << items << " items takes about " << saveMs << " ms; killing " << rounds
        << " saves at random moments" << Qt::endl;

    int failures = 0, killedBefore = 0, killedAfter = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString next = current == QStringLiteral("A") ? QStringLiteral("B") : QStringLiteral("A");
        QProcess child;
        runChild(child, path, next, items);
        if (!waitForLine(child, "saving")) {
            out << "round " << round << ": the child did not start its save" << Qt::endl;
            ++failures;
            continue;
        }
        usleep(useconds_t(QRandomGenerator::global()->bounded(qint64(saveMs * 1100))));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(-1);

        const QString found = versionOf(path, items);
        if (found != current && found != next) {
            out << "round " << round << ": the file is damaged" << Qt::endl;
            ++failures;
            break;
        }
        (found == current ? killedBefore : killedAfter)++;
        current = found;
        const QString temporary = QFileInfo(RecordTable::temporaryFileName(path)).fileName();
        const QStringList others = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : others) {
            if (name != QStringLiteral("Outline.cds") && name != temporary) {
                out << "round " << round << ": stray file " << name << Qt::endl;
                ++failures;
            }
        }
    }
    out << rounds << " kills: " << killedBefore << " left the old outline, " << killedAfter
        << " the new one, " << failures << " failures" << Qt::endl;
    return failures == 0 ? 0 : 1;
}
