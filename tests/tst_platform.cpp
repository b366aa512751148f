/*
 * Qt Test program for the platform layer: paths, links, dialogs, clock, error reports, style
 * sheets and the seeding of a root folder. Most checks are table-driven, with a `_data` slot
 * filling rows that the slot of the same name runs through one at a time. Dialog code is tested
 * from two sides: real Qt dialogs are operated by a timer callback while they block, and scripted
 * dialogs take the place of the process-wide `Dialogs` instance and record what they are asked.
 * That instance, the link recorder and the application style sheet are shared by all tests, so a
 * test that changes one has to put it back. File tests work in temporary folders, and `main`
 * supplies the application object that the event-error test depends on.
 */
#include "TestSupport.h"

#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "platform/LinkOpener.h"
#include "platform/Paths.h"
#include "platform/QtDialogs.h"
#include "platform/RootFolder.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StyleFile.h"
#include "platform/StyleName.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

// A failed open is recorded as a test failure, but QVERIFY returns only from this helper, so the
// calling test carries on. The bytes are on disk once the function returns, because the QFile
// closes as it leaves scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs `handle` on the modal dialog of type T as soon as it is shown.
template <typename T>
void whenShown(std::function<void(T *)> handle)
{
    // Must be called before the dialog is opened, since opening it blocks the caller; the timer
    // then fires inside the dialog's own event loop. As long as no T is the active modal widget
    // the function schedules itself again. A handler whose dialog never appears therefore stays
    // pending and would take the next dialog of that type. The lambda copies `handle`, but
    // whatever `handle` captured by reference must still be alive when it runs.
    QTimer::singleShot(0, [handle] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget()))
            handle(dialog);
        else
            whenShown<T>(handle);
    });
}

// Dialogs whose warning box itself fails and reports again, as a broken error path would.
class FailingDialogs : public Dialogs
{
public:
    // Installs itself for its whole lifetime, so declaring a local is enough to route every report
    // in that scope here.
    FailingDialogs() { Dialogs::install(this); }
    ~FailingDialogs() override { Dialogs::install(nullptr); }

    QStringList warnings;
    void warning(QWidget *, const QString &text) override
    {
        // The text is stored before anything fails, so each call leaves exactly one entry. If the
        // nested report below came back into this method, the list would show an extra entry for
        // it.
        warnings << text;
        ErrorReport::show(QStringLiteral("Showing the error"), std::runtime_error("box broken"));
        throw std::runtime_error("box broken");
    }
    bool question(QWidget *, const QString &) override { return false; }
    // Answers as if the user had dismissed the box with Esc.
    int choose(QWidget *, const Choice &choice) override { return choice.escapeButton; }
    FileResult openFile(QWidget *, const FileRequest &) override { return {}; }
    FileResult saveFile(QWidget *, const FileRequest &) override { return {}; }
    void information(QWidget *, const QString &) override {}
    QString chooseFolder(QWidget *, const QString &, const QString &) override { return {}; }
};

// An object whose event handler throws, as a handler without its own guard might.
class ThrowingObject : public QObject
{
public:
    // Only QEvent::User throws. Other events take the normal path, so the object can be created
    // and destroyed without trouble.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Cannot read /data/Todo.cds: not an outline file");
        return QObject::event(event);
    }
};

// Counts the events of one type that a widget receives while it lives.
class EventCounter : public QObject
{
public:
    // The count belongs to the caller and is held by reference, so it must outlive this object.
    // Declaring the counter after both the widget and the count gives the right order of
    // destruction.
    EventCounter(QWidget &widget, QEvent::Type type, int &count) : m_type(type), m_count(count)
    {
        widget.installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == m_type)
            ++m_count;
        // The base class returns false, which lets the event go on to the widget: counting doesn't
        // change what the widget does.
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
    int &m_count;
};

} // namespace

// QTest finds the private slots through the meta-object and runs them in the order declared here.
// A slot ending in `_data` is not a test itself; it is called first to build the table for its
// partner. A new test needs its declaration in this section, or it compiles and is never run.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void styleDisplayName_data();
    void styleDisplayName();
    void inStrRev_data();
    void inStrRev();
    void deriveRootUser_data();
    void deriveRootUser();
    void profileAndFavoritesFolders();
    void favoritesFolderDependsOnItsExistence();
    void isExistingFile_data();
    void isExistingFile();
    void findFileCaseInsensitive();
    void urlForLink_data();
    void urlForLink();
    void openHandsLinksToTheRecorder();
    void scriptedDialogsRecordAndAnswer();
    void scriptedDialogsUninstallOnDestruction();
    void qtFilters_data();
    void qtFilters();
    void qtQuestionIsAWarningWithYesAndNo();
    void qtOpenDialogUsesRequestAndReportsFilter();
    void folderDialogs();
    void clockUsesLocaleDateAndLongTime();
    void guardedReportsThrownErrors();
    void errorWhileReportingDoesNotRecurse();
    void notifyReportsUnguardedErrors();
    void styleFileApply();
    void sharedFolderOfInstalledProgram();
    void seedCopiesOnlyWhatIsMissing();
    void seedEmptyFoldersOfAStartInAnyFolder_data();
    void seedEmptyFoldersOfAStartInAnyFolder();
    void desktopRootThatCannotBeMade_data();
    void desktopRootThatCannotBeMade();
};

