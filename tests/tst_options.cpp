// The options window (styles, icons, start-up outline, item height and font, Save and Help), the
// shipped style files, and the backup and restore of all outline and settings files.
#include "TestSupport.h"

#include "platform/StyleName.h"

#include "app/TOutline1.h"
#include "help/THelpWin1.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/Paths.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StyleFile.h"
#include "settings/BackupRestore.h"
#include "settings/SettingsSchemas.h"
#include "settings/TSetOptions1.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordFile.h"
#include "storage/RecordTable.h"
#include "storage/SqliteDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

namespace {

// Compared as a whole with the warning in saveRefusedWhileAdditionsUnsaved(), so a change of
// wording in the program has to be made here as well.
const QString needSaveMessage =
    QStringLiteral("You must Click Save button to keep additions to the current Outline or Refresh button to Cancel.");

// ---- Record table files ----

Schema markerSchema()
{
    // Has neither a Name nor a StyleName field. That makes the copier refuse such a table, and it
    // makes readMarkers() fall through to Marker.
    return {{QStringLiteral("ID"), FieldType::AutoInc, 0}, {QStringLiteral("Marker"), FieldType::String, 40}};
}

// A table file of the schema with one record per marker, written into the field.
void writeTable(const QString &path, const Schema &schema, const QString &field, const QStringList &markers)
{
    // The fields and the file name are set before createDataSet(), and each marker becomes a
    // record through its own append() and post(). With no markers the file is still written, with
    // no records.
    RecordTable table;
    table.setFieldDefs(schema);
    table.setFileName(path);
    table.createDataSet();
    for (const QString &marker : markers) {
        table.append();
        table.setValue(field, marker);
        table.post();
    }
    // The file is written here, explicitly; discard() then ends the use of the table, as it does
    // in the helpers that only read.
    table.saveToFile();
    table.discard();
}

// A file as the program writes it, marked: a settings file (by its name, in any letter case)
// with the markers as style names, any other file an outline with the markers as item names.
void writeMarkers(const QString &path, const QStringList &markers)
{
    // Only the file name decides, not the folder: "Files/Options.cds" would get the settings
    // fields too. A test that wants an outline of that name calls writeTable() itself.
    const QString name = QFileInfo(path).fileName();
    if (name.compare(QStringLiteral("Options.cds"), Qt::CaseInsensitive) == 0)
        writeTable(path, SettingsSchemas::programOptions(), QStringLiteral("StyleName"), markers);
    else if (name.compare(QStringLiteral("DataOptions.cds"), Qt::CaseInsensitive) == 0)
        writeTable(path, SettingsSchemas::outlineOptions(), QStringLiteral("StyleName"), markers);
    else
        writeTable(path, OutlineSchema::fields(), QStringLiteral("Name"), markers);
}

// A table file of fields that are neither an outline's nor a settings file's.
void writeForeignTable(const QString &path, const QStringList &markers)
{
    writeTable(path, markerSchema(), QStringLiteral("Marker"), markers);
}

// The texts of one field of every record, in record order.
QStringList readField(const QString &path, const QString &field)
{
    // Goes through RecordTable, so the texts are what the program would see. storedName() asks the
    // database directly where the stored value itself matters.
    RecordTable table;
    table.setFileName(path);
    table.open();
    QStringList values;
    for (table.first(); !table.eof(); table.next())
        values << table.text(field);
    table.discard();
    return values;
}

// Counterpart of writeMarkers() and writeForeignTable(): it opens the file once to see which
// marker field it has, then lets readField() open it again for the values. Name is looked for
// first, then StyleName, and Marker is taken when both are absent.
QStringList readMarkers(const QString &path)
{
    RecordTable table;
    table.setFileName(path);
    table.open();
    const QString field = table.fieldIndex(QStringLiteral("Name")) >= 0        ? QStringLiteral("Name")
                          : table.fieldIndex(QStringLiteral("StyleName")) >= 0 ? QStringLiteral("StyleName")
                                                                               : QStringLiteral("Marker");
    table.discard();
    return readField(path, field);
}

// The Name of the first record as the file holds it, however wide.
QString storedName(const QString &path)
{
    // Opened read-only, so looking at the file cannot change the bytes that a test compares. A
    // table without records gives a null string.
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadOnly);
    SqliteStatement query(db, QStringLiteral("SELECT Name FROM records ORDER BY rowid"));
    return query.step() ? query.columnText(0) : QString();
}

// Returns bare names sorted without regard to case, so "DataOptions.CDS" comes before
// "Options.CDS" in the expected lists. Hidden files are left out, because QDir lists them only
// when asked to.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// The expected wording, written out here independently of BackupRestore so that a change of the
// program's text shows up. The path comes in the middle, unquoted.
QString question(const QString &path)
{
    return QStringLiteral("File: ") + path + QStringLiteral(" Already Exists. Do you want to Replace the File ?");
}

// ---- Fixtures ----

// A root folder, a backup folder outside it, and a copier whose questions are recorded and
// answered from a list of answers, then from a list of Yes (true) and No (false), then Yes.
struct CopyFixture
{
    using Answer = BackupRestore::Answer;
    // The order of these members matters: they are initialised from top to bottom, the backup path
    // needs the temporary folder, and the copier needs the root path.
    TempRoot root;
    QTemporaryDir outside;
    QString backup = outside.filePath(QStringLiteral("backup"));
    QStringList asked;
    QList<Answer> choices;
    QList<bool> answers;
    // The callback captures this fixture by its address, so a fixture must stay where it was
    // created and not be copied. Every question is recorded before it is answered, which lets a
    // test check both the number and the order of the questions.
    BackupRestore copier{root.path(), QStringLiteral("/"), [this](const QString &path) {
                             asked << path;
                             if (!choices.isEmpty())
                                 return choices.takeFirst();
                             // The "or" binds tighter than the "?", and takeFirst() runs only when
                             // the list has an entry. With answers {false} the first question gets
                             // No and all later ones get Yes.
                             return answers.isEmpty() || answers.takeFirst() ? Answer::Yes : Answer::No;
                         }};

    // Both folders are made up front, so that the tests can write straight into them and a run
    // starts from existing, empty folders.
    CopyFixture()
    {
        QDir().mkpath(root.file(QStringLiteral("Files")));
        QDir().mkpath(backup);
    }
    QString files(const QString &name) const { return root.file(QStringLiteral("Files/") + name); }
    // Joined with a single slash, because the result is compared as text with the paths the copier
    // passes to its question.
    QString inBackup(const QString &name) const { return backup + QLatin1Char('/') + name; }
};

// The main window and the options window, as the program creates them.
struct WindowFixture
{
    // The root folder and the scripted dialogs come before the main window, so both are in place
    // when it is created and are destroyed after it. The two references point at windows reached
    // through the main window and are valid as long as it lives.
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    TSetOptions1 &opt = w.optionsWindow();
    THelpWin1 &help = w.helpWindow();

    WindowFixture()
    {
        // Runs the main window's start as the program does. A test that needs files at start-up
        // has to write them before this, so it cannot use this fixture for them.
        w.FormShow();
    }

    // The main window's title list, filled without running its change handler.
    void setTitles(const QStringList &titles)
    {
        // Adding the first entry to an empty combo box makes it current, which emits a change
        // signal. The blocker holds that back until the method returns.
        QSignalBlocker block(w.CMBTITLE);
        w.CMBTITLE->clear();
        w.CMBTITLE->addItems(titles);
    }
    QString outlinePath(const QString &title) const { return root.file(QStringLiteral("Files/") + title); }
    // Looked up anew at each call, because in many tests the file first appears when Save is
    // clicked, and its spelling on disk may differ.
    QString optionsFile() const { return Paths::findFileCaseInsensitive(root.path(), QStringLiteral("Options.cds")); }
    QString dataOptionsFile() const
    {
        return Paths::findFileCaseInsensitive(root.path(), QStringLiteral("DataOptions.cds"));
    }
    void clickStyle(const QString &name)
    {
        // The list shows readable names, so "AquaGraphite.style" has to be searched for as "Aqua
        // Graphite". An exact match keeps one style from being taken for another with a longer
        // name.
        const QList<QListWidgetItem *> items = opt.ListBox1->findItems(StyleName::displayName(name), Qt::MatchExactly);
        // A failed check here returns from this helper only; the calling test is marked as failed
        // but runs on.
        QVERIFY(!items.isEmpty());
        // The item has to be scrolled into view first: the click goes to viewport coordinates, and
        // the rectangle of an item further down lies outside the visible area.
        opt.ListBox1->scrollToItem(items.first());
        QTest::mouseClick(opt.ListBox1->viewport(), Qt::LeftButton, {},
                          opt.ListBox1->visualItemRect(items.first()).center());
    }
};

// Picks an entry as the user does: opens the list and clicks the entry.
void pickEntry(QComboBox *box, int index)
{
    // Goes through the popup instead of calling setCurrentIndex(), because a user's pick is
    // reported even when the entry was already the current one. The "listed, picked again" row
    // depends on that.
    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    list->scrollTo(list->model()->index(index, 0));
    const QRect entry = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    // The pick is complete once the popup has closed; without this wait the caller could look at
    // the settings too early.
    QTRY_VERIFY(!list->isVisible());
}

int recordCount(const QString &path)
{
    // A missing file counts as no records, so a test can check that nothing was saved whether or
    // not the file was ever created.
    if (!QFileInfo::exists(path))
        return 0;
    RecordTable table;
    table.setFileName(path);
    table.open();
    const int count = table.recordCount();
    table.discard();
    return count;
}

// The three weights add up to 1, so the result runs from 0 for black to 1 for white. Example:
// #123456 has the channels 18, 52 and 86, which gives about 47.2 / 255 = 0.19, dark by the limit
// of 0.3 in shippedStyles().
double luminance(QRgb pixel)
{
    return (0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel)) / 255.0;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot once for each row of
// the function with the same name plus "_data". Each test builds its own fixture with its own
// folders, so the tests share no files; what they do share is the application object and its style
// sheet.
class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the slot of this name after each test and after each data row, including
    // failed ones.
    void cleanup();

    // The window
    void layout();
    void startupOutlineBox_data();
    void startupOutlineBox();
    void clearThenSaveWithDefault();
    void pickStyle_data();
    void pickStyle();
    void iconPictureDialog();
    void typedIconPath_data();
    void typedIconPath();
    void leavingKeepsNothing_data();
    void leavingKeepsNothing();
    void longStartupOutlineSavedOnItsOwn();
    void numberBoxBounds_data();
    void numberBoxBounds();
    void colourAndFont();
    void longFontNameComesBack_data();
    void longFontNameComesBack();
    void showingChangesNoField();
    void save_data();
    void save();
    void saveRefusedWhileAdditionsUnsaved();
    void helpFlag();

    // The shipped style files
    void shippedStyles();

    // Backup and restore
    void backupIntoEmptyFolder();
    void backupAgain_data();
    void backupAgain();
    void backupFindsSettingsWhateverCaseAndSkipsMissing();
    void backupSkipsDamagedFiles();
    void backupRefusesFolderInsideRoot_data();
    void backupRefusesFolderInsideRoot();
    void iconsAndStylesOnATick_data();
    void iconsAndStylesOnATick();
    void backupSaysUnsavedChangesAreNotInIt();
    void restore_data();
    void restore();
    void restoreSkipsDamagedFiles_data();
    void restoreSkipsDamagedFiles();
    void restoreReplacesSettingsUnderTheirSpelling();
    void restoreSkipsLongPath();
    void restoreReplacesOnlyOutlineFiles();
    void backupAndRestoreThroughTheWindow();
    void replaceQuestionAnswersToAll_data();
    void replaceQuestionAnswersToAll();
    void restoreIntoAFreshRootTakesTheSettings();
    void backupNamesWhatItLeavesOut();
    void filesCopiedByteForByte_data();
    void filesCopiedByteForByte();
    void saveOnAnyTabKeepsEveryChoice_data();
    void saveOnAnyTabKeepsEveryChoice();
    void cancelledOrOtherTabDoesNothing();
};

