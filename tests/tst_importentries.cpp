// What an import takes of a folder: the files the folder view shows (its filter, hidden files
// only when shown), and a report of what it left out and why. No window is needed.
#include "TestSupport.h"

#include "import/ImportEntry.h"
#include "platform/Paths.h"

#include <QDir>
#include <QTest>
#include <unistd.h>

namespace {

// Photos/: a.jpg, b.PNG, notes.txt, .hidden.jpg, Sub/ (one file), .cache/ (hidden folder)
struct PhotoFolder
{
    // Members are initialised in the order they are declared, so dir must stay above folder, whose
    // initialiser already asks dir for a path. The directory goes away with the fixture.
    QTemporaryDir dir;
    // The path ends in a delimiter, so the code below appends bare file names to it.
    QString folder = dir.filePath(QStringLiteral("Photos")) + Paths::fileDelim();

    PhotoFolder()
    {
        // mkpath also creates the parent, so Photos itself comes into being here, before the loop
        // writes into it and into Sub.
        QDir().mkpath(folder + QStringLiteral("Sub"));
        QDir().mkpath(folder + QStringLiteral(".cache"));
        for (const char *name : {"a.jpg", "b.PNG", "notes.txt", ".hidden.jpg", "Sub/inner.jpg"})
            writeBytes(folder + QString::fromLatin1(name), "x");
    }
};

// Keeps the order of the entries, so comparing the result checks the sorting as well as the choice
// of files.
QStringList names(const std::vector<ImportEntry> &entries)
{
    QStringList result;
    for (const ImportEntry &entry : entries)
        result << entry.name;
    return result;
}

} // namespace

class TestImportEntries : public QObject
{
    Q_OBJECT
private slots:
    void folderTakesWhatTheViewShows_data();
    void folderTakesWhatTheViewShows();
    void unreadableFolderIsNamed();
    void droppedFolderFollowsTheListing();
};

void TestImportEntries::folderTakesWhatTheViewShows_data()
{
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QList<int>>("leftOut");   // sub-folders, filtered out, hidden
    QTest::addColumn<QString>("report");

    // Sub is the one sub-folder. The two hidden ones are .hidden.jpg and the folder .cache, which
    // is not counted as a sub-folder here.
    QTest::newRow("every file, hidden ones not shown")
        << QStringList() << false << QStringList{"a.jpg", "b.PNG", "notes.txt"} << QList<int>{1, 0, 2}
        << "Left out of %1: 1 sub-folder (only a folder's own files are added), 2 hidden files or folders.";
    // The filter ignores case, since "*.png" takes b.PNG. Only notes.txt counts as filtered out:
    // .hidden.jpg matches "*.jpg" but is counted as hidden.
    QTest::newRow("pictures only")
        << QStringList{"*.jpg", "*.png"} << false << QStringList{"a.jpg", "b.PNG"} << QList<int>{1, 1, 2}
        << "Left out of %1: 1 sub-folder (only a folder's own files are added), 1 file that the file filter does "
           "not show, 2 hidden files or folders.";
    // Once hidden files are shown, .cache moves from the hidden count to the sub-folders, giving 2
    // and 0.
    QTest::newRow("hidden files shown")
        << QStringList{"*"} << true << QStringList{".hidden.jpg", "a.jpg", "b.PNG", "notes.txt"}
        << QList<int>{2, 0, 0} << "Left out of %1: 2 sub-folders (only a folder's own files are added).";
}

void TestImportEntries::folderTakesWhatTheViewShows()
{
    QFETCH(QStringList, filters);
    QFETCH(bool, hidden);
    QFETCH(QStringList, taken);
    QFETCH(QList<int>, leftOut);
    QFETCH(QString, report);
    PhotoFolder f;

    const ImportEntry entry = ImportEntry::fromChosen(f.folder, QStringLiteral("Photos"), {filters, hidden});

    QCOMPARE(names(entry.files), taken);
    QVERIFY(!entry.unreadable);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE((QList<int>{entry.subFolders, entry.filteredOut, entry.hiddenOut}), leftOut);
    QCOMPARE(ImportEntry::leftOutReport({entry}), QStringList{report.arg(f.folder)});
}

void TestImportEntries::unreadableFolderIsNamed()
{
    PhotoFolder f;
    const QString gone = f.dir.filePath(QStringLiteral("Gone")) + Paths::fileDelim();
    std::vector<ImportEntry> entries{ImportEntry::fromChosen(gone, QStringLiteral("Gone"))};
    // Root reads a folder whatever its permissions, so under root only the folder that does not
    // exist is tested.
    if (::geteuid() != 0) {   // a folder without read permission, where permissions apply
        const QString locked = f.dir.filePath(QStringLiteral("Locked")) + Paths::fileDelim();
        QDir().mkpath(locked);
        writeBytes(locked + QStringLiteral("secret.txt"), "x");
        // Taken away only after secret.txt is written, because creating a file needs the folder's
        // execute permission too.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        entries.push_back(ImportEntry::fromChosen(locked, QStringLiteral("Locked")));
        // Given back at once, so that the temporary directory can be emptied and removed at the
        // end.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    for (const ImportEntry &entry : entries) {
        QVERIFY(entry.unreadable);
        QVERIFY(entry.files.empty());
    }
    const QStringList report = ImportEntry::leftOutReport(entries);
    // One line for each unreadable folder: two normally, one under root.
    QCOMPARE(report.size(), qsizetype(entries.size()));
    QCOMPARE(report.first(), QStringLiteral("The folder %1 cannot be read, so it was not added.").arg(gone));
}

void TestImportEntries::droppedFolderFollowsTheListing()
{
    PhotoFolder f;
    const std::vector<ImportEntry> entries =
        ImportEntry::fromPaths({f.dir.filePath(QStringLiteral("Photos"))}, {{QStringLiteral("*.txt")}, false});
    QCOMPARE(entries.size(), std::size_t(1));
    QCOMPARE(names(entries.front().files), QStringList{"notes.txt"});
    // These are a.jpg and b.PNG. The hidden picture does not match "*.txt" either, but it is not
    // counted here.
    QCOMPARE(entries.front().filteredOut, 2);
    // A taken-whole folder says nothing.
    QVERIFY(ImportEntry::leftOutReport({ImportEntry::fromChosen(f.folder + QStringLiteral("Sub/"), "Sub")}).isEmpty());
}

QTEST_GUILESS_MAIN(TestImportEntries)
#include "tst_importentries.moc"