// Positions count from 1, and a character that doesn't occur gives -1, not 0. In `C:\Pics\cat.jpg`
// the backslashes are at 3 and 8, so the last one gives 8.
void TestPlatform::inStrRev_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("wanted");
    QTest::addColumn<int>("position");

    QTest::newRow("windows path") << "C:\\Pics\\cat.jpg" << QChar('\\') << 8;
    QTest::newRow("no delimiter") << "cat.jpg" << QChar('\\') << -1;
    QTest::newRow("empty") << "" << QChar('\\') << -1;
    QTest::newRow("last of several dots") << "a.b.c" << QChar('.') << 4;
    QTest::newRow("first character") << "\\abc" << QChar('\\') << 1;
    // A delimiter at the very end counts too: the text has 9 characters and the answer is 9.
    QTest::newRow("last character") << "C:\\Users\\" << QChar('\\') << 9;
    QTest::newRow("case-sensitive") << "ABC" << QChar('c') << -1;
    QTest::newRow("unix path") << "/home/alice/cat.jpg" << QChar('/') << 12;
}

void TestPlatform::inStrRev()
{
    QFETCH(QString, text);
    QFETCH(QChar, wanted);
    QFETCH(int, position);
    QCOMPARE(InStrRev(text, wanted), position);
}

// The user is the path part right after the profile folder, which is `Users` for a backslash and
// `home` for a slash. It is found only when that folder stands at the start of the path, after an
// optional drive, and when another delimiter follows the name. The comparison respects case.
void TestPlatform::deriveRootUser_data()
{
    QTest::addColumn<QString>("rootPath");
    QTest::addColumn<QString>("delim");
    QTest::addColumn<QString>("user");

    const QString win = QStringLiteral("\\");
    QTest::newRow("win drive") << "C:\\Users\\alice\\Documents\\Notes" << win << "alice";
    QTest::newRow("win other drive") << "D:\\Users\\erin\\Outlines" << win << "erin";
    // No delimiter follows `alice`, so there is no user yet; the next row shows that a closing
    // delimiter alone is enough.
    QTest::newRow("win profile itself") << "C:\\Users\\alice" << win << "";
    QTest::newRow("win profile trailing delim") << "C:\\Users\\frank\\" << win << "frank";
    QTest::newRow("win outside Users") << "D:\\Data\\Notes" << win << "";
    QTest::newRow("win lower case") << "c:\\users\\bob\\x" << win << "";
    // `Users` is here the second folder below the drive, so `gina` is not taken for a user.
    QTest::newRow("win Users deeper") << "C:\\Data\\Users\\gina\\x" << win << "";
    QTest::newRow("win rooted") << "\\Users\\carol\\x" << win << "carol";
    // The delimiter before `Users` may be missing as well, so a relative path still gives a user.
    QTest::newRow("win relative") << "Users\\dave\\x" << win << "dave";
    // A leading blank shifts the drive away from the start and the match fails, whereas the
    // trailing blanks and tab of the next row do no harm.
    QTest::newRow("win leading blank") << " C:\\Users\\alice\\x" << win << "";
    QTest::newRow("win trailing blanks") << "C:\\Users\\alice\\Notes  \t" << win << "alice";
    QTest::newRow("win unix path") << "/home/alice/Notes" << win << "";
    QTest::newRow("win empty") << "" << win << "";

    const QString posix = QStringLiteral("/");
    QTest::newRow("unix home") << "/home/alice/Notes" << posix << "alice";
    QTest::newRow("unix profile itself") << "/home/alice" << posix << "";
    QTest::newRow("unix profile trailing delim") << "/home/alice/" << posix << "alice";
    QTest::newRow("unix outside home") << "/data/x" << posix << "";
    QTest::newRow("unix capital Home") << "/Home/bob/x" << posix << "";
    QTest::newRow("unix home deeper") << "/srv/home/x/y" << posix << "";
    QTest::newRow("unix relative") << "home/dave/x" << posix << "dave";
    // The delimiter decides which layout is looked for: a Windows path read with a slash gives no
    // user, just as a Unix path read with a backslash gives none above.
    QTest::newRow("unix windows path") << "C:\\Users\\alice\\Notes" << posix << "";
}

void TestPlatform::deriveRootUser()
{
    QFETCH(QString, rootPath);
    QFETCH(QString, delim);
    QFETCH(QString, user);
    QCOMPARE(Paths::deriveRootUser(rootPath, delim), user);
}

// The drive is an optional last argument that defaults to `C:`. These functions take the delimiter
// as a parameter, so both layouts can be checked on one machine.
void TestPlatform::profileAndFavoritesFolders()
{
    const QString win = QStringLiteral("\\");
    QCOMPARE(Paths::profileRoot(win), QStringLiteral("C:\\Users\\"));
    QCOMPARE(Paths::profileRoot(win, QStringLiteral("D:")), QStringLiteral("D:\\Users\\"));
    QCOMPARE(Paths::profileRoot(QStringLiteral("/")), QStringLiteral("/home/"));

    QCOMPARE(Paths::favoritesFolder(QStringLiteral("alice"), win), QStringLiteral("C:\\Users\\alice\\Favorites"));
    QCOMPARE(Paths::favoritesFolder(QStringLiteral("alice"), win, QStringLiteral("D:")),
             QStringLiteral("D:\\Users\\alice\\Favorites"));

    // With no user name the result is the home folder of the account running the test, in native
    // separators, whichever delimiter is passed.
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    QCOMPARE(Paths::favoritesFolder(QString(), win), home);
    QCOMPARE(Paths::favoritesFolder(QString(), QStringLiteral("/")), home);
}