// The style sheet belongs to the application and not to a window, so a style applied by one test
// would otherwise colour the windows of the next.
void TestOptions::cleanup()
{
    qApp->setStyleSheet(QString());
}

// ---- The window ----

void TestOptions::layout()
{
    WindowFixture f;
    TSetOptions1 &opt = f.opt;
    QCOMPARE(opt.windowTitle(), QStringLiteral("Options for Vantrel Organizer"));
    QCOMPARE(opt.size(), QSize(544, 636));
    QCOMPARE(opt.TabControl1->tabPosition(), QTabWidget::South);
    QCOMPARE(opt.TabControl1->count(), 3);
    QCOMPARE(opt.TabControl1->tabText(0), QStringLiteral("Styles"));
    QCOMPARE(opt.TabControl1->tabText(1), QStringLiteral("General"));
    QCOMPARE(opt.TabControl1->tabText(2), QStringLiteral("Backup / Restore"));
    // The window opens on the General tab, the middle one. Other tests rely on this when they use
    // its boxes right after show().
    QCOMPARE(opt.TabControl1->currentWidget(), opt.TabItem2);
    QCOMPARE(opt.SaveBtn->text(), QStringLiteral("Save"));
    QCOMPARE(opt.SaveBtn->geometry().topLeft(), QPoint(36, 592));
    QCOMPARE(opt.HelpBtn->geometry(), QRect(447, 592, 65, 22));
    QCOMPARE(opt.CHKDEFAULT->text(), QStringLiteral("Use these Options as Default for other Outlines."));
    QCOMPARE(opt.BackRestBtn->text(), QStringLiteral("Backup"));
    // Backup is the preset choice, which is why the button checked above reads "Backup" before
    // anything is clicked.
    QVERIFY(opt.RDBACKREST1->isChecked());
    QVERIFY(opt.Panel1->isHidden());
    // The picture filter the first icon dialog starts with; iconPictureDialog() sees the same
    // number arrive in the dialog's request.
    QCOMPARE(opt.HLDFILTER_INDEX, 5);

    // The count covers the names the program knows, and this test sets up no style files in the
    // root folder. Rows 0 and 35 below are the two ends of the list.
    QCOMPARE(opt.ListBox1->count(), 36);
    // Listed by readable names in order, each with its file.
    QCOMPARE(opt.ListBox1->item(0)->text(), QStringLiteral("Air"));
    QCOMPARE(opt.ListBox1->item(2)->text(), QStringLiteral("Aqua Graphite"));
    // The readable text is for display only; the file name travels in the item's user data.
    QCOMPARE(opt.ListBox1->item(2)->data(Qt::UserRole).toString(), QStringLiteral("AquaGraphite.style"));
    QCOMPARE(opt.ListBox1->item(35)->text(), QStringLiteral("Windows 7"));
    // Strictly smaller, so the check fails both for a wrong order and for two names that differ
    // only in case.
    for (int row = 1; row < opt.ListBox1->count(); ++row)
        QVERIFY(opt.ListBox1->item(row - 1)->text().compare(opt.ListBox1->item(row)->text(), Qt::CaseInsensitive) < 0);

    // The tabs share the whole width; the Help button keeps its distance to the right edge.
    opt.show();
    // The layout is settled only once the window is really on screen, so the widths are measured
    // after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&opt));
    QVERIFY(opt.TabControl1->tabBar()->width() >= 540);
    opt.resize(700, 636);
    // At the designed width of 544 the button starts at 447, which is 97 from the right edge. At a
    // width of 700 it therefore has to start at 603.
    QCOMPARE(opt.HelpBtn->x(), 700 - (544 - 447));
    QCOMPARE(opt.TabControl1->width(), 700);
}

// A shownIndex of -1 means that no entry is selected, and then shownEmpty is the placeholder
// expected in its place. A picked value of -1 means there is nothing to pick and the test ends
// after checking the display.
void TestOptions::startupOutlineBox_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("startOutline");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<QString>("shownEmpty");
    QTest::addColumn<int>("picked");

    const QStringList titles = {QStringLiteral("a.cds"), QStringLiteral("b.cds"), QStringLiteral("c.cds")};
    const QStringList one = {QStringLiteral("only.cds")};
    QTest::newRow("none stored") << titles << QString() << -1 << "(none)" << 0;
    // With one outline and nothing selected, picking that single entry still has to count as a
    // choice.
    QTest::newRow("none stored, one outline, picked") << one << QString() << -1 << "(none)" << 0;
    QTest::newRow("listed") << titles << QStringLiteral("b.cds") << 1 << QString() << 2;
    // Index 1 is already current when it is picked again, so a handler that reacts only to a
    // changed index would miss this pick.
    QTest::newRow("listed, picked again") << titles << QStringLiteral("b.cds") << 1 << QString() << 1;
    QTest::newRow("no longer listed") << titles << QStringLiteral("gone.cds") << -1 << "gone.cds (not found)" << 0;
    QTest::newRow("empty list") << QStringList() << QStringLiteral("gone.cds") << -1 << "gone.cds (not found)" << -1;
}

// The box shows what is stored, and every pick stores the entry picked.
void TestOptions::startupOutlineBox()
{
    QFETCH(QStringList, titles);
    QFETCH(QString, startOutline);
    QFETCH(int, shownIndex);
    QFETCH(QString, shownEmpty);
    QFETCH(int, picked);

    WindowFixture f;
    // The titles and the stored name are set before show(), because the window fills its box from
    // them when it is shown.
    f.setTitles(titles);
    f.w.settings().START_OUTLINE = startOutline;
    f.opt.show();
    QCOMPARE(f.opt.CMBTITLE->count(), titles.size());
    QCOMPARE(f.opt.CMBTITLE->currentIndex(), shownIndex);
    // The placeholder is checked only when nothing is selected. It tells "(none)" from a stored
    // outline that is no longer in the list.
    if (shownIndex < 0)
        QCOMPARE(f.opt.CMBTITLE->placeholderText(), shownEmpty);
    QCOMPARE(f.w.settings().START_OUTLINE, startOutline);   // showing stores nothing

    if (picked < 0)
        return;
    pickEntry(f.opt.CMBTITLE, picked);
    // The pick reaches the settings at once, before Save; the record file is checked separately
    // below.
    QCOMPARE(f.w.settings().START_OUTLINE, titles.at(picked));
    f.opt.CHKDEFAULT->setChecked(true);
    QTest::mouseClick(f.opt.SaveBtn, Qt::LeftButton);
    // Comparing with a list of one entry also proves that the file holds exactly one record.
    QCOMPARE(readField(f.optionsFile(), QStringLiteral("StrtOutLine")), QStringList{titles.at(picked)});
}

void TestOptions::clearThenSaveWithDefault()
{
    // The name "b.cds" is stored in the file first, so the empty value found at the end shows that
    // Save overwrote something and did not merely leave a blank.
    WindowFixture f;
    f.setTitles({QStringLiteral("a.cds"), QStringLiteral("b.cds")});
    f.w.settings().START_OUTLINE = QStringLiteral("b.cds");
    f.w.settings().UpDateOptionsFile();
    QCOMPARE(readField(f.optionsFile(), QStringLiteral("StrtOutLine")), QStringList{QStringLiteral("b.cds")});

    f.opt.show();
    QTest::mouseClick(f.opt.ClearBtn, Qt::LeftButton);
    QVERIFY(f.w.settings().START_OUTLINE.isEmpty());
    QCOMPARE(f.opt.CMBTITLE->currentIndex(), -1);
    f.opt.CHKDEFAULT->setChecked(true);
    QTest::mouseClick(f.opt.SaveBtn, Qt::LeftButton);

    QVERIFY(f.opt.isHidden());
    // One record with an empty text, which differs from having no record: the options are kept,
    // without a start-up outline.
    QCOMPARE(readField(f.optionsFile(), QStringLiteral("StrtOutLine")), QStringList{QString()});
    // The next start reads no start-up outline.
    f.w.settings().START_OUTLINE.clear();
    f.w.ReadOptionsFile();
    QVERIFY(f.w.settings().START_OUTLINE.isEmpty());
}

void TestOptions::pickStyle_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("style file present") << true;
    QTest::newRow("style file missing") << false;
}

// Picking a style does two separate things: it stores the name and applies the file. With the file
// missing only the first happens, and the sheet in force stays.
void TestOptions::pickStyle()
{
    QFETCH(bool, fileExists);
    WindowFixture f;
    const QString sheet = QStringLiteral("QWidget { color: #123456; }");
    if (fileExists)
        writeBytes(f.root.file(QStringLiteral("Styles/Dark.style")), sheet.toUtf8());
    // A recognisable sheet that changes no looks. It lets the missing-file row show that the
    // previous sheet was neither replaced nor emptied.
    qApp->setStyleSheet(QStringLiteral("/* before */"));

    f.opt.show();
    // The style list has to be on the visible tab before clickStyle() can click into it.
    f.opt.TabControl1->setCurrentWidget(f.opt.TabItem1);
    f.clickStyle(QStringLiteral("Dark.style"));

    QCOMPARE(f.w.settings().STYLE_NAME, QStringLiteral("Dark.style"));
    QCOMPARE(StyleFile::current(), fileExists ? sheet : QStringLiteral("/* before */"));

    // Save stores the picked name even when there is no such file.
    f.opt.CHKDEFAULT->setChecked(true);
    f.opt.SaveBtnClick();
    QCOMPARE(readField(f.optionsFile(), QStringLiteral("StyleName")), QStringList{QStringLiteral("Dark.style")});
}

// Follows one folder and one filter through three steps: a picked picture, a cancelled dialog, and
// a second showing of the window.
void TestOptions::iconPictureDialog()
{
    WindowFixture f;
    f.opt.show();
    const QString bmps = f.root.path() + QStringLiteral("/Bmps");
    QCOMPARE(f.opt.HLDFOLDER, bmps);
    // The trailing slash is kept on purpose: names are appended directly, and the second dialog's
    // folder is compared with this exact text.
    const QString icons = f.root.file(QStringLiteral("pictures/icons/"));
    QVERIFY(QDir().mkpath(icons));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(icons + QStringLiteral("one.png")));

    // The 3 is the filter the scripted user leaves the dialog with. The first request must still
    // carry 5, and the second request carries the 3.
    f.dialogs.answerFile(icons + QStringLiteral("one.png"), 3);
    QTest::mouseDClick(f.opt.Edit1, Qt::LeftButton);
    QCOMPARE(f.dialogs.shown.size(), 1);
    const Dialogs::FileRequest first = f.dialogs.shown.at(0).request;
    QCOMPARE(first.filter, TSetOptions1::iconPictureFilter());
    QCOMPARE(first.filterIndex, 5);
    QCOMPARE(first.folder, bmps);
    // The filter text is left in the settings as well, not just handed to the dialog.
    QCOMPARE(f.w.settings().WKFILTER, TSetOptions1::iconPictureFilter());
    QCOMPARE(f.opt.Edit1->text(), icons + QStringLiteral("one.png"));
    QCOMPARE(f.w.settings().ICON_PATH1, icons + QStringLiteral("one.png"));

    // The next dialog starts where the last one ended; a cancelled one changes nothing.
    const QString icon2 = f.w.settings().ICON_PATH2;
    f.dialogs.cancelFile();
    QTest::mouseDClick(f.opt.Edit2, Qt::LeftButton);
    QCOMPARE(f.dialogs.shown.size(), 2);
    QCOMPARE(f.dialogs.shown.at(1).request.folder, icons);
    // The folder and the filter are shared by the icon boxes: both come from the dialog opened for
    // the first icon.
    QCOMPARE(f.dialogs.shown.at(1).request.filterIndex, 3);
    QCOMPARE(f.opt.Edit2->text(), icon2);
    QCOMPARE(f.w.settings().ICON_PATH2, icon2);

    // Showing the window again starts in the Bmps folder, with the filter last used.
    f.opt.hide();
    f.opt.show();
    QCOMPARE(f.opt.HLDFOLDER, bmps);
    QCOMPARE(f.opt.HLDFILTER_INDEX, 3);
}

