// Before any window: the root folder is checked and locked. Every problem is a message, and the
// program then ends or starts read-only, saying which; never an abort.
#include "TestSupport.h"

#include "app/AppStart.h"
#include "app/TOutline1.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "storage/RecordFile.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file size limit for this process while it lives: writes beyond it fail as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_previous{};
    void (*m_handler)(int) = SIG_DFL;
};

// The id of a process that has ended.
qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"));
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

} // namespace

class TestStart : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { RecordFile::refuseWrites(QString()); }
    void rootFolders_data();
    void rootFolders();
    void oneVantrelPerFolder();
    void staleLockIsTakenOver();
    void deletedWorkingFolder();
    void readOnlyWindowWritesNothing();
};

void TestStart::rootFolders_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message"); // a part of the one message shown; "" for none

    const int start = int(AppStart::Outcome::Start), readOnly = int(AppStart::Outcome::StartReadOnly),
              end = int(AppStart::Outcome::End);
    QTest::newRow("writable") << "plain" << start << "";
    QTest::newRow("missing") << "missing" << end << "the folder does not exist. Vantrel Organizer ends now.";
    QTest::newRow("a file, not a folder") << "file" << end << "it is not a folder. Vantrel Organizer ends now.";
    QTest::newRow("cannot be written") << "proc" << readOnly << "Vantrel Organizer starts read-only";
    QTest::newRow("Files cannot be written") << "files in proc" << readOnly << "Files";
    QTest::newRow("Files is a file") << "files is a file" << readOnly << "is not a folder";
    QTest::newRow("full disk") << "full" << readOnly << "Vantrel Organizer starts read-only";
}

void TestStart::rootFolders()
{
    QFETCH(QString, setup);
    QFETCH(int, outcome);
    QFETCH(QString, message);

    TempRoot temp;
    ScriptedDialogs dialogs;
    QString root = temp.path();
    std::unique_ptr<FileSizeLimit> limit;
    if (setup == "missing")
        root = temp.file("not here");
    else if (setup == "file")
        writeBytes(root = temp.file("a file"), "x");
    else if (setup == "proc")
        root = QStringLiteral("/proc/self");
    else if (setup == "files in proc")
        QVERIFY(QFile::link(QStringLiteral("/proc/self"), temp.file("Files")));
    else if (setup == "files is a file")
        writeBytes(temp.file("Files"), "x");
    else if (setup == "full")
        limit = std::make_unique<FileSizeLimit>(4096);

    AppStart start;
    QCOMPARE(int(start.run(root)), outcome);
    limit.reset();
    if (message.isEmpty()) {
        QVERIFY(dialogs.warnings().isEmpty());
    } else {
        QCOMPARE(dialogs.warnings().size(), 1);
        QVERIFY2(dialogs.warnings()[0].contains(QDir::toNativeSeparators(root)) && dialogs.warnings()[0].contains(message),
                 qPrintable(dialogs.warnings()[0]));
    }
    QCOMPARE(RecordFile::writesRefused().isEmpty(), outcome != int(AppStart::Outcome::StartReadOnly));
    if (outcome == int(AppStart::Outcome::Start)) {
        for (const char *folder : {"Files", "Bmps", "Styles"})
            QVERIFY(QFileInfo(temp.file(QLatin1String(folder))).isDir());
        // Nothing is left behind but the lock, which goes with the program.
        QCOMPARE(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList{".vantrel.lock"});
        QVERIFY(QDir(temp.file("Files")).isEmpty());
    }
}

void TestStart::oneVantrelPerFolder()
{
    TempRoot temp;
    ScriptedDialogs dialogs;
    auto first = std::make_unique<AppStart>();
    QCOMPARE(first->run(temp.path()), AppStart::Outcome::Start);
    {
        // The second start asks the first to come to the front and ends.
        AppStart second;
        QCOMPARE(second.run(temp.path()), AppStart::Outcome::AlreadyRunning);
        QVERIFY(dialogs.warnings().isEmpty());
    }
    QVERIFY(QFile::exists(AppStart::lockFileName(temp.path())));   // the second did not take it away
    first.reset();
    QVERIFY(!QFile::exists(AppStart::lockFileName(temp.path())));
    AppStart third;
    QCOMPARE(third.run(temp.path()), AppStart::Outcome::Start);
    QVERIFY(dialogs.warnings().isEmpty());
}

// A Vantrel that was killed leaves its lock file; the next one starts all the same.
void TestStart::staleLockIsTakenOver()
{
    TempRoot temp;
    ScriptedDialogs dialogs;
    writeBytes(AppStart::lockFileName(temp.path()),
               QStringLiteral("%1\nvantrel\n%2\n").arg(endedProcess()).arg(QSysInfo::machineHostName()).toUtf8());
    AppStart start;
    QCOMPARE(start.run(temp.path()), AppStart::Outcome::Start);
    QVERIFY(dialogs.warnings().isEmpty());
}

void TestStart::deletedWorkingFolder()
{
    TempRoot temp;
    ScriptedDialogs dialogs;
    QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("gone")));
    QVERIFY(QDir::setCurrent(temp.file("gone")));
    QVERIFY(QDir(temp.path()).rmdir(QStringLiteral("gone")));
    AppStart start;
    QCOMPARE(start.run(QDir::currentPath()), AppStart::Outcome::End);
    QCOMPARE(dialogs.warnings().size(), 1);
    QVERIFY(dialogs.warnings()[0].contains(QStringLiteral("Vantrel Organizer ends now.")));
}

// Started read-only, the window comes up, reading works, every write is refused with a message
// and closing it asks for no write at all.
void TestStart::readOnlyWindowWritesNothing()
{
    TempRoot temp;
    ScriptedDialogs dialogs;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QStringLiteral("/proc/self")));
    AppStart start;
    QCOMPARE(start.run(QDir::currentPath()), AppStart::Outcome::StartReadOnly);
    {
        TOutline1 window;
        window.show();
        QCOMPARE(dialogs.warnings().size(), 1);   // the read-only message alone
        window.Edit1->setText(QStringLiteral("Item"));
        window.TAddItmBtnClick();
        dialogs.answerFile(temp.file("Saved.cds"));
        window.TSaveBtn->click();
        QCOMPARE(dialogs.warnings().size(), 2);
        QVERIFY2(dialogs.warnings()[1].contains(QStringLiteral("read-only")), qPrintable(dialogs.warnings()[1]));
        QVERIFY(!QFile::exists(temp.file("Saved.cds")));
        window.document().undoStack()->setClean();
        window.move(window.pos() + QPoint(10, 10));
        QVERIFY(window.close());
    }
    QDir::setCurrent(before);
    QCOMPARE(dialogs.warnings().size(), 2);
}

QTEST_MAIN(TestStart)
#include "tst_start.moc"