// Three profiles cover the cases: alice has a Favorites folder, bob has none, and carol has a
// plain file of that name. Only a real folder is returned; bob and carol fall back to the profile
// folder itself.
void TestPlatform::favoritesFolderDependsOnItsExistence()
{
    QTemporaryDir profiles;
    QVERIFY(QDir(profiles.path()).mkpath(QStringLiteral("alice/Favorites")));
    QVERIFY(QDir(profiles.path()).mkpath(QStringLiteral("bob")));
    QVERIFY(QDir(profiles.path()).mkpath(QStringLiteral("carol")));
    writeFile(profiles.filePath(QStringLiteral("carol/Favorites")), "not a folder");
    const QString root = profiles.path() + QStringLiteral("/");
    const QString delim = QStringLiteral("/");

    QCOMPARE(Paths::favoritesFolderUnder(root, QStringLiteral("alice"), delim), root + QStringLiteral("alice/Favorites"));
    QCOMPARE(Paths::favoritesFolderUnder(root, QStringLiteral("bob"), delim), root + QStringLiteral("bob"));
    QCOMPARE(Paths::favoritesFolderUnder(root, QStringLiteral("carol"), delim), root + QStringLiteral("carol"));
    // The root is passed without its closing slash this time, and the result is the same as with
    // it.
    QCOMPARE(Paths::favoritesFolderUnder(profiles.path(), QStringLiteral("alice"), delim),
             root + QStringLiteral("alice/Favorites"));
}

// `absolute` tells the test whether to put the temporary root in front of the name or to pass the
// name bare. Bare names are expected to give false even though the root holds a file and a folder
// called that.
void TestPlatform::isExistingFile_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<bool>("expected");

    QTest::newRow("absolute file") << "Notes.txt" << true << true;
    QTest::newRow("folder") << "Files" << true << false;
    QTest::newRow("relative name of a file") << "Notes.txt" << false << false;
    QTest::newRow("relative name of a folder") << "Files" << false << false;
    QTest::newRow("missing") << "Missing.txt" << true << false;
    QTest::newRow("empty") << "" << false << false;
}

void TestPlatform::isExistingFile()
{
    QFETCH(QString, relative);
    QFETCH(bool, absolute);
    QFETCH(bool, expected);

    TempRoot root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("Files")));
    writeFile(root.file(QStringLiteral("Notes.txt")), "notes");
    const QString path = absolute ? root.file(relative) : relative;
    QCOMPARE(Paths::isExistingFile(path), expected);
}

// The result carries the spelling found on disk, so asking for `Options.CDS` returns
// `options.cds`. When nothing matches, the folder joined with the name as asked comes back instead
// of an empty string, so a caller can't tell from the result alone that the file exists.
void TestPlatform::findFileCaseInsensitive()
{
    QTemporaryDir folder;
    const QString delim = Paths::fileDelim();
    writeFile(folder.filePath(QStringLiteral("options.cds")), "x");

    QCOMPARE(Paths::findFileCaseInsensitive(folder.path(), QStringLiteral("Options.CDS")),
             folder.path() + delim + QStringLiteral("options.cds"));
    QCOMPARE(Paths::findFileCaseInsensitive(folder.path(), QStringLiteral("DataOptions.CDS")),
             folder.path() + delim + QStringLiteral("DataOptions.CDS"));
    // A folder that already ends in the delimiter must not get a second one.
    QCOMPARE(Paths::findFileCaseInsensitive(folder.path() + delim, QStringLiteral("OPTIONS.cds")),
             folder.path() + delim + QStringLiteral("options.cds"));

    // An exact match wins over another spelling; a folder of that name is no file.
    writeFile(folder.filePath(QStringLiteral("Options.CDS")), "y");
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("dataoptions.cds")));
    // Both spellings now lie side by side, which takes a file system that distinguishes case.
    QCOMPARE(Paths::findFileCaseInsensitive(folder.path(), QStringLiteral("Options.CDS")),
             folder.path() + delim + QStringLiteral("Options.CDS"));
    // The folder `dataoptions.cds` matches when case is ignored but is passed over, so the name
    // comes back as asked, as it did when nothing matched.
    QCOMPARE(Paths::findFileCaseInsensitive(folder.path(), QStringLiteral("DataOptions.CDS")),
             folder.path() + delim + QStringLiteral("DataOptions.CDS"));
}