// The refusal text decides what the test expects: empty means that the path is accepted and saved,
// any other text must end the one warning shown.
void TestOptions::typedIconPath_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("typed");     // in the root folder
    QTest::addColumn<bool>("typedPathUsed");
    QTest::addColumn<QString>("refusal");   // the end of the message, "" when none
    QTest::newRow("General tab") << 1 << "typed.png" << true << "";
    QTest::newRow("Styles tab: the path typed on the General tab counts") << 0 << "typed.png" << true << "";
    QTest::newRow("no such file") << 1 << "none.png" << false << "there is no such file. The icon stays as it was.";
    QTest::newRow("a file that is no picture") << 1 << "notes.png" << false
                                               << "it is not a picture. The icon stays as it was.";
}

void TestOptions::typedIconPath()
{
    QFETCH(int, tab);
    QFETCH(QString, typed);
    QFETCH(bool, typedPathUsed);
    QFETCH(QString, refusal);
    WindowFixture f;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(f.root.file(QStringLiteral("typed.png"))));
    // The name ends in .png but the content is plain text, so this row passes only if the file is
    // really read as a picture.
    writeBytes(f.root.file(QStringLiteral("notes.png")), "these are notes, not a picture");
    const QString path = f.root.file(typed);
    // The icon in use before typing, which a refused path must bring back.
    const QString before = f.w.settings().ICON_PATH1;
    f.opt.show();
    // Emptied first, so that the typed characters form the whole path and are not added to the one
    // shown.
    f.opt.Edit1->clear();
    QTest::keyClicks(f.opt.Edit1, path);
    QCOMPARE(f.w.settings().ICON_PATH1, before);   // typing alone waits for Save
    // The tab is changed after typing and before Save. In the Styles row this shows that Save
    // reads the path box even when its tab is hidden.
    f.opt.TabControl1->setCurrentIndex(tab);
    f.opt.CHKDEFAULT->setChecked(true);
    f.opt.SaveBtnClick();

    const QString expected = typedPathUsed ? path : before;
    QCOMPARE(f.w.settings().ICON_PATH1, expected);
    if (refusal.isEmpty()) {
        // An accepted path has to pass without a warning and arrive in the file exactly as typed.
        QVERIFY(f.dialogs.warnings().isEmpty());
        QCOMPARE(readField(f.optionsFile(), QStringLiteral("IconPath")), QStringList{expected});
        return;
    }
    // Refused with a message, nothing saved, and the window stays open with the icon in use.
    QCOMPARE(f.dialogs.warnings(), QStringList{QStringLiteral("The icon %1 cannot be used: %2")
                                                   .arg(QDir::toNativeSeparators(path), refusal)});
    // The box goes back to the icon in use, so the refused path cannot be taken up by the next
    // Save.
    QCOMPARE(f.opt.Edit1->text(), before);
    QVERIFY(f.opt.isVisible());
    // The tick for defaults was set, yet no record was written: the refusal comes before the
    // options are stored.
    QCOMPARE(recordCount(f.optionsFile()), 0);
}

void TestOptions::leavingKeepsNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("closing the window") << "close";
}

// Left without Save, the window keeps none of the choices made in it, and writes nothing.
void TestOptions::leavingKeepsNothing()
{
    QFETCH(QString, how);
    WindowFixture f;
    writeTopLevelOutline(f.outlinePath(QStringLiteral("Todo.cds")), {QStringLiteral("first")});
    f.setTitles({QStringLiteral("Todo.cds")});
    // The values before the visit are remembered here, and the test compares with them instead of
    // with fixed defaults.
    const int height = f.w.settings().TREEITEM_HEIGHT;
    const QString style = f.w.settings().STYLE_NAME;
    const QString sheet = qApp->styleSheet();
    f.opt.show();
    f.opt.SpinBox1->setValue(height + 30);
    pickEntry(f.opt.CMBTITLE, 0);
    f.opt.TabControl1->setCurrentWidget(f.opt.TabItem1);
    f.clickStyle(QStringLiteral("Dark.style"));
    // These two checks show that choices take effect while the window is still open. Leaving
    // therefore has to undo them, not merely omit saving them.
    QCOMPARE(f.w.settings().STYLE_NAME, QStringLiteral("Dark.style"));
    QCOMPARE(f.w.settings().START_OUTLINE, QStringLiteral("Todo.cds"));

    if (how == QLatin1String("Cancel"))
        QTest::mouseClick(f.opt.CancelBtn, Qt::LeftButton);
    else if (how == QLatin1String("Escape"))
        QTest::keyClick(&f.opt, Qt::Key_Escape);
    else
        f.opt.close();

    QVERIFY(f.opt.isHidden());
    QCOMPARE(f.w.settings().TREEITEM_HEIGHT, height);
    QCOMPARE(f.w.settings().START_OUTLINE, QString());
    QCOMPARE(f.w.settings().STYLE_NAME, style);
    QCOMPARE(qApp->styleSheet(), sheet);
    // Checked apart from the settings in memory, since restoring those would not take back a
    // record already written.
    QCOMPARE(recordCount(f.optionsFile()), 0);
    // A later Save keeps none of them either.
    f.opt.show();
    f.opt.TabControl1->setCurrentWidget(f.opt.TabItem2);
    // A second visit with Save and no new choice. It would bring the dropped outline to light if
    // the window still held it somewhere, such as in its box.
    f.opt.SaveBtnClick();
    QCOMPARE(readField(f.optionsFile(), QStringLiteral("StrtOutLine")), QStringList{QString()});
}

// The title is 53 characters long and has to survive the way through the file uncut. Save is
// clicked without the tick for defaults, since the start-up outline is kept by the General tab's
// Save alone.
void TestOptions::longStartupOutlineSavedOnItsOwn()
{
    WindowFixture f;
    const QString title = QStringLiteral("Garden plans for the whole of next year and after.cds");
    writeTopLevelOutline(f.outlinePath(title), {QStringLiteral("first")});
    f.setTitles({QStringLiteral("Todo.cds"), title});
    f.opt.show();
    pickEntry(f.opt.CMBTITLE, 1);
    QVERIFY(!f.opt.CHKDEFAULT->isChecked());
    QTest::mouseClick(f.opt.SaveBtn, Qt::LeftButton);

    QCOMPARE(readField(f.optionsFile(), QStringLiteral("StrtOutLine")), QStringList{title});
    // The next start finds it.
    f.w.settings().START_OUTLINE.clear();
    f.w.ReadOptionsFile();
    QCOMPARE(f.w.settings().START_OUTLINE, title);
}