void TestPlatform::urlForLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QUrl>("url");

    QTest::newRow("https") << "https://www.example.com/page?q=1#top"
                           << QUrl(QStringLiteral("https://www.example.com/page?q=1#top"));
    QTest::newRow("http") << "http://example.com" << QUrl(QStringLiteral("http://example.com"));
    QTest::newRow("mailto") << "mailto:someone@example.com" << QUrl(QStringLiteral("mailto:someone@example.com"));
    QTest::newRow("file url") << "file:///tmp/a.txt" << QUrl(QStringLiteral("file:///tmp/a.txt"));
    QTest::newRow("web address without scheme") << "www.example.com" << QUrl(QStringLiteral("http://www.example.com"));
    // The `#` belongs to the file name. Parsed as an ordinary URL, everything after it would
    // become a fragment and the path would end at `cat `.
    QTest::newRow("local absolute path") << "/home/alice/Pics/cat #1.jpg"
                                         << QUrl::fromLocalFile(QStringLiteral("/home/alice/Pics/cat #1.jpg"));
    // The expected URLs of this row and the next are written out in full, so a Windows path has to
    // be recognised on each platform the test runs on. For a share, the server name becomes the
    // host of the URL.
    QTest::newRow("windows path") << "C:\\Pics\\cat.jpg" << QUrl(QStringLiteral("file:///C:/Pics/cat.jpg"));
    QTest::newRow("windows share") << "\\\\server\\share\\a.txt" << QUrl(QStringLiteral("file://server/share/a.txt"));
    QTest::newRow("surrounding blanks") << "  https://example.com\r\n" << QUrl(QStringLiteral("https://example.com"));
    // An empty link gives an empty QUrl, which `open` must then refuse.
    QTest::newRow("empty") << "" << QUrl();
}

void TestPlatform::urlForLink()
{
    QFETCH(QString, link);
    QFETCH(QUrl, url);
    QCOMPARE(LinkOpener::urlForLink(link), url);
}

// With a recorder set, accepted links go to it as finished URLs. Refused links return false and
// never reach it, which is why four calls leave two entries.
void TestPlatform::openHandsLinksToTheRecorder()
{
    QTemporaryDir folder;
    const QString cat = folder.filePath(QStringLiteral("cat.jpg"));
    writeFile(cat, "picture");
    QList<QUrl> opened;
    LinkOpener::setRecorder([&opened](const QUrl &url) { opened << url; });
    QVERIFY(LinkOpener::open(QStringLiteral("https://example.com")));
    QVERIFY(LinkOpener::open(cat));
    // The starting text shows that `open` writes to `why` even when it has no reason to give: an
    // empty link clears it, while the refused `data:` link fills it.
    QString why = QStringLiteral("before");
    QVERIFY(!LinkOpener::open(QString(), &why));
    QVERIFY(why.isEmpty());
    QVERIFY(!LinkOpener::open(QStringLiteral("data:text/plain,hello"), &why));
    QVERIFY(!why.isEmpty());
    // The recorder refers to the local list `opened`, so it must be removed before that list goes
    // out of scope.
    LinkOpener::setRecorder(nullptr);

    const QList<QUrl> expected{QUrl(QStringLiteral("https://example.com")), QUrl::fromLocalFile(cat)};
    QCOMPARE(opened, expected);
}

void TestPlatform::scriptedDialogsRecordAndAnswer()
{
    ScriptedDialogs dialogs;
    QCOMPARE(&Dialogs::instance(), &dialogs);

    // One answer is queued for two questions. The first question uses up the false, and the second
    // finds the queue empty and gets the default, yes.
    dialogs.answerQuestion(false);
    Dialogs::instance().warning(nullptr, QStringLiteral("Name is empty"));
    QVERIFY(!Dialogs::instance().question(nullptr, QStringLiteral("Delete?")));
    QVERIFY(Dialogs::instance().question(nullptr, QStringLiteral("Replace?")));

    Dialogs::FileRequest request;
    request.title = QStringLiteral("Open Outline");
    request.filterIndex = 2;
    // Index 3 differs from the 2 in the request, so the check below can tell that the answer's
    // index is returned and not the request's.
    dialogs.answerFile(QStringLiteral("/tmp/Todo.cds"), 3);
    const Dialogs::FileResult chosen = Dialogs::instance().openFile(nullptr, request);
    QVERIFY(chosen.accepted);
    QCOMPARE(chosen.fileName, QStringLiteral("/tmp/Todo.cds"));
    QCOMPARE(chosen.filterIndex, 3);

    // A cancelled dialog hands back the filter index of the request, 2, so the caller's choice of
    // filter survives.
    dialogs.cancelFile();
    const Dialogs::FileResult cancelled = Dialogs::instance().saveFile(nullptr, request);
    QVERIFY(!cancelled.accepted);
    QCOMPARE(cancelled.filterIndex, 2);
    QVERIFY(!Dialogs::instance().openFile(nullptr, request).accepted); // nothing queued

    QCOMPARE(dialogs.warnings(), QStringList{QStringLiteral("Name is empty")});
    QCOMPARE(dialogs.questions(), (QStringList{QStringLiteral("Delete?"), QStringLiteral("Replace?")}));
    // `texts` joins warnings and questions in the order shown but leaves out file dialogs. That
    // makes three texts against six entries in `shown`: a warning, two questions, then open, save
    // and open.
    QCOMPARE(dialogs.texts(),
             (QStringList{QStringLiteral("Name is empty"), QStringLiteral("Delete?"), QStringLiteral("Replace?")}));
    QCOMPARE(dialogs.shown.size(), 6);
    QCOMPARE(dialogs.shown.at(3).kind, ScriptedDialogs::Shown::OpenFile);
    QCOMPARE(dialogs.shown.at(4).kind, ScriptedDialogs::Shown::SaveFile);
    // For a file dialog the recorded text is the title of the request.
    QCOMPARE(dialogs.shown.at(4).text, QStringLiteral("Open Outline"));
    QCOMPARE(dialogs.shown.at(4).request.filterIndex, 2);
}

// Each scripted object puts back the instance it replaced, so nested ones must be destroyed in the
// reverse order of their creation, as scopes do. The test also needs the earlier tests to have
// left the real Qt dialogs installed.
void TestPlatform::scriptedDialogsUninstallOnDestruction()
{
    Dialogs *real = &Dialogs::instance();
    QVERIFY(dynamic_cast<QtDialogs *>(real));
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            QCOMPARE(&Dialogs::instance(), &inner);
        }
        QCOMPARE(&Dialogs::instance(), &outer);
    }
    QCOMPARE(&Dialogs::instance(), real);
}

// Labels and masks alternate between `|` signs. Blanks around them are trimmed, `;` between masks
// becomes a blank and an empty mask is dropped, so `*.png; *.jpg ;` turns into `*.png *.jpg`.
void TestPlatform::qtFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("label and mask pairs")
        << "Outline Files | *.cds | All Files | *.*"
        << QStringList{QStringLiteral("Outline Files (*.cds)"), QStringLiteral("All Files (*.*)")};
    QTest::newRow("several masks, loose spacing")
        << "Pictures|*.png; *.jpg ;|Icons|*.ico"
        << QStringList{QStringLiteral("Pictures (*.png *.jpg)"), QStringLiteral("Icons (*.ico)")};
    // Parentheses in a label must not make the text pass for Qt's own form; the masks still get a
    // pair of their own.
    QTest::newRow("label with parentheses")
        << "JPEG (JPG, JP2) | *.JPG;*.JP2" << QStringList{QStringLiteral("JPEG (JPG, JP2) (*.JPG *.JP2)")};
    // A text without any `|` is kept as it is, but a last label left without masks after a
    // complete pair gets `(*)`, as the next row shows.
    QTest::newRow("label without masks") << "Everything" << QStringList{QStringLiteral("Everything")};
    QTest::newRow("pair missing its masks") << "Text | *.txt | Other"
                                            << QStringList{QStringLiteral("Text (*.txt)"), QStringLiteral("Other (*)")};
    QTest::newRow("qt form passes through")
        << "Text (*.txt);;All (*)" << QStringList{QStringLiteral("Text (*.txt)"), QStringLiteral("All (*)")};
    QTest::newRow("empty") << "" << QStringList();
}

void TestPlatform::qtFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(QtDialogs::qtFilters(filter), expected);
}

void TestPlatform::qtQuestionIsAWarningWithYesAndNo()
{
    QtDialogs dialogs;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString text;
    // Values are copied out and compared after the dialog has closed. A failing QCOMPARE in here
    // would leave only the handler, before the click, and the box would stay open.
    whenShown<QMessageBox>([&](QMessageBox *box) {
        icon = box->icon();
        buttons = box->standardButtons();
        text = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    QVERIFY(dialogs.question(nullptr, QStringLiteral("Replace the File ?")));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(text, QStringLiteral("Replace the File ?"));

    // Escape has to count as No, so that dismissing the box never confirms a deletion.
    whenShown<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    QVERIFY(!dialogs.question(nullptr, QStringLiteral("Delete?")));

    whenShown<QMessageBox>([&](QMessageBox *box) {
        icon = box->icon();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    dialogs.warning(nullptr, QStringLiteral("Name is empty"));
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// The filter index counts from 1: index 2 selects the second label and mask pair, `Outline Files
// (*.cds)`, and the same number comes back in the result.
void TestPlatform::qtOpenDialogUsesRequestAndReportsFilter()
{
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("Todo.cds")), "x");
    QtDialogs dialogs;
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Open Outline File");
    request.folder = folder.path();
    request.filter = QStringLiteral("Text | *.txt | Outline Files | *.cds");
    request.filterIndex = 2;

    QString title;
    QStringList filters;
    QString selectedFilter;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        dialog->selectFile(QStringLiteral("Todo.cds"));
        // QFileDialog declares `accept` as protected while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs and checks the selection.
        static_cast<QDialog *>(dialog)->accept();
    });
    const Dialogs::FileResult result = dialogs.openFile(nullptr, request);

    QCOMPARE(title, request.title);
    QCOMPARE(filters, QtDialogs::qtFilters(request.filter));
    QCOMPARE(selectedFilter, QStringLiteral("Outline Files (*.cds)"));
    QVERIFY(result.accepted);
    QCOMPARE(result.fileName, QDir::toNativeSeparators(folder.filePath(QStringLiteral("Todo.cds"))));
    QCOMPARE(result.filterIndex, 2);

    // `reject` stands for Cancel, after which the filter index is again that of the request.
    whenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    const Dialogs::FileResult cancelled = dialogs.saveFile(nullptr, request);
    QVERIFY(!cancelled.accepted);
    QCOMPARE(cancelled.filterIndex, 2);
}

// The real folder dialog picks a folder, not a file; the scripted one answers from its queue.
void TestPlatform::folderDialogs()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Backup")));
    QtDialogs real;
    QString title;
    // Starts at a value other than the expected one, so the comparison with Directory holds only
    // if the handler really ran.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        mode = dialog->fileMode();
        dialog->selectFile(folder.filePath(QStringLiteral("Backup")));
        static_cast<QDialog *>(dialog)->accept();
    });
    QCOMPARE(real.chooseFolder(nullptr, QStringLiteral("Backup to"), folder.path()),
             QDir::toNativeSeparators(folder.filePath(QStringLiteral("Backup"))));
    QCOMPARE(title, QStringLiteral("Backup to"));
    QCOMPARE(mode, QFileDialog::Directory);
    whenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    // Cancelling gives an empty path, which is the only sign of it, since `chooseFolder` has no
    // separate accepted flag.
    QVERIFY(real.chooseFolder(nullptr, QStringLiteral("Backup to"), folder.path()).isEmpty());

    // From here on calls go through `Dialogs::instance()`, which is now the scripted object;
    // `real` above was called directly.
    ScriptedDialogs scripted;
    scripted.answerFolder(QStringLiteral("/media/stick"));
    QCOMPARE(Dialogs::instance().chooseFolder(nullptr, QStringLiteral("Restore from"), QStringLiteral("/home")),
             QStringLiteral("/media/stick"));
    // The single queued folder is used up, so this call acts like a cancelled dialog.
    QVERIFY(Dialogs::instance().chooseFolder(nullptr, QStringLiteral("Restore from"), QString()).isEmpty());
    Dialogs::instance().information(nullptr, QStringLiteral("Done."));
    QCOMPARE(scripted.shown.size(), 3);
    QCOMPARE(scripted.shown.at(0).kind, ScriptedDialogs::Shown::Folder);
    QCOMPARE(scripted.shown.at(0).request.folder, QStringLiteral("/home"));
    QCOMPARE(scripted.informations(), QStringList{QStringLiteral("Done.")});
    QCOMPARE(scripted.texts(), QStringList{QStringLiteral("Done.")});
}