// The height box runs from 50 to 250 and the font size box from 12 to 25. A number outside ends at
// the nearer limit, so 300 gives 250 and 5 gives 12; the third row for each box lies inside and
// stays as typed.
void TestOptions::numberBoxBounds_data()
{
    QTest::addColumn<bool>("heightBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    QTest::newRow("height 300") << true << QStringLiteral("300") << 250;
    QTest::newRow("height 20") << true << QStringLiteral("20") << 50;
    QTest::newRow("height 120") << true << QStringLiteral("120") << 120;
    QTest::newRow("font size 30") << false << QStringLiteral("30") << 25;
    QTest::newRow("font size 5") << false << QStringLiteral("5") << 12;
    QTest::newRow("font size 16") << false << QStringLiteral("16") << 16;
}

void TestOptions::numberBoxBounds()
{
    QFETCH(bool, heightBox);
    QFETCH(QString, typed);
    QFETCH(int, expected);
    WindowFixture f;
    f.opt.show();
    QSpinBox *box = heightBox ? f.opt.SpinBox1 : f.opt.SpinBox2;
    box->setFocus();
    // With the old number selected the first key replaces it; otherwise the digits would be added
    // to it.
    box->selectAll();
    QTest::keyClicks(box, typed);
    // Enter commits the typed text, and the limits are checked on the committed value, not after
    // each digit.
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(box->value(), expected);
    // The settings hold the corrected number and not the typed one, and they have it without a
    // click on Save.
    QCOMPARE(heightBox ? f.w.settings().TREEITEM_HEIGHT : f.w.settings().FONT_SIZE, expected);
}

void TestOptions::colourAndFont()
{
    WindowFixture f;
    f.opt.show();
    QCOMPARE(f.opt.CMBFONTCLR->currentText(), QStringLiteral("black"));
    f.opt.CMBFONTCLR->setCurrentIndex(f.opt.CMBFONTCLR->findText(QStringLiteral("red")));
    // Colours are kept as a signed 32-bit number in the order alpha, red, green, blue. Opaque red,
    // 0xFFFF0000, is therefore -65536, and that is the text save() finds in the file.
    QCOMPARE(f.w.settings().FONT_COLOR, qint32(0xFFFF0000));

    // A colour without a name of its own is shown by its value.
    f.opt.hide();
    f.w.settings().FONT_COLOR = qint32(0x80123456);
    f.opt.show();
    QCOMPARE(f.opt.CMBFONTCLR->currentText(), QStringLiteral("#80123456"));
    // Showing a colour that is not in the list must not store another one in its place; the
    // half-transparent alpha byte 0x80 has to survive too.
    QCOMPARE(f.w.settings().FONT_COLOR, qint32(0x80123456));

    // The font list holds the installed families and shows the chosen name, installed or not.
    QCOMPARE(f.opt.FontNamePicker1->currentText(), QStringLiteral("Arial"));
    QVERIFY(f.opt.FontNamePicker1->count() > 1);
    // The Down key moves to another family as a user would, and the setting has to follow the text
    // then shown.
    QTest::keyClick(f.opt.FontNamePicker1, Qt::Key_Down);
    QVERIFY(f.opt.FontNamePicker1->currentIndex() > 0);
    QCOMPARE(f.w.settings().FONT_NAME, f.opt.FontNamePicker1->currentText());
}

// The same choice can be stored in two places: the program's options or the options of the open
// outline. The flag selects the place and, at the end, the way it is read back.
void TestOptions::longFontNameComesBack_data()
{
    QTest::addColumn<bool>("asDefault");
    QTest::newRow("program options") << true;
    QTest::newRow("options of the open outline") << false;
}

// A family whose name is longer than 20 characters, chosen and saved, is the font of the next start.
void TestOptions::longFontNameComesBack()
{
    QFETCH(bool, asDefault);
    WindowFixture f;
    // This name has 22 characters, two more than the length named above, so a cut at 20 would
    // show.
    const QString family = QStringLiteral("Liberation Sans Narrow");
    const QString outline = f.outlinePath(QStringLiteral("Todo.cds"));
    writeTopLevelOutline(outline, {QStringLiteral("first")});
    f.w.OpenDataFile(outline);
    f.opt.show();
    const int index = f.opt.FontNamePicker1->findText(family);
    // Without the font on the machine there is no entry to pick, so the row is skipped and does
    // not fail.
    if (index < 0)
        QSKIP("Liberation Sans Narrow is not installed");
    pickEntry(f.opt.FontNamePicker1, index);
    QCOMPARE(f.w.settings().FONT_NAME, family);
    f.opt.CHKDEFAULT->setChecked(asDefault);
    QTest::mouseClick(f.opt.SaveBtn, Qt::LeftButton);
    QVERIFY(f.dialogs.warnings().isEmpty());

    // The next start: the defaults, then the program options, then the outline's own.
    f.w.settings().FONT_NAME = QStringLiteral("Arial");
    f.w.ReadOptionsFile();
    // Without the tick the program options do not carry the font. It comes from the outline's own
    // options, which are read after them and so win.
    if (!asDefault)
        f.w.OpenDataFileOptn(outline);
    QCOMPARE(f.w.settings().FONT_NAME, family);
}

// Filling a box may set off its change handler. If that happened here, the stored 300 would be
// replaced by the 250 the box can show, just by opening the window.
void TestOptions::showingChangesNoField()
{
    WindowFixture f;
    f.w.settings().TREEITEM_HEIGHT = 300;   // read from a settings file, beyond the box's range
    f.w.settings().FONT_SIZE = 14;
    f.opt.show();
    QCOMPARE(f.opt.SpinBox1->value(), 250);
    QCOMPARE(f.opt.SpinBox2->value(), 14);
    QCOMPARE(f.w.settings().TREEITEM_HEIGHT, 300);
    QVERIFY(!f.opt.CHKDEFAULT->isChecked());
}

// The two flags are independent: the open outline decides whether a record is written for that
// outline, the tick decides whether the program options receive the choices.
void TestOptions::save_data()
{
    QTest::addColumn<bool>("outlineOpen");
    QTest::addColumn<bool>("asDefault");
    QTest::newRow("outline, default") << true << true;
    QTest::newRow("outline only") << true << false;
    QTest::newRow("no outline, default") << false << true;
    QTest::newRow("no outline, not default") << false << false;
}

void TestOptions::save()
{
    QFETCH(bool, outlineOpen);
    QFETCH(bool, asDefault);
    WindowFixture f;
    const QString outline = f.outlinePath(QStringLiteral("Todo.cds"));
    writeTopLevelOutline(outline, {QStringLiteral("first"), QStringLiteral("second")});
    // When no outline is opened, the file still exists on disk, so a record written for it by
    // mistake would be seen below.
    if (outlineOpen)
        f.w.OpenDataFile(outline);
    f.opt.show();
    f.opt.SpinBox1->setValue(120);
    f.opt.SpinBox2->setValue(20);
    f.opt.CMBFONTCLR->setCurrentIndex(f.opt.CMBFONTCLR->findText(QStringLiteral("red")));
    // The tick is set before the second call of OptnBtnClick(). If that call prepared the window
    // afresh, the tick would be lost and the next check would fail.
    f.opt.CHKDEFAULT->setChecked(asDefault);
    f.w.OptnBtnClick();   // showing it again only raises it
    QCOMPARE(f.opt.CHKDEFAULT->isChecked(), asDefault);
    QTest::mouseClick(f.opt.SaveBtn, Qt::LeftButton);

    QVERIFY(f.dialogs.warnings().isEmpty());
    QVERIFY(f.opt.isHidden());
    // Save closes the window and clears the flag; a refused save leaves it set, as
    // saveRefusedWhileAdditionsUnsaved() checks.
    QVERIFY(!f.w.FRMOPTIONS_FLG);
    QCOMPARE(f.w.CURRFILE_NAME, outlineOpen ? outline : QString());
    if (outlineOpen) {
        // The outline is reloaded with the choices in force.
        QCOMPARE(f.w.TreeView1->GlobalCount(), 2);
        // The new height is found on the item itself, so the outline was built again with it and
        // not just the setting changed.
        QCOMPARE(f.w.TreeView1->outline()->topItem(0)->height(), 120);
    }
    // The start-up outline is kept by Save of the General tab, ticked or not.
    QCOMPARE(recordCount(f.optionsFile()), 1);
    // The record exists for the sake of the start-up outline. Its height field is empty, so the
    // choices made for one outline did not slip into the program options.
    if (!asDefault)
        QCOMPARE(readField(f.optionsFile(), QStringLiteral("TreeItemHeight")), QStringList{QString()});
    if (asDefault) {
        QCOMPARE(readField(f.optionsFile(), QStringLiteral("TreeItemHeight")), QStringList{QStringLiteral("120")});
        QCOMPARE(readField(f.optionsFile(), QStringLiteral("FontSize")), QStringList{QStringLiteral("20")});
        QCOMPARE(readField(f.optionsFile(), QStringLiteral("FontColor")),
                 QStringList{QString::number(qint32(0xFFFF0000))});
    }
    // Without an open outline there is nothing to attach options to; recordCount() gives 0 for a
    // file that was never created.
    QCOMPARE(recordCount(f.dataOptionsFile()), outlineOpen ? 1 : 0);
    if (outlineOpen) {
        // The record is tied to its outline by the full path, not by the title.
        QCOMPARE(readField(f.dataOptionsFile(), QStringLiteral("FileLink")), QStringList{outline});
        QCOMPARE(readField(f.dataOptionsFile(), QStringLiteral("TreeItemHeight")), QStringList{QStringLiteral("120")});
        QCOMPARE(readField(f.dataOptionsFile(), QStringLiteral("FontSize")), QStringList{QStringLiteral("20")});
    }
}

// Saving the options reloads the open outline, which would throw away items added but not saved.
// The test adds such an item and expects Save to stop before it touches anything.
void TestOptions::saveRefusedWhileAdditionsUnsaved()
{
    WindowFixture f;
    const QString outline = f.outlinePath(QStringLiteral("Todo.cds"));
    writeTopLevelOutline(outline, {QStringLiteral("first")});
    f.w.OpenDataFile(outline);
    f.w.Edit1->setText(QStringLiteral("not saved yet"));
    f.w.TAddItmBtnClick();
    QVERIFY(f.w.NEEDSAVE_FLG);
    // Counts taken just before the attempt; after the refusal both the tree and the options file
    // must still match them.
    const int items = f.w.TreeView1->GlobalCount();
    const int optionsRecords = recordCount(f.optionsFile());

    f.opt.show();
    f.opt.SpinBox1->setValue(200);
    f.opt.CHKDEFAULT->setChecked(true);
    // Set by hand, so that the last check can tell whether the refused Save went on to the steps
    // that clear it.
    f.w.FRMOPTIONS_FLG = true;
    QTest::mouseClick(f.opt.SaveBtn, Qt::LeftButton);

    QCOMPARE(f.dialogs.warnings(), QStringList{needSaveMessage});
    QVERIFY(f.w.NEEDSAVE_FLG);
    QCOMPARE(f.w.TreeView1->GlobalCount(), items);
    QCOMPARE(recordCount(f.optionsFile()), optionsRecords);
    QCOMPARE(recordCount(f.dataOptionsFile()), 0);
    QVERIFY(f.opt.isVisible());
    // Window and flag stay as they were, so the user can save the outline and then click Save here
    // again.
    QVERIFY(f.w.FRMOPTIONS_FLG);
}

// Help opened from this window sets the flag, and closing the options window clears it. The help
// window is independent of that and stays open.
void TestOptions::helpFlag()
{
    WindowFixture f;
    f.opt.show();
    QTest::mouseClick(f.opt.HelpBtn, Qt::LeftButton);
    QVERIFY(f.w.FRMOPTIONS_FLG);
    QVERIFY(f.help.isVisible());
    f.opt.close();
    QVERIFY(!f.w.FRMOPTIONS_FLG);
    QVERIFY(f.help.isVisible());
}

// ---- The shipped style files ----

void TestOptions::shippedStyles()
{
    const QString folder = QFINDTESTDATA("../assets/Styles");
    QVERIFY2(!folder.isEmpty(), "assets/Styles not found");
    // Qt reports a style sheet it cannot parse only as a warning and carries on. This turns such a
    // warning into a failure; the pattern accepts "stylesheet" and "style sheet" in any letter
    // case.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("(?i)style ?sheet")));

    QTreeView tree;   // the outline's item area
    // Style sheets can address a widget by its object name, so this view receives the rules meant
    // for the outline, while the unnamed one below gets the general list rules.
    tree.setObjectName(QStringLiteral("TreeView1"));
    tree.resize(200, 150);
    QTreeView list;   // any other list
    list.resize(200, 150);
    QWidget window;
    window.resize(200, 150);
    QSet<QRgb> backgrounds;
    int dark = 0;
    int light = 0;
    for (const QString &name : TSetOptions1::styleNames()) {
        // Each pass applies the next style to the whole application, so the three widgets made
        // once above are recoloured in turn.
        QVERIFY2(StyleFile::apply(folder + QLatin1Char('/') + name), qPrintable(name));
        // The outline is coloured as every other list of the style, dark styles included.
        QVERIFY2(tree.grab().toImage().pixel(100, 75) == list.grab().toImage().pixel(100, 75),
                 qPrintable(name + QStringLiteral(": the item area is not coloured as the lists")));
        const QRgb background = window.grab().toImage().pixel(100, 75);
        backgrounds.insert(background);
        // A comparison counts as 1 when true, so these two lines count the dark and the light
        // styles; those in between count for neither.
        dark += luminance(background) < 0.3;
        light += luminance(background) > 0.85;
    }
    QVERIFY(dark >= 3);
    QVERIFY(light >= 3);
    // Guards against styles that load without a warning but all look alike: the windows must show
    // at least 20 different background colours.
    QVERIFY(backgrounds.size() >= 20);
}

// ---- Backup and restore ----

void TestOptions::backupIntoEmptyFolder()
{
    CopyFixture f;
    writeMarkers(f.files(QStringLiteral("a.cds")), {QStringLiteral("a1"), QStringLiteral("a2")});
    // The ending in capitals still makes it an outline file, and the copy keeps that spelling.
    writeMarkers(f.files(QStringLiteral("b.CDS")), {QStringLiteral("b1")});
    // The content is a proper outline table, because writeMarkers() goes by name. It is skipped
    // all the same, so the ending of the name decides here.
    writeMarkers(f.files(QStringLiteral("notes.txt")), {QStringLiteral("n")});
    writeMarkers(f.root.file(QStringLiteral("Options.cds")), {QStringLiteral("options")});
    writeMarkers(f.root.file(QStringLiteral("DataOptions.cds")), {QStringLiteral("data options")});

    const BackupRestore::Summary summary = f.copier.backupAll(f.backup);

    QVERIFY(f.asked.isEmpty());
    // The settings copies are written as "Options.CDS" and "DataOptions.CDS", while the sources
    // end in small letters; outlines keep their own names.
    QCOMPARE(filesIn(f.backup), (QStringList{QStringLiteral("a.cds"), QStringLiteral("b.CDS"),
                                             QStringLiteral("DataOptions.CDS"), QStringLiteral("Options.CDS")}));
    QCOMPARE(readMarkers(f.inBackup(QStringLiteral("a.cds"))), (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
    QCOMPARE(readMarkers(f.inBackup(QStringLiteral("b.CDS"))), QStringList{QStringLiteral("b1")});
    QCOMPARE(readMarkers(f.inBackup(QStringLiteral("Options.CDS"))), QStringList{QStringLiteral("options")});
    QCOMPARE(readMarkers(f.inBackup(QStringLiteral("DataOptions.CDS"))), QStringList{QStringLiteral("data options")});
    // Two outlines and two settings files; notes.txt counts as skipped.
    QCOMPARE(summary.copied, 4);
    QCOMPARE(summary.replaced, 0);
    QCOMPARE(summary.skipped, QStringList{QStringLiteral("notes.txt: not an outline file.")});
    // The list names the files by their spelling in the root folder, outlines first, then Options
    // and DataOptions. That is the order of copying, not the order of the alphabet.
    QCOMPARE(summary.text(), QStringLiteral("Backup of %1 to %2 finished.\n4 new files copied, 0 files replaced, "
                                            "1 file skipped.\n\nCopied:\na.cds\nb.CDS\nOptions.cds\nDataOptions.cds"
                                            "\n\nSkipped:\nnotes.txt: not an outline file.")
                                 .arg(QDir::toNativeSeparators(f.root.path()), QDir::toNativeSeparators(f.backup)));
}

void TestOptions::backupAgain_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("Yes to every file") << true;
    QTest::newRow("No to every file") << false;
}

// The first run fills the empty folder without a question. The sources then change from "old" to
// "new", so the content of each copy tells whether the second run replaced it.
void TestOptions::backupAgain()
{
    QFETCH(bool, replace);
    CopyFixture f;
    const QStringList files = {f.files(QStringLiteral("a.cds")), f.files(QStringLiteral("b.cds")),
                               f.root.file(QStringLiteral("Options.cds")),
                               f.root.file(QStringLiteral("DataOptions.cds"))};
    for (const QString &file : files)
        writeMarkers(file, {QStringLiteral("old")});
    f.copier.backupAll(f.backup);
    for (const QString &file : files)
        writeMarkers(file, {QStringLiteral("new")});

    // One answer for each of the four files. They are given in full, because the fixture says Yes
    // once its list is used up.
    f.answers = {replace, replace, replace, replace};
    const BackupRestore::Summary summary = f.copier.backupAll(f.backup);

    const QStringList backups = {f.inBackup(QStringLiteral("a.cds")), f.inBackup(QStringLiteral("b.cds")),
                                 f.inBackup(QStringLiteral("Options.CDS")), f.inBackup(QStringLiteral("DataOptions.CDS"))};
    // The questions name the copies that would be overwritten, not the sources.
    QCOMPARE(f.asked, backups);
    for (const QString &copy : backups)
        QCOMPARE(readMarkers(copy), QStringList{replace ? QStringLiteral("new") : QStringLiteral("old")});
    QCOMPARE(filesIn(f.backup).size(), 4);   // no temporary files left behind
    QCOMPARE(summary.replaced, replace ? 4 : 0);
    // A No counts as a skipped file and is listed with its reason, so copied, replaced and skipped
    // together cover all four files.
    QCOMPARE(summary.skipped.size(), replace ? 0 : 4);
    if (!replace)
        QCOMPARE(summary.skipped.first(), QStringLiteral("a.cds: the existing file was kept."));
    QCOMPARE(BackupRestore::replaceQuestionText(QStringLiteral("/b/a.cds")), question(QStringLiteral("/b/a.cds")));
}

void TestOptions::backupFindsSettingsWhateverCaseAndSkipsMissing()
{
    CopyFixture f;
    writeMarkers(f.files(QStringLiteral("a.cds")), {QStringLiteral("a")});
    // The source is spelled differently from both "Options.cds" and "Options.CDS", and there is no
    // DataOptions file at all.
    writeMarkers(f.root.file(QStringLiteral("options.CDS")), {QStringLiteral("options")});
    // An outline called like the settings copy: the settings step then asks to replace it.
    writeTable(f.files(QStringLiteral("Options.cds")), OutlineSchema::fields(), QStringLiteral("Name"),
               {QStringLiteral("outline")});
    // The outline is copied into an empty folder without a question, so this single No meets the
    // settings step, which finds its place taken by that copy.
    f.answers = {false};

    f.copier.backupAll(f.backup);

    QCOMPARE(f.asked, QStringList{f.inBackup(QStringLiteral("Options.cds"))});
    QCOMPARE(filesIn(f.backup), (QStringList{QStringLiteral("a.cds"), QStringLiteral("Options.cds")}));
    QCOMPARE(readMarkers(f.inBackup(QStringLiteral("Options.cds"))), QStringList{QStringLiteral("outline")});

    // Replacing it keeps the copy's spelling.
    f.answers = {true, true, true};
    f.copier.backupAll(f.backup);
    QCOMPARE(filesIn(f.backup), (QStringList{QStringLiteral("a.cds"), QStringLiteral("Options.cds")}));
    QCOMPARE(readMarkers(f.inBackup(QStringLiteral("Options.cds"))), QStringList{QStringLiteral("options")});
}

namespace {

// The bytes of a damaged file, made from a good outline file.
QByteArray damagedBytes(const QString &kind, const QString &scratch)
{
    // The names match the rows of restoreSkipsDamagedFiles_data(). A kind not named here ends in
    // the last branch and gives a scrambled file; "other fields" is made by the caller, as it
    // needs an intact table.
    if (kind == QLatin1String("empty"))
        return QByteArray();
    if (kind == QLatin1String("not a table"))
        return QByteArray("this is no outline file at all");
    // The scratch file is removed as soon as its bytes are read: the caller puts it in the backup
    // folder, where it must not take part in the run.
    writeMarkers(scratch, {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    const QByteArray whole = fileBytes(scratch);
    QFile::remove(scratch);
    // Half the file: its beginning looks like a proper database, but the pages after the cut are
    // gone.
    if (kind == QLatin1String("truncated"))
        return whole.left(whole.size() / 2);
    QByteArray scrambled = whole;   // a database whose pages are overwritten
    // Overwrites the bytes 100, 107, 114 and so on. The first 100 bytes, the header of an SQLite
    // database, stay as they were, so the file still announces itself as one and the damage shows
    // only further in.
    for (qsizetype i = 100; i < scrambled.size(); i += 7)
        scrambled[i] = char(0xA5);
    return scrambled;
}

} // namespace

// Mixes good files with two kinds of unusable ones: bytes that are no table, and an intact table
// with the wrong fields. The run has to get past both and still copy what is good.
void TestOptions::backupSkipsDamagedFiles()
{
    CopyFixture f;
    writeMarkers(f.files(QStringLiteral("a.cds")), {QStringLiteral("a")});
    writeBytes(f.files(QStringLiteral("bad.cds")), QByteArray("this is no outline file at all"));
    writeForeignTable(f.files(QStringLiteral("other.cds")), {QStringLiteral("other")});
    writeMarkers(f.files(QStringLiteral("c.cds")), {QStringLiteral("c")});
    writeBytes(f.root.file(QStringLiteral("Options.cds")), QByteArray("damaged settings"));
    // A good copy from an earlier run, which the damaged settings file in the root folder would
    // overwrite.
    writeMarkers(f.inBackup(QStringLiteral("Options.CDS")), {QStringLiteral("good options")});

    const BackupRestore::Summary summary = f.copier.backupAll(f.backup);

    // The good files are copied; the damaged ones are named, and never replace a good copy.
    QCOMPARE(filesIn(f.backup), (QStringList{QStringLiteral("a.cds"), QStringLiteral("c.cds"),
                                             QStringLiteral("Options.CDS")}));
    QCOMPARE(readMarkers(f.inBackup(QStringLiteral("Options.CDS"))), QStringList{QStringLiteral("good options")});
    // A copy of the settings exists, yet no question came: the source is examined before the user
    // is asked about replacing.
    QVERIFY(f.asked.isEmpty());
    QCOMPARE(summary.copied, 2);
    // Listed in the order of the run: bad.cds and other.cds among the outlines by name, then the
    // settings file.
    QCOMPARE(summary.skipped.size(), 3);
    QVERIFY2(summary.skipped.at(0).startsWith(QStringLiteral("bad.cds: ")), qPrintable(summary.skipped.at(0)));
    QVERIFY2(summary.skipped.at(1).startsWith(QStringLiteral("other.cds: ")), qPrintable(summary.skipped.at(1)));
    QVERIFY2(summary.skipped.at(2).startsWith(QStringLiteral("Options.cds: ")), qPrintable(summary.skipped.at(2)));
    QVERIFY(summary.text().contains(QStringLiteral("2 new files copied, 0 files replaced, 3 files skipped.")));
    QVERIFY(summary.text().contains(summary.skipped.join(QLatin1Char('\n'))));
}

void TestOptions::backupRefusesFolderInsideRoot_data()
{
    // The rows cover the root itself, its folder of outlines, a folder deeper down, and one with
    // no meaning to the program, so the check has to cover the whole tree below the root.
    QTest::addColumn<QString>("inside");   // the backup folder, relative to the root folder
    QTest::newRow("the root folder") << ".";
    QTest::newRow("the Files folder") << "Files";
    QTest::newRow("a folder below Files") << "Files/old";
    QTest::newRow("a new folder in the root folder") << "Backup";
}

// A backup into the program's own folder would turn up among its outlines and settings: it is
// refused before anything is written.
void TestOptions::backupRefusesFolderInsideRoot()
{
    QFETCH(QString, inside);
    CopyFixture f;
    writeMarkers(f.files(QStringLiteral("a.cds")), {QStringLiteral("a")});
    writeMarkers(f.root.file(QStringLiteral("Options.cds")), {QStringLiteral("options")});
    // Cleaning removes the "." of the first row, so the path has the form in which the message is
    // expected to give it.
    const QString folder = QDir::cleanPath(f.root.file(inside));
    QDir().mkpath(folder);
    // Folders are listed as well as files, so a subfolder created before the refusal would also be
    // noticed.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // The icons and styles are ticked too, so the refusal has to cover them and not just the
    // outlines and settings.
    const BackupRestore::Summary summary = f.copier.backupAll(folder, {true, QString()});

    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(f.asked.isEmpty());
    QCOMPARE(summary.copied + summary.replaced, 0);
    QVERIFY2(summary.text().startsWith(QStringLiteral("The backup folder %1 is inside the program's folder %2")
                                           .arg(QDir::toNativeSeparators(folder),
                                                QDir::toNativeSeparators(f.root.path()))),
             qPrintable(summary.text()));
    QVERIFY(summary.text().endsWith(QStringLiteral("Nothing was copied.")));
    // Beside the root folder is fine.
    QVERIFY(f.copier.refusedBackupFolder(f.backup).isEmpty());
}

void TestOptions::iconsAndStylesOnATick_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::newRow("not ticked: outlines and settings only") << false;
    QTest::newRow("ticked: icons and styles too") << true;
}

// The user's own icons and styles go along on the tick, both ways; a copy that is already the
// same is left alone without a question, a different one is asked about.
void TestOptions::iconsAndStylesOnATick()
{
    QFETCH(bool, ticked);
    CopyFixture f;
    writeMarkers(f.files(QStringLiteral("a.cds")), {QStringLiteral("a")});
    QDir().mkpath(f.root.file(QStringLiteral("Bmps")));
    QDir().mkpath(f.root.file(QStringLiteral("Styles")));
    writeBytes(f.root.file(QStringLiteral("Bmps/Mine.png")), "my icon");
    writeBytes(f.root.file(QStringLiteral("Styles/Mine.Style")), "my style");
    writeBytes(f.root.file(QStringLiteral("Styles/Dark.style")), "dark");
    // The empty second part means that no open outline with unsaved changes is reported;
    // backupSaysUnsavedChangesAreNotInIt() fills it.
    const BackupRestore::Choice choice{ticked, QString()};

    const BackupRestore::Summary summary = f.copier.backupAll(f.backup, choice);

    QCOMPARE(QFileInfo::exists(f.inBackup(QStringLiteral("Bmps/Mine.png"))), ticked);
    QCOMPARE(QFileInfo::exists(f.inBackup(QStringLiteral("Styles/Mine.Style"))), ticked);
    // When ticked, one outline, one icon and two styles make 4. The root folder holds no settings
    // files in this test.
    QCOMPARE(summary.copied, ticked ? 4 : 1);
    QCOMPARE(summary.text().contains(QStringLiteral("Bmps (1 file)\nStyles (2 files)")), ticked);
    // Without the tick no icons or styles were copied, so there is nothing more to follow in that
    // row.
    if (!ticked)
        return;
    QCOMPARE(fileBytes(f.inBackup(QStringLiteral("Styles/Mine.Style"))), QByteArray("my style"));

    // Again, with one style changed: only that one is asked about.
    writeBytes(f.root.file(QStringLiteral("Styles/Mine.Style")), "my new style");
    f.answers = {true, true};
    f.copier.backupAll(f.backup, choice);
    // The file a.cds has not changed either, yet it is asked about: leaving an identical copy
    // alone applies to icons and styles, not to outlines.
    QCOMPARE(f.asked, (QStringList{f.inBackup(QStringLiteral("a.cds")), f.inBackup(QStringLiteral("Styles/Mine.Style"))}));
    QCOMPARE(fileBytes(f.inBackup(QStringLiteral("Styles/Mine.Style"))), QByteArray("my new style"));

    // Restore brings a lost icon back and keeps a style the user answers No for.
    QVERIFY(QFile::remove(f.root.file(QStringLiteral("Bmps/Mine.png"))));
    writeBytes(f.root.file(QStringLiteral("Styles/Dark.style")), "changed");
    f.asked.clear();
    // Only two answers are needed: Mine.png is missing and comes back without a question, and
    // Mine.Style equals its copy.
    f.answers = {true, false};   // a.cds, then Dark.style
    const BackupRestore::Summary restored = f.copier.restoreAll(f.backup, choice);
    QCOMPARE(fileBytes(f.root.file(QStringLiteral("Bmps/Mine.png"))), QByteArray("my icon"));
    QCOMPARE(fileBytes(f.root.file(QStringLiteral("Styles/Dark.style"))), QByteArray("changed"));
    // Icons and styles are named with their folder, so a style cannot be mistaken for an outline
    // in the list.
    QVERIFY2(restored.skipped.contains(QStringLiteral("Styles/Dark.style: the existing file was kept.")),
             qPrintable(restored.skipped.join(QLatin1Char('|'))));
}

void TestOptions::backupSaysUnsavedChangesAreNotInIt()
{
    CopyFixture f;
    writeMarkers(f.files(QStringLiteral("Plans.cds")), {QStringLiteral("saved")});
    const QString open = f.files(QStringLiteral("Plans.cds"));
    // Without an open outline passed along, the summary must not mention unsaved changes. This run
    // also leaves the copy that the next one replaces.
    QVERIFY(!f.copier.backupAll(f.backup).text().contains(QStringLiteral("unsaved")));
    // The second part of the choice is the path of the outline with unsaved changes. The backup
    // still runs, and the notice is added at the end of the summary.
    const QString text = f.copier.backupAll(f.backup, {false, open}).text();
    QVERIFY2(text.endsWith(QStringLiteral("The unsaved changes to %1 are not in this backup: save the outline and "
                                          "back up again to keep them.")
                               .arg(QDir::toNativeSeparators(open))),
             qPrintable(text));
}

void TestOptions::restore_data()
{
    // The two flags choose the answer to every question and whether the root folder already has
    // outline options. The combination of No without outline options has no row.
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("withDataOptions");
    QTest::newRow("Yes, both settings present") << true << true;
    QTest::newRow("Yes, no outline options yet: they are copied") << true << false;
    QTest::newRow("No to every question") << false << true;
}

void TestOptions::restore()
{
    QFETCH(bool, replace);
    QFETCH(bool, withDataOptions);
    CopyFixture f;
    // Each file is marked with its own name, so a file restored to the wrong place would be
    // recognised by its content.
    for (const QString &name : {QStringLiteral("a.cds"), QStringLiteral("c.cds"), QStringLiteral("extra.CDS"),
                                QStringLiteral("Options.CDS"), QStringLiteral("DataOptions.CDS")})
        writeMarkers(f.inBackup(name), {QStringLiteral("backup ") + name});
    // Neither this text file nor the half-written one below may be restored. They do not count as
    // skipped either, since the Yes rows expect an empty list of skipped files.
    writeBytes(f.inBackup(QStringLiteral("readme.txt")), "not a table");
    writeBytes(f.inBackup(QStringLiteral("z.cds.saving")), "half written");
    writeMarkers(f.files(QStringLiteral("a.cds")), {QStringLiteral("old a")});
    writeMarkers(f.root.file(QStringLiteral("Options.cds")), {QStringLiteral("old options")});
    if (withDataOptions)
        writeMarkers(f.root.file(QStringLiteral("DataOptions.cds")), {QStringLiteral("old data options")});
    f.answers = {replace, replace, replace};

    const BackupRestore::Summary summary = f.copier.restoreAll(f.backup);

    // Questions come for files that exist already, outlines first and then the settings, and they
    // name the files in the root folder and not those in the backup.
    QStringList expectedQuestions = {f.files(QStringLiteral("a.cds")), f.root.file(QStringLiteral("Options.cds"))};
    if (withDataOptions)
        expectedQuestions << f.root.file(QStringLiteral("DataOptions.cds"));
    QCOMPARE(f.asked, expectedQuestions);
    // New outlines arrive without a question; the settings files never go into Files.
    QCOMPARE(filesIn(f.root.file(QStringLiteral("Files"))),
             (QStringList{QStringLiteral("a.cds"), QStringLiteral("c.cds"), QStringLiteral("extra.CDS")}));
    QCOMPARE(readMarkers(f.files(QStringLiteral("c.cds"))), QStringList{QStringLiteral("backup c.cds")});
    QCOMPARE(readMarkers(f.files(QStringLiteral("extra.CDS"))), QStringList{QStringLiteral("backup extra.CDS")});
    QCOMPARE(readMarkers(f.files(QStringLiteral("a.cds"))),
             QStringList{replace ? QStringLiteral("backup a.cds") : QStringLiteral("old a")});
    QCOMPARE(readMarkers(f.root.file(QStringLiteral("Options.cds"))),
             QStringList{replace ? QStringLiteral("backup Options.CDS") : QStringLiteral("old options")});
    // Outline options the root folder has none of yet come without a question.
    QCOMPARE(readMarkers(f.root.file(QStringLiteral("DataOptions.cds"))),
             QStringList{replace || !withDataOptions ? QStringLiteral("backup DataOptions.CDS")
                                                     : QStringLiteral("old data options")});
    // Where letter case matters, a restore under the backup's spelling would leave a second
    // settings file beside the first.
    QVERIFY(!QFileInfo::exists(f.root.file(QStringLiteral("Options.CDS"))));
    // The files c.cds and extra.CDS are new in any row, which makes 2; the outline options are the
    // third where the root folder had none.
    QCOMPARE(summary.copied, withDataOptions ? 2 : 3);
    QCOMPARE(summary.replaced, replace ? int(expectedQuestions.size()) : 0);
    // In the No row all three existing files are kept, and each is listed as skipped.
    QCOMPARE(summary.skipped.size(), replace ? 0 : expectedQuestions.size());
    QVERIFY(summary.text().startsWith(QStringLiteral("Restore from %1 to %2 finished.\n")
                                          .arg(QDir::toNativeSeparators(f.backup),
                                               QDir::toNativeSeparators(f.root.path()))));
}

void TestOptions::restoreSkipsDamagedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("damage");

    // Five kinds of damage for an outline and for the program options give ten rows; the two below
    // add the outline options, so there are 12 in all.
    for (const char *damage : {"empty", "not a table", "truncated", "scrambled", "other fields"}) {
        QTest::addRow("outline, %s", damage) << "a-damaged.cds" << damage;
        QTest::addRow("program options, %s", damage) << "Options.CDS" << damage;
    }
    QTest::newRow("outline options, other fields") << "DataOptions.CDS" << "other fields";
    QTest::newRow("outline options, truncated") << "DataOptions.CDS" << "truncated";
}

// A damaged file in the backup folder never replaces the user's file, asks nothing, is named in
// the summary, and the run goes on with the other files.
void TestOptions::restoreSkipsDamagedFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, damage);
    CopyFixture f;
    const bool settings = BackupRestore::isSettingsFileName(name);
    // A settings file belongs in the root folder and ends in small letters there: "Options.CDS"
    // loses its last three letters and becomes "Options.cds". An outline keeps its name and goes
    // into Files.
    const QString target = settings ? f.root.file(name.left(name.size() - 3) + QStringLiteral("cds")) : f.files(name);
    writeMarkers(target, {QStringLiteral("the user's file")});
    const QByteArray before = fileBytes(target);
    // An intact table with foreign fields is built through RecordTable; the other kinds are plain
    // bytes from damagedBytes().
    if (damage == QLatin1String("other fields"))
        writeForeignTable(f.inBackup(name), {QStringLiteral("damaged")});
    else
        writeBytes(f.inBackup(name), damagedBytes(damage, f.inBackup(QStringLiteral("scratch.tmp"))));
    writeMarkers(f.inBackup(QStringLiteral("good.cds")), {QStringLiteral("good")});

    const BackupRestore::Summary summary = f.copier.restoreAll(f.backup);

    // Compared byte by byte, so even a rewrite with the same records would be noticed.
    QCOMPARE(fileBytes(target), before);
    QVERIFY(f.asked.isEmpty());
    QCOMPARE(readMarkers(f.files(QStringLiteral("good.cds"))), QStringList{QStringLiteral("good")});
    QCOMPARE(summary.copied, 1);
    QCOMPARE(summary.skipped.size(), 1);
    // Named, with the reason the load gives.
    QVERIFY2(summary.skipped.first().startsWith(name + QStringLiteral(": ")), qPrintable(summary.skipped.first()));
    // The name and its colon alone would pass the check before; the extra length makes sure that a
    // reason follows.
    QVERIFY2(summary.skipped.first().size() > name.size() + 10, qPrintable(summary.skipped.first()));
    const QStringList left = filesIn(f.root.file(QStringLiteral("Files")));
    // Files ending in ".saving" are copies in the making, and a refused file must not leave one
    // behind.
    QVERIFY2(!left.join(QLatin1Char(' ')).contains(QStringLiteral(".saving")), qPrintable(left.join(' ')));
}