// The expected form is the short date of the system locale, one blank, then the time. Expected
// parts come from the same locale, because their order, separators and digits differ between
// systems.
void TestPlatform::clockUsesLocaleDateAndLongTime()
{
    const QLocale locale = QLocale::system();
    const QDateTime when(QDate(2026, 12, 15), QTime(14, 38, 59));
    const QString text = Clock::dateTimeText(when);
    // Cutting off the date keeps the searches for minutes and seconds from matching digits of the
    // date.
    const QString time = text.mid(locale.toString(when.date(), QLocale::ShortFormat).size());
    QVERIFY2(text.startsWith(locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')), qPrintable(text));
    // Only minutes and seconds are looked for: the hour may read 14 or 2, depending on whether the
    // locale uses a 24-hour clock.
    QVERIFY2(time.contains(locale.toString(when.time(), QStringLiteral("mm"))), qPrintable(text));
    QVERIFY2(time.contains(locale.toString(when.time(), QStringLiteral("ss"))), qPrintable(text));
    QVERIFY2(!text.contains(when.timeZoneAbbreviation()), qPrintable(text)); // a clock shows no zone
    QVERIFY(!Clock::nowText().isEmpty());
}

// An error inside `guarded` becomes one warning, `<action> failed: <message>`, and does not leave
// the call. A thrown value that isn't a std::exception, such as the 42, has no message to show and
// gets a general text. A body that succeeds adds no warning.
void TestPlatform::guardedReportsThrownErrors()
{
    ScriptedDialogs dialogs;
    bool after = false;
    ErrorReport::guarded(QStringLiteral("Save"), [] {
        throw std::runtime_error("Cannot write /data/Files/Todo.cds: disk full");
    });
    ErrorReport::guarded(QStringLiteral("Open"), [] { throw 42; });
    ErrorReport::guarded(QStringLiteral("Refresh"), [&after] { after = true; });

    QVERIFY(after);
    const QStringList expected{QStringLiteral("Save failed: Cannot write /data/Files/Todo.cds: disk full"),
                               QStringLiteral("Open failed: an unexpected error occurred.")};
    QCOMPARE(dialogs.warnings(), expected);
}

// Each failing action makes the warning box report a second error and then throw. The nested
// report must not open another box, and the exception from the box must not leave `guarded`. The
// second action proves that the block on nested reports is lifted afterwards; if it stayed on,
// `Open failed: no file` would be lost.
void TestPlatform::errorWhileReportingDoesNotRecurse()
{
    FailingDialogs dialogs;
    ErrorReport::guarded(QStringLiteral("Save"), [] { throw std::runtime_error("disk full"); });
    ErrorReport::guarded(QStringLiteral("Open"), [] { throw std::runtime_error("no file"); });
    const QStringList expected{QStringLiteral("Save failed: disk full"), QStringLiteral("Open failed: no file")};
    QCOMPARE(dialogs.warnings, expected);
}

void TestPlatform::notifyReportsUnguardedErrors()
{
    // `sendEvent` delivers through the application object's `notify`, so the test means something
    // only with the VantrelApplication that `main` creates; a plain QApplication would let the
    // exception through.
    QVERIFY(dynamic_cast<VantrelApplication *>(QCoreApplication::instance()));
    ScriptedDialogs dialogs;
    ThrowingObject object;
    QEvent event(QEvent::User);
    // A handler that threw counts as not having handled the event, hence false. The action is
    // unknown at this level, so the message speaks of the last action.
    QVERIFY(!QCoreApplication::sendEvent(&object, &event));
    QCOMPARE(dialogs.warnings(),
             QStringList{QStringLiteral("The last action failed: Cannot read /data/Todo.cds: not an outline file")});
}

void TestPlatform::styleFileApply()
{
    QTemporaryDir folder;
    const QByteArray sheet = "/* Grün */ QLabel { color: #204080; }";
    // The file starts with a UTF-8 byte order mark, which must not end up in the sheet. The `ü` in
    // the comment shows that the rest is decoded as UTF-8.
    writeFile(folder.filePath(QStringLiteral("Air.Style")), "\xEF\xBB\xBF" + sheet);

    QLabel label;
    label.show();
    int styleChanges = 0;
    EventCounter counter(label, QEvent::StyleChange, styleChanges);
    QVERIFY(StyleFile::apply(folder.filePath(QStringLiteral("Air.Style"))));
    QCOMPARE(StyleFile::current(), QString::fromUtf8(sheet));
    // Only more than zero is asked for, because how many StyleChange events one restyle sends is
    // up to Qt.
    QVERIFY(styleChanges > 0);

    // The same sheet again (as each outline with this style applies it) restyles nothing.
    styleChanges = 0;
    // This file has another name and no byte order mark, yet it counts as the same sheet: what
    // matters is the decoded text, not the path or the raw bytes.
    writeFile(folder.filePath(QStringLiteral("Same.Style")), sheet);
    QVERIFY(StyleFile::apply(folder.filePath(QStringLiteral("Same.Style"))));
    QVERIFY(StyleFile::apply(folder.filePath(QStringLiteral("Air.Style"))));
    QCOMPARE(styleChanges, 0);

    // A missing file and a folder both return false and leave the sheet in force untouched.
    QVERIFY(!StyleFile::apply(folder.filePath(QStringLiteral("Missing.Style"))));
    QVERIFY(!StyleFile::apply(folder.path()));
    QCOMPARE(StyleFile::current(), QString::fromUtf8(sheet));
    // The sheet belongs to the whole application, so it is cleared to keep later tests unstyled.
    qApp->setStyleSheet(QString());
}

void TestPlatform::sharedFolderOfInstalledProgram()
{
    QTemporaryDir dir;
    const QString program = dir.filePath("prefix/bin");
    const QString dataFolder = dir.filePath("data");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(dataFolder + "/vantrel/Styles"));
    // Nothing lies beside the program yet, so the data folders are searched in order; `none`
    // doesn't exist and the second one is used.
    QCOMPARE(RootFolder::sharedFolder(program, {dir.filePath("none"), dataFolder}), dataFolder + "/vantrel");
    QVERIFY(QDir().mkpath(dir.filePath("prefix/share/vantrel/Bmps")));
    // Now `share/vantrel` next to the program's `bin` exists and wins over the data folder, which
    // still matches. One candidate holds only Styles and the other only Bmps, so either folder is
    // enough to qualify.
    QCOMPARE(RootFolder::sharedFolder(program, {dataFolder}), dir.filePath("prefix/share/vantrel"));
    QVERIFY(RootFolder::sharedFolder(dir.filePath("x/bin"), {dir.filePath("none")}).isEmpty());
    QCOMPARE(RootFolder::desktopRoot("/home/alice"), QStringLiteral("/home/alice/Vantrel"));
}

// `seed` works file by file: it copies a shipped file only where the root has none of that name,
// and returns the full paths of the copies.
void TestPlatform::seedCopiesOnlyWhatIsMissing()
{
    QTemporaryDir dir;
    const QString shared = dir.filePath("share");
    const QString root = dir.filePath("home/Vantrel");
    QVERIFY(QDir().mkpath(shared + "/Styles"));
    QVERIFY(QDir().mkpath(shared + "/Bmps"));
    QVERIFY(QDir().mkpath(root + "/Styles"));
    writeBytes(shared + "/Styles/Air.Style", "shipped air");
    writeBytes(shared + "/Styles/Dark.style", "shipped dark");
    writeBytes(shared + "/Bmps/Open.png", "icon");
    writeBytes(root + "/Styles/Air.Style", "my air");

    // Air.Style is missing from the list because the user's own copy was already there. The order
    // is part of the check, with Bmps before Styles.
    QCOMPARE(RootFolder::seed(root, shared), QStringList({root + "/Bmps/Open.png", root + "/Styles/Dark.style"}));
    QCOMPARE(fileBytes(root + "/Styles/Air.Style"), QByteArray("my air"));
    QCOMPARE(fileBytes(root + "/Styles/Dark.style"), QByteArray("shipped dark"));
    // Files is created although the shared folder ships nothing for it.
    QVERIFY(QDir(root + "/Files").exists());
    // Seeded again, nothing is copied: a changed file stays the user's.
    writeBytes(root + "/Styles/Dark.style", "my dark");
    QVERIFY(RootFolder::seed(root, shared).isEmpty());
    QCOMPARE(fileBytes(root + "/Styles/Dark.style"), QByteArray("my dark"));
    // No shipped files found: the folders are still made.
    const QString bare = dir.filePath("bare");
    QVERIFY(RootFolder::seed(bare, QString()).isEmpty());
    QVERIFY(QDir(bare + "/Styles").exists() && QDir(bare + "/Bmps").exists());
}

// The ending is dropped whatever its case, dots become blanks, and a blank goes in where a new
// word or a number starts. `iOS` is kept whole despite the capital after its small letter.
void TestPlatform::styleDisplayName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one word") << "Air.Style" << "Air";
    QTest::newRow("joined words") << "WedgeWoodLight.Style" << "Wedge Wood Light";
    QTest::newRow("lower-case ending") << "AquaGraphite.style" << "Aqua Graphite";
    QTest::newRow("dotted") << "Platform.iOS.style" << "Platform iOS";
    // In a run of capitals the last one opens the next word if a small letter follows it: the N in
    // `iOSNative` goes with `ative`.
    QTest::newRow("capitals run into a word") << "iOSNative.Style" << "iOS Native";
    QTest::newRow("number") << "Windows7.Style" << "Windows 7";
    QTest::newRow("no ending") << "Custom" << "Custom";
}

void TestPlatform::styleDisplayName()
{
    QFETCH(QString, file);
    QFETCH(QString, shown);
    QCOMPARE(StyleName::displayName(file), shown);
}

// Here the decision is made per folder, not per file as in `seed`: a folder that is missing or
// empty is filled, and one that already holds a file is left alone. With the user's Mine.Style in
// place, Air.Style is not added, while the empty Bmps still gets its icon.
void TestPlatform::seedEmptyFoldersOfAStartInAnyFolder_data()
{
    QTest::addColumn<QString>("before");   // what the root folder holds: "nothing", "empty folders", "own style"
    QTest::addColumn<QStringList>("copied");
    QTest::newRow("an empty folder") << "nothing" << QStringList{"Bmps/Open.png", "Styles/Air.Style"};
    QTest::newRow("empty Bmps and Styles") << "empty folders" << QStringList{"Bmps/Open.png", "Styles/Air.Style"};
    QTest::newRow("a style of the user's") << "own style" << QStringList{"Bmps/Open.png"};
}

// The installed program started in a folder of the user's: icons and styles are there to use.
void TestPlatform::seedEmptyFoldersOfAStartInAnyFolder()
{
    QFETCH(QString, before);
    QFETCH(QStringList, copied);
    QTemporaryDir dir;
    const QString shared = dir.filePath("share");
    const QString root = dir.filePath("work");
    QVERIFY(QDir().mkpath(shared + "/Styles") && QDir().mkpath(shared + "/Bmps") && QDir().mkpath(root));
    writeBytes(shared + "/Styles/Air.Style", "shipped air");
    writeBytes(shared + "/Bmps/Open.png", "icon");
    // The own-style case passes through here as well, so its Bmps folder exists but is empty.
    if (before != "nothing")
        QVERIFY(QDir().mkpath(root + "/Styles") && QDir().mkpath(root + "/Bmps"));
    if (before == "own style")
        writeBytes(root + "/Styles/Mine.Style", "mine");

    // The table holds paths relative to the root because the temporary folder is known only at run
    // time.
    QStringList expected;
    for (const QString &file : copied)
        expected << root + "/" + file;
    QCOMPARE(RootFolder::seedEmptyFolders(root, shared), expected);
    if (before == "own style")
        QCOMPARE(QDir(root + "/Styles").entryList(QDir::Files), QStringList{"Mine.Style"});
    // A second call copies nothing, since both folders now hold files.
    QVERIFY(RootFolder::seedEmptyFolders(root, shared).isEmpty());
    QVERIFY(!QFileInfo::exists(root + "/Files"));   // the start itself makes Files
}