// All four spellings are unusual, and those in the backup differ from those in the root folder.
// The files have to be matched without regard to case, and the root folder's own spelling is the
// one that stays.
void TestOptions::restoreReplacesSettingsUnderTheirSpelling()
{
    CopyFixture f;
    writeMarkers(f.inBackup(QStringLiteral("options.cds")), {QStringLiteral("backup options")});
    writeMarkers(f.inBackup(QStringLiteral("DATAOPTIONS.CDS")), {QStringLiteral("backup data options")});
    writeMarkers(f.root.file(QStringLiteral("OPTIONS.cds")), {QStringLiteral("old")});
    writeMarkers(f.root.file(QStringLiteral("dataoptions.cds")), {QStringLiteral("old")});

    f.copier.restoreAll(f.backup);

    QCOMPARE(f.asked, (QStringList{f.root.file(QStringLiteral("OPTIONS.cds")),
                                   f.root.file(QStringLiteral("dataoptions.cds"))}));
    // Still exactly two files, so neither was restored a second time under the backup's spelling.
    QCOMPARE(filesIn(f.root.path()), (QStringList{QStringLiteral("dataoptions.cds"), QStringLiteral("OPTIONS.cds")}));
    QCOMPARE(readMarkers(f.root.file(QStringLiteral("OPTIONS.cds"))), QStringList{QStringLiteral("backup options")});
    QCOMPARE(readMarkers(f.root.file(QStringLiteral("dataoptions.cds"))),
             QStringList{QStringLiteral("backup data options")});
    QVERIFY(filesIn(f.root.file(QStringLiteral("Files"))).isEmpty());
}

// Paths as long as the file system allows are restored; a file at a path too long to be read
// as a record file is skipped and named with the limit, and the files after it and the settings
// are still restored.
void TestOptions::restoreSkipsLongPath()
{
    CopyFixture f;
    // The added 1 stands for the slash between the folder and the name.
    const int folderLength = int(f.backup.size()) + 1;
    auto nameOfPathLength = [folderLength](QChar first, int length) {
        const int nameLength = length - folderLength;
        // One leading letter, the filling and the four characters of ".cds" add up to the wanted
        // length. With a folder part of 35, a path of 255 needs a name of 220: 1 + 215 + 4.
        return QString(first) + QString(nameLength - 5, QLatin1Char('x')) + QStringLiteral(".cds");
    };
    const QString at255 = nameOfPathLength(QLatin1Char('m'), 255);
    const QString at256 = nameOfPathLength(QLatin1Char('n'), 256);
    QCOMPARE(f.inBackup(at255).size(), 255);
    for (const QString &name : {QStringLiteral("a.cds"), at255, at256, QStringLiteral("z.cds"),
                                QStringLiteral("Options.CDS")})
        writeMarkers(f.inBackup(name), {name.left(10)});
    writeMarkers(f.root.file(QStringLiteral("Options.cds")), {QStringLiteral("old")});
    // Deep down in the backup folder, a file whose path passes the limit.
    const QString deep = f.backup + QLatin1Char('/') + QString(200, QLatin1Char('d')) + QLatin1Char('/') +
                         QString(200, QLatin1Char('e'));
    QVERIFY(QDir().mkpath(deep));
    // Folder, slash, filling and ending add up to 510. The characters are all of one byte here, so
    // the length in characters is also the length in bytes.
    const QString tooLong = QString(510 - int(deep.size()) - 5, QLatin1Char('t')) + QStringLiteral(".cds");
    // Copied as a plain file, because a path this long cannot be opened as a record file and so
    // could not be written through writeMarkers().
    QVERIFY(QFile::copy(f.inBackup(QStringLiteral("a.cds")), deep + QLatin1Char('/') + tooLong));

    // A second copier of its own, so that this run leaves the questions and answers of the fixture
    // untouched.
    BackupRestore fromDeep(f.root.path(), QStringLiteral("/"), [](const QString &) { return BackupRestore::Answer::No; });
    const BackupRestore::Summary deepSummary = fromDeep.restoreAll(deep);
    QCOMPARE(deepSummary.skipped.size(), 1);
    QVERIFY2(deepSummary.skipped.first().startsWith(
                 tooLong + QStringLiteral(": Cannot read \"%1/%2\": its path is 510 bytes long, and a record file's "
                                          "path may have at most 504.")
                               .arg(deep, tooLong)),
             qPrintable(deepSummary.skipped.first()));

    const BackupRestore::Summary summary = f.copier.restoreAll(f.backup);
    QCOMPARE(filesIn(f.root.file(QStringLiteral("Files"))),
             (QStringList{QStringLiteral("a.cds"), at255, at256, QStringLiteral("z.cds")}));
    QCOMPARE(readMarkers(f.root.file(QStringLiteral("Options.cds"))), QStringList{QStringLiteral("Options.CD")});
    // Paths of 255 and 256 characters are both restored, so nothing special happens at that
    // length; the limit is the 504 named in the message above.
    QVERIFY(summary.skipped.isEmpty());
}