// An empty problem text means success. The row `file` asks for a folder below a plain file, `home`
// finds a plain file where the root should be, and `fine` doesn't exist yet and has to be created
// along with the root.
void TestPlatform::desktopRootThatCannotBeMade_data()
{
    QTest::addColumn<QString>("home");   // relative to a scratch folder; "file" is a plain file there
    QTest::addColumn<QString>("problem");
    QTest::newRow("home is a file") << "file" << "the folder cannot be made";
    QTest::newRow("~/Vantrel is a file") << "home" << "it is not a folder";
    QTest::newRow("a home that can be used") << "fine" << "";
}

// A desktop start whose folder cannot be made is told, and nothing is made anywhere.
void TestPlatform::desktopRootThatCannotBeMade()
{
    QFETCH(QString, home);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    writeBytes(dir.filePath("file"), "not a folder");
    QVERIFY(QDir().mkpath(dir.filePath("home")));
    writeBytes(dir.filePath("home/Vantrel"), "not a folder");
    // Taken before the call so that a failed attempt can be shown to have left nothing behind.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const QString root = RootFolder::desktopRoot(dir.filePath(home));
    QCOMPARE(RootFolder::makeDesktopRoot(root), problem);
    if (problem.isEmpty()) {
        QVERIFY(QDir(root + "/Files").exists());
        return;
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The listing above covers only the top level, so the inside of `home` is checked separately.
    QCOMPARE(QDir(dir.filePath("home")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Vantrel"});
}

// Written by hand because QTEST_MAIN would create a plain QApplication, and
// `notifyReportsUnguardedErrors` needs this class. The number of failed tests becomes the exit
// code, so 0 means that all passed.
int main(int argc, char **argv)
{
    VantrelApplication app(argc, argv);
    // Fixes the font resolution at 96 dpi, so that text sizes don't depend on the screen of the
    // machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPlatform test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