// A restore writes outline files only: the program's open outline keeps its own copy in its tree
// and notices the restored file as a change made elsewhere.
void TestOptions::restoreReplacesOnlyOutlineFiles()
{
    CopyFixture f;
    const QString todo = f.files(QStringLiteral("Todo.cds"));
    writeTopLevelOutline(todo, {QStringLiteral("old 1"), QStringLiteral("old 2")});
    writeTopLevelOutline(f.inBackup(QStringLiteral("Todo.cds")), {QStringLiteral("new 1"), QStringLiteral("new 2"),
                                                          QStringLiteral("new 3")});
    f.copier.restoreAll(f.backup);
    // The fixture answers Yes by default, so the two old records give way to the three from the
    // backup.
    QCOMPARE(readRecords(todo).size(), 3);

    // A file of other fields is not restored: the outline file stays as it is.
    writeForeignTable(f.inBackup(QStringLiteral("Todo.cds")), {QStringLiteral("not an outline")});
    // Taken after the good restore, so the refused file is compared with what that restore left.
    const QByteArray before = fileBytes(todo);
    const BackupRestore::Summary summary = f.copier.restoreAll(f.backup);
    QCOMPARE(fileBytes(todo), before);
    QCOMPARE(summary.skipped.size(), 1);
}

// Runs a backup and a restore from the button on, with scripted answers to the dialogs, and
// follows what each dialog receives. The copying itself is tested in detail through CopyFixture.
void TestOptions::backupAndRestoreThroughTheWindow()
{
    WindowFixture f;
    QTemporaryDir outside;
    const QString backup = outside.filePath(QStringLiteral("backup"));
    QDir().mkpath(backup);
    writeTopLevelOutline(f.outlinePath(QStringLiteral("a.cds")), {QStringLiteral("a1"), QStringLiteral("a2")});
    writeTopLevelOutline(f.outlinePath(QStringLiteral("b.cds")), {QStringLiteral("b1")});
    // b.cds was saved after the title list was filled: it is backed up all the same.
    f.setTitles({QStringLiteral("a.cds")});
    // Creates both settings files. With the two outlines that makes the 4 new files in the
    // summary.
    f.w.settings().UpDateOptionsFile();
    f.w.settings().UpDateDataFileOptn(f.outlinePath(QStringLiteral("a.cds")));

    f.opt.show();
    f.opt.TabControl1->setCurrentWidget(f.opt.TabItem3);
    // The answer has to be queued before the click, because the dialog is answered while the click
    // is still being handled.
    f.dialogs.answerFolder(backup);
    QTest::mouseClick(f.opt.BackRestBtn, Qt::LeftButton);

    // A folder dialog, not a file dialog that wants a file name; then the summary.
    QCOMPARE(f.dialogs.shown.size(), 2);
    QCOMPARE(f.dialogs.shown.at(0).kind, ScriptedDialogs::Shown::Folder);
    QCOMPARE(f.dialogs.shown.at(0).text, QStringLiteral("Select Folder, Drive or Device to Backup Outline Files"));
    // The first run starts in the home folder, since no folder has been used yet.
    QCOMPARE(f.dialogs.shown.at(0).request.folder, QDir::homePath());
    QCOMPARE(f.dialogs.informations().size(), 1);
    const QString backupSummary = f.dialogs.informations().first();
    QVERIFY2(backupSummary.startsWith(QStringLiteral("Backup of %1 to %2 finished.\n4 new files copied, 0 files "
                                                     "replaced, 0 files skipped.\n\nCopied:\na.cds\nb.cds\n")
                                          .arg(QDir::toNativeSeparators(f.root.path()),
                                               QDir::toNativeSeparators(backup))),
             qPrintable(backupSummary));
    // The chosen folder is remembered, and the restore below opens its dialog there.
    QCOMPARE(f.opt.WKFOLDER, backup);
    QVERIFY(f.opt.Panel1->isHidden());
    QCOMPARE(filesIn(backup), (QStringList{QStringLiteral("a.cds"), QStringLiteral("b.cds"),
                                           QStringLiteral("DataOptions.CDS"), QStringLiteral("Options.CDS")}));

    // Delete the outlines and damage one backup copy, then restore: the good one comes back
    // with identical records, the damaged one is named.
    QVERIFY(QFile::remove(f.outlinePath(QStringLiteral("a.cds"))));
    QVERIFY(QFile::remove(f.outlinePath(QStringLiteral("b.cds"))));
    writeBytes(backup + QStringLiteral("/b.cds"), QByteArray("damaged"));
    f.opt.RDBACKREST2->setChecked(true);
    QCOMPARE(f.opt.BackRestBtn->text(), QStringLiteral("Restore"));
    // Emptied so that the positions and counts below concern the restore alone.
    f.dialogs.shown.clear();
    f.dialogs.answerFolder(backup);
    // Answers are used in the order of the questions: first the program options, then the outline
    // options. Neither outline asks, as one is missing and the other is damaged.
    f.dialogs.answerChoice(QStringLiteral("No"));    // keep the program options
    f.dialogs.answerChoice(QStringLiteral("Yes"));   // replace the outline options
    QTest::mouseClick(f.opt.BackRestBtn, Qt::LeftButton);

    QCOMPARE(f.dialogs.shown.at(0).kind, ScriptedDialogs::Shown::Folder);
    QCOMPARE(f.dialogs.shown.at(0).text, QStringLiteral("Select Folder, Drive or Device from Outline Files to Restore."));
    QCOMPARE(f.dialogs.shown.at(0).request.folder, backup);   // where the last run went
    const QList<ScriptedDialogs::Shown> asked = f.dialogs.choices();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).text, question(f.optionsFile()));
    QCOMPARE(asked.at(1).text, question(f.dataOptionsFile()));
    // No is what Return answers; "to All" answers the rest of the run.
    QCOMPARE(asked.at(0).buttons, (QStringList{QStringLiteral("Yes"), QStringLiteral("Yes to All"),
                                               QStringLiteral("No"), QStringLiteral("No to All")}));
    // The position in the list of buttons, counted from 0, so 2 is "No": pressing Return by habit
    // keeps the user's file.
    QCOMPARE(asked.at(0).defaultButton, 2);
    QCOMPARE(readField(f.outlinePath(QStringLiteral("a.cds")), QStringLiteral("Name")),
             (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));
    // The damaged copy leaves no file at all, not even an empty one.
    QVERIFY(!QFileInfo::exists(f.outlinePath(QStringLiteral("b.cds"))));
    QCOMPARE(f.dialogs.informations().size(), 1);
    const QString summary = f.dialogs.informations().first();
    // Copied is a.cds and replaced are the outline options; skipped are the damaged b.cds and the
    // program options that were kept.
    QVERIFY2(summary.contains(QStringLiteral("1 new file copied, 1 file replaced, 2 files skipped.")),
             qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("b.cds: Cannot read")), qPrintable(summary));
    QVERIFY(f.opt.Panel1->isHidden());

    f.opt.RDBACKREST1->setChecked(true);
    QCOMPARE(f.opt.BackRestBtn->text(), QStringLiteral("Backup"));
}

void TestOptions::cancelledOrOtherTabDoesNothing()
{
    WindowFixture f;
    f.opt.show();
    // Called directly while the General tab is in front. The handler itself has to check the tab,
    // because the call does not go through the button.
    f.opt.BackRestBtnClick();   // not on its tab
    QVERIFY(f.dialogs.shown.isEmpty());

    f.opt.TabControl1->setCurrentWidget(f.opt.TabItem3);
    // An empty folder name is what a cancelled folder dialog returns.
    f.dialogs.answerFolder(QString());
    QTest::mouseClick(f.opt.BackRestBtn, Qt::LeftButton);
    f.opt.RDBACKREST2->setChecked(true);
    f.dialogs.answerFolder(QString());
    QTest::mouseClick(f.opt.BackRestBtn, Qt::LeftButton);
    // Two folder dialogs, one for backup and one for restore, and no message after either: a
    // cancelled run shows no summary.
    QCOMPARE(f.dialogs.shown.size(), 2);
    QVERIFY(f.dialogs.texts().isEmpty());
    // A cancelled dialog must not be remembered as the folder last used.
    QVERIFY(f.opt.WKFOLDER.isEmpty());
}

void TestOptions::replaceQuestionAnswersToAll_data()
{
    // The buttons of the question: 0 Yes, 1 Yes to All, 2 No, 3 No to All.
    QTest::addColumn<QList<int>>("given");
    // The questions asked and the files replaced, out of four copies. In "No, then Yes to All" the
    // first file is kept and the second question settles the rest, so 2 are asked and 3 replaced.
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("replaced");
    QTest::newRow("Yes to All at the first") << QList<int>{1} << 1 << 4;
    QTest::newRow("No to All at the first") << QList<int>{3} << 1 << 0;
    QTest::newRow("No, then Yes to All") << QList<int>{2, 1} << 2 << 3;
    QTest::newRow("Yes, then No to All") << QList<int>{0, 3} << 2 << 1;
    QTest::newRow("one by one") << QList<int>{0, 2, 0, 2} << 4 << 2;
}

// A backup into a folder that holds the copies of an earlier one: an answer "to All" answers
// every later question of the run, and the next run asks again.
void TestOptions::replaceQuestionAnswersToAll()
{
    QFETCH(QList<int>, given);
    QFETCH(int, asked);
    QFETCH(int, replaced);
    CopyFixture f;
    const QStringList files = {f.files(QStringLiteral("a.cds")), f.files(QStringLiteral("b.cds")),
                               f.root.file(QStringLiteral("Options.cds")),
                               f.root.file(QStringLiteral("DataOptions.cds"))};
    for (const QString &file : files)
        writeMarkers(file, {QStringLiteral("old")});
    f.copier.backupAll(f.backup);
    for (const QString &file : files)
        writeMarkers(file, {QStringLiteral("new")});

    // The button numbers are turned into answers by the program's own function, so the test covers
    // that mapping too. These choices are used before the plain Yes and No list.
    for (const int button : given)
        f.choices << BackupRestore::answerOfButton(button);
    const BackupRestore::Summary summary = f.copier.backupAll(f.backup);
    QCOMPARE(f.asked.size(), asked);
    QCOMPARE(summary.replaced, replaced);
    // A file kept through "No to All" is listed as skipped, just like one refused by itself.
    QCOMPARE(summary.skipped.size(), 4 - replaced);

    f.asked.clear();
    // The choices are used up by now, so these plain No answers apply. Four questions show that
    // "to All" did not outlast its run.
    f.answers = {false, false, false, false};
    f.copier.backupAll(f.backup);
    QCOMPARE(f.asked.size(), 4);
}

// Into a root folder that has no settings files yet (a new computer), a restore brings both;
// a backup without them says so.
void TestOptions::restoreIntoAFreshRootTakesTheSettings()
{
    CopyFixture f;
    writeMarkers(f.inBackup(QStringLiteral("a.cds")), {QStringLiteral("a")});
    writeMarkers(f.inBackup(QStringLiteral("Options.CDS")), {QStringLiteral("options")});
    writeMarkers(f.inBackup(QStringLiteral("DataOptions.CDS")), {QStringLiteral("data options")});

    const BackupRestore::Summary summary = f.copier.restoreAll(f.backup);

    QVERIFY(f.asked.isEmpty());
    // The backup's "Options.CDS" arrives as "Options.cds": a settings file that is new in the root
    // folder gets the program's usual spelling.
    QCOMPARE(filesIn(f.root.path()), (QStringList{QStringLiteral("DataOptions.cds"), QStringLiteral("Options.cds")}));
    QCOMPARE(fileBytes(f.root.file(QStringLiteral("DataOptions.cds"))),
             fileBytes(f.inBackup(QStringLiteral("DataOptions.CDS"))));
    QCOMPARE(fileBytes(f.root.file(QStringLiteral("Options.cds"))), fileBytes(f.inBackup(QStringLiteral("Options.CDS"))));
    QCOMPARE(summary.copied, 3);
    QVERIFY(summary.skipped.isEmpty());
    // The summary names the files as the backup folder spells them, not as they are called after
    // the restore.
    QVERIFY2(summary.text().contains(QStringLiteral("Copied:\na.cds\nOptions.CDS\nDataOptions.CDS")),
             qPrintable(summary.text()));

    // A backup folder without the outline options: named, with why.
    QVERIFY(QFile::remove(f.inBackup(QStringLiteral("DataOptions.CDS"))));
    // The outline and the program options exist by now and are both refused. The missing file
    // raises no question and is listed as left out, not as skipped.
    f.answers = {false, false};
    const BackupRestore::Summary again = f.copier.restoreAll(f.backup);
    QCOMPARE(again.leftOut, QStringList{QStringLiteral("DataOptions.CDS: the backup folder has none.")});
    QVERIFY(again.text().endsWith(QStringLiteral("\n\nNot copied:\nDataOptions.CDS: the backup folder has none.")));
}

// The Files folder may hold more than its outline files: what a backup leaves out is named.
// The program's own temporary files are no files of the user's and are not named.
void TestOptions::backupNamesWhatItLeavesOut()
{
    CopyFixture f;
    writeMarkers(f.files(QStringLiteral("a.cds")), {QStringLiteral("a")});
    writeMarkers(f.files(QStringLiteral(".secret.cds")), {QStringLiteral("hidden")});
    // The folder holds a proper outline, so it is left out because of where it lies and not
    // because of its content.
    QDir().mkpath(f.files(QStringLiteral("Old outlines")));
    writeMarkers(f.files(QStringLiteral("Old outlines/b.cds")), {QStringLiteral("b")});
    // The name comes from the program's own function, so the test stays right if the form of
    // temporary names changes.
    writeBytes(RecordFile::temporaryFileName(f.files(QStringLiteral("a.cds"))), "half written");
    writeMarkers(f.root.file(QStringLiteral("Options.cds")), {QStringLiteral("options")});

    const BackupRestore::Summary summary = f.copier.backupAll(f.backup);

    QCOMPARE(filesIn(f.backup), (QStringList{QStringLiteral("a.cds"), QStringLiteral("Options.CDS")}));
    // Skipped is for files the run considered and passed over; what it never takes up goes into
    // the separate list checked next.
    QVERIFY(summary.skipped.isEmpty());
    QCOMPARE(summary.leftOut,
             (QStringList{QStringLiteral("Old outlines/: a folder; only the files directly in Files are backed up."),
                          QStringLiteral(".secret.cds: a hidden file; hidden files are not backed up."),
                          QStringLiteral("DataOptions.CDS: the folder %1 has none yet.")
                              .arg(QDir::toNativeSeparators(f.root.path()))}));
    QVERIFY(summary.text().contains(QStringLiteral("Not copied:\n") + summary.leftOut.join(QLatin1Char('\n'))));
    // filesIn() does not show hidden files, so the folder is listed once more with them: two
    // files, and neither the hidden outline nor a temporary one.
    QVERIFY(QDir(f.backup).entryList(QDir::Files | QDir::Hidden).size() == 2);   // no temporary file
}

void TestOptions::filesCopiedByteForByte_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a short name") << "Plans.cds";
    // 251 letters and the four characters of ".cds" make 255, a common limit for a single file
    // name. No longer name, such as one with a suffix added, fits beside it there.
    QTest::newRow("a name of 255 bytes") << QString(251, QLatin1Char('p')) + QStringLiteral(".cds");
}

// Backup and restore copy the files as they are: a value wider than its field (written by another
// program) comes back whole, and so does every byte of the file; a name of every byte the file
// system allows is copied too.
void TestOptions::filesCopiedByteForByte()
{
    QFETCH(QString, name);
    CopyFixture f;
    const QString outline = f.files(name);
    // The outline is prepared under a short name and renamed when complete, so no companion file
    // with a longer name is ever needed next to the long one.
    const QString scratch = f.files(QStringLiteral("scratch.cds"));
    writeTopLevelOutline(scratch, {QStringLiteral("short")});
    const QString wide = QString(52, QLatin1Char('w'));
    {
        // The inner block closes the statement and the database before the file is renamed and its
        // bytes are read.
        SqliteDatabase db(scratch, SqliteDatabase::Mode::ReadWriteCreate);
        // Written by SQL and not through RecordTable, so that the 52 characters get into the file
        // without the table's field width being applied. There is just one record, so no condition
        // is needed.
        SqliteStatement update(db, QStringLiteral("UPDATE records SET Name = ?1"));
        update.bindText(1, wide);
        update.step();
    }
    QVERIFY(QFile::rename(scratch, outline));
    writeMarkers(f.root.file(QStringLiteral("Options.cds")), {QStringLiteral("options")});
    const QByteArray original = fileBytes(outline);

    const BackupRestore::Summary backup = f.copier.backupAll(f.backup);
    QVERIFY2(backup.skipped.isEmpty(), qPrintable(backup.skipped.join(QLatin1Char('|'))));
    QCOMPARE(fileBytes(f.inBackup(name)), original);
    QCOMPARE(fileBytes(f.inBackup(QStringLiteral("Options.CDS"))), fileBytes(f.root.file(QStringLiteral("Options.cds"))));

    // A second, empty root folder stands for another computer. Its copier answers No to
    // everything, so the files can arrive only if no question is needed.
    CopyFixture fresh;
    const BackupRestore::Summary restore =
        BackupRestore(fresh.root.path(), QStringLiteral("/"), [](const QString &) { return BackupRestore::Answer::No; })
            .restoreAll(f.backup);
    QCOMPARE(fileBytes(fresh.files(name)), original);
    // Asked from the database itself, since reading through the table might not show the whole
    // width.
    QCOMPARE(storedName(fresh.files(name)), wide);
    // The outline and the program options; there are no outline options in this backup.
    QCOMPARE(restore.copied, 2);
}

// The number is the tab in front when Save is clicked. The choices are made on the first two tabs,
// so in each row at least one of them sits on a hidden tab.
void TestOptions::saveOnAnyTabKeepsEveryChoice_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("Save on the Styles tab") << 0;
    QTest::newRow("Save on the General tab") << 1;
    QTest::newRow("Save on the Backup tab") << 2;
}

// One visit: a start-up outline picked and an icon path typed on the General tab, a style on the
// Styles tab; Save on whichever tab keeps them all.
void TestOptions::saveOnAnyTabKeepsEveryChoice()
{
    QFETCH(int, tab);
    WindowFixture f;
    f.setTitles({QStringLiteral("a.cds"), QStringLiteral("b.cds")});
    const QString icon = f.root.file(QStringLiteral("mine.png"));
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(icon));

    f.opt.show();
    f.opt.TabControl1->setCurrentWidget(f.opt.TabItem2);
    pickEntry(f.opt.CMBTITLE, 1);
    // Put into the box as text without a dialog, so the path still waits for Save to be checked
    // and taken over.
    f.opt.Edit1->setText(icon);
    f.opt.TabControl1->setCurrentWidget(f.opt.TabItem1);
    f.clickStyle(QStringLiteral("Dark.style"));
    // Changing the tab once more must not drop what was chosen on the others.
    f.opt.TabControl1->setCurrentIndex(tab);
    QTest::mouseClick(f.opt.SaveBtn, Qt::LeftButton);

    QVERIFY(f.opt.isHidden());
    QCOMPARE(f.w.settings().START_OUTLINE, QStringLiteral("b.cds"));
    QCOMPARE(f.w.settings().ICON_PATH1, icon);
    QCOMPARE(f.w.settings().STYLE_NAME, QStringLiteral("Dark.style"));
    QCOMPARE(readField(f.optionsFile(), QStringLiteral("StrtOutLine")), QStringList{QStringLiteral("b.cds")});
    // On the next showing the boxes are filled from the settings, which confirms that the kept
    // values are also the ones the user sees.
    f.opt.show();
    QCOMPARE(f.opt.CMBTITLE->currentText(), QStringLiteral("b.cds"));
    QCOMPARE(f.opt.Edit1->text(), icon);
}

// Creates the full application object that widgets need before the tests run. The file included
// below it is generated for the test class, because that class is declared in a source file and
// not in a header.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
