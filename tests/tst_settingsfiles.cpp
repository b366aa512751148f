// The program options (Options.cds) and outline options (DataOptions.cds) files.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StyleFile.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsSchemas.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QStringList kProgramFields = {"StyleName", "IconPath", "IconPath2", "StrtOutLine", "Left", "Top",
                                    "Height", "Width", "TreeItemHeight", "FontSize", "FontColor", "FontName"};

// The window field each settings field is read into.
QVariant windowValue(const TOutline1 &w, const QString &field)
{
    // The table is rebuilt on each call, so it shows the settings as they are at that moment. A
    // name that is not in it gives an invalid QVariant, whose string is empty.
    const QHash<QString, QVariant> values = {
        {"StyleName", w.settings().STYLE_NAME},   {"IconPath", w.settings().ICON_PATH1},         {"IconPath2", w.settings().ICON_PATH2},
        {"StrtOutLine", w.settings().START_OUTLINE}, {"Left", w.settings().WINLEFT},            {"Top", w.settings().WINTOP},
        {"Height", w.settings().WINHEIGHT},       {"Width", w.settings().WINWIDTH},             {"TreeItemHeight", w.settings().TREEITEM_HEIGHT},
        {"FontSize", w.settings().FONT_SIZE},     {"FontColor", qint64(w.settings().FONT_COLOR)}, {"FontName", w.settings().FONT_NAME},
    };
    return values.value(field);
}

// The values expected when no file supplies the field. Callers compare them with windowValue as
// strings, so the two tables need not agree on the integer type.
QVariant defaultValue(const TOutline1 &w, const QString &field)
{
    // The icon defaults lie under the root folder, which differs from test to test, so they are
    // built from the window's own root path.
    const QString bmps = w.settings().ROOTPATH + w.settings().FILE_DELIM + "Bmps" + w.settings().FILE_DELIM;
    // The colour -16777216 is 0xFF000000 read as a signed 32-bit number: opaque black.
    const QHash<QString, QVariant> values = {
        {"StyleName", "Air.Style"}, {"IconPath", bmps + "Open.png"}, {"IconPath2", bmps + "DocText.png"},
        {"StrtOutLine", ""},        {"Left", 100},                    {"Top", 100},
        {"Height", 750},            {"Width", 1150},                  {"TreeItemHeight", 70},
        {"FontSize", 12},           {"FontColor", qint64(-16777216)}, {"FontName", "Arial"},
    };
    return values.value(field);
}

// Writes a settings file of the given schema with one record per map (fields not named stay empty).
void writeSettings(const QString &file, const Schema &schema, const QList<QVariantMap> &records)
{
    // The field definitions and the file name are set before createDataSet, which builds the file
    // from them. An empty record list gives a file with a layout and no records.
    RecordTable table;
    table.setFieldDefs(schema);
    table.setFileName(file);
    table.createDataSet();
    for (const QVariantMap &record : records) {
        // Each record is opened by append and completed by post; the values have to be set between
        // the two.
        table.append();
        for (auto it = record.begin(); it != record.end(); ++it)
            table.setValue(it.key(), it.value());
        table.post();
    }
    table.close();
}




} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without the ending. The tests share no members: each makes its own
// TempRoot, declared first so that it outlives the windows and tables that use it.
class TestSettingsFiles : public QObject
{
    Q_OBJECT
private slots:
    void settingsRoundTripWithoutWindow();
    void firstStartWritesEmptyOptions();
    void programOptionsReadOverDefaults_data();
    void programOptionsReadOverDefaults();
    void firstCloseStoresOnlyThePosition();
    void oneRecordAfterRepeatedWrites();
    void outlineOptionsKeyedByExactPath();
    void onlyValuedOutlineOptionsCopied();
    void unreadableSettingsReportedOnce_data();
    void unreadableSettingsReportedOnce();
    void settingsFileFoundWhateverItsCase();
    void longFontNameKeptWhole_data();
    void longFontNameKeptWhole();
    void styleAppliedWhenItExists();
    void windowPlaceBeyondTheFieldsIsKeptAtTheEdge_data();
    void windowPlaceBeyondTheFieldsIsKeptAtTheEdge();
};

// With no file present, showing the window creates Options.cds with the full layout but no record,
// and leaves DataOptions.cds uncreated. The window then stands on the built-in defaults.
void TestSettingsFiles::firstStartWritesEmptyOptions()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    window.FormShow();
    QVERIFY(QFile::exists(root.file("Options.cds")));
    RecordTable table;
    table.setFileName(root.file("Options.cds"));
    table.open();
    QCOMPARE(table.fieldDefs(), SettingsSchemas::programOptions());
    QCOMPARE(table.recordCount(), 0);
    QVERIFY(!QFile::exists(root.file("DataOptions.cds")));
    QCOMPARE(window.pos(), QPoint(100, 100));
    QCOMPARE(window.size(), QSize(1150, 750));
    // windowTitle() returns the text as it was set, so Qt's [*] placeholder for the modified mark
    // is still in it.
    QCOMPARE(window.windowTitle(), QStringLiteral("Vantrel Organizer[*]"));
    QVERIFY(dialogs.shown.isEmpty());
}

void TestSettingsFiles::programOptionsReadOverDefaults_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("StyleName") << "StyleName" << QVariant("Dark.Style");
    QTest::newRow("IconPath") << "IconPath" << QVariant("/pictures/one.png");
    QTest::newRow("IconPath2") << "IconPath2" << QVariant("/pictures/two.png");
    QTest::newRow("StrtOutLine") << "StrtOutLine" << QVariant("Start.cds");
    QTest::newRow("Left") << "Left" << QVariant(210);
    // A negative place separates the setting from the window: WINTOP stays -5 while the window is
    // expected at (100, 0).
    QTest::newRow("Top") << "Top" << QVariant(-5);
    QTest::newRow("Height") << "Height" << QVariant(600);
    QTest::newRow("Width") << "Width" << QVariant(980);
    QTest::newRow("TreeItemHeight") << "TreeItemHeight" << QVariant(44);
    QTest::newRow("FontSize") << "FontSize" << QVariant(17);
    // The field holds the colour as a signed number: 0xFF336699 becomes -13408615 as qint32, and
    // widening to 64 bits keeps that sign.
    QTest::newRow("FontColor") << "FontColor" << QVariant(qint64(qint32(0xFF336699)));
    QTest::newRow("FontName") << "FontName" << QVariant("Liberation Serif");
}

void TestSettingsFiles::programOptionsReadOverDefaults()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    TempRoot root;
    ScriptedDialogs dialogs;
    // One record with one field filled. The other fields stay empty, and an empty field must leave
    // its default in place.
    writeSettings(root.file("Options.cds"), SettingsSchemas::programOptions(), {{{field, value}}});
    TOutline1 window;
    window.FormShow();
    // The whole field list is checked for each row, so a value read into the wrong setting shows
    // up as well as one not read.
    for (const QString &other : kProgramFields) {
        const QVariant expected = other == field ? value : defaultValue(window, other);
        QCOMPARE(windowValue(window, other).toString(), expected.toString());
    }
    // A place above or left of the screen is moved onto it.
    QCOMPARE(window.pos(), QPoint(qMax(0, window.settings().WINLEFT), qMax(0, window.settings().WINTOP)));
    QCOMPARE(window.size(), QSize(window.settings().WINWIDTH, window.settings().WINHEIGHT));
    // The start-up outline named here has no file: that is reported, nothing else is.
    QCOMPARE(dialogs.warnings().size(), field == QLatin1String("StrtOutLine") ? 1 : 0);
}

// Closing a window whose options were never saved stores the four position fields and nothing
// more. The other fields must stay empty, not be filled with the current defaults.
void TestSettingsFiles::firstCloseStoresOnlyThePosition()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    {
        // The inner block destroys the first window before the file is inspected and a second
        // window is opened on the same folder.
        TOutline1 window;
        window.FormShow();
        window.move(60, 70);
        window.resize(800, 500);
        bool canClose = true;
        // The close handler is called directly and answers through its reference argument; the
        // position is stored during this call.
        window.FormCloseQuery(canClose);
        QVERIFY(canClose);
    }
    const QList<QVariantMap> records = readRecords(root.file("Options.cds"));
    QCOMPARE(records.size(), 1);
    for (const QString &field : kProgramFields) {
        const bool position = QStringList{"Left", "Top", "Height", "Width"}.contains(field);
        // isValid() tells an empty field from a stored one, which a comparison of values could not
        // do for a stored zero or empty text.
        QCOMPARE(records[0][field].isValid(), position);
    }
    // Saving the position does not stamp the record; the date is filled once UpDateOptionsFile has
    // run, as oneRecordAfterRepeatedWrites checks.
    QVERIFY(!records[0]["LastUpdated"].isValid());

    TOutline1 again;
    again.FormShow();
    QCOMPARE(again.pos(), QPoint(60, 70));
    QCOMPARE(again.size(), QSize(800, 500));
    QCOMPARE(again.settings().TREEITEM_HEIGHT, 70);
    QCOMPARE(again.settings().FONT_NAME, QStringLiteral("Arial"));
}

// The settings object reads what it wrote, with no window: the program options and the options
// of one outline, found by its path only.
void TestSettingsFiles::settingsRoundTripWithoutWindow()
{
    TempRoot root;
    const QString outline = root.file("Files/Plans.cds");
    ProgramSettings written;
    written.setRootFolder(root.path());
    // Defaults are set after the root folder and before any read. Reading only overlays stored
    // values, so a reset that came later would wipe them out.
    written.resetToDefaults();
    written.STYLE_NAME = QStringLiteral("Dark.style");
    written.START_OUTLINE = QStringLiteral("Plans.cds");
    written.WINLEFT = 12;
    written.FONT_SIZE = 16;
    written.FONT_COLOR = qint32(0xFF336699);
    // The program options are written while the row height is still the default 70. The 90 set
    // next goes only into the outline's record, which lets the reader below tell the two files
    // apart.
    written.UpDateOptionsFile();
    written.TREEITEM_HEIGHT = 90;
    written.FONT_NAME = QStringLiteral("Liberation Serif");
    written.UpDateDataFileOptn(outline);

    ProgramSettings read;
    read.setRootFolder(root.path());
    read.resetToDefaults();
    QCOMPARE(read.STYLE_PATH, root.path() + read.FILE_DELIM + "Styles" + read.FILE_DELIM);
    read.ReadOptionsFile();
    QCOMPARE(read.STYLE_NAME, QStringLiteral("Dark.style"));
    QCOMPARE(read.START_OUTLINE, QStringLiteral("Plans.cds"));
    QCOMPARE(read.WINLEFT, 12);
    QCOMPARE(read.FONT_SIZE, 16);
    QCOMPARE(read.FONT_COLOR, qint32(0xFF336699));
    QCOMPARE(read.TREEITEM_HEIGHT, 70);
    // An outline without a record returns false and leaves the settings alone: the height is still
    // the 70 from Options.cds. The known path then returns true and raises it to 90.
    QVERIFY(!read.OpenDataFileOptn(root.file("Files/Other.cds")));
    QCOMPARE(read.TREEITEM_HEIGHT, 70);
    QVERIFY(read.OpenDataFileOptn(outline));
    QCOMPARE(read.TREEITEM_HEIGHT, 90);
    QCOMPARE(read.FONT_NAME, QStringLiteral("Liberation Serif"));
}

void TestSettingsFiles::windowPlaceBeyondTheFieldsIsKeptAtTheEdge_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("stored");   // left, top, width
    // The first row sits exactly on the limits of a signed 16-bit integer, -32768 and 32767, and
    // must come back unchanged.
    QTest::newRow("within the fields") << 32767 << -32768 << 1150 << QList<int>{32767, -32768, 1150};
    QTest::newRow("far right") << 40000 << 10 << 1150 << QList<int>{32767, 10, 1150};
    // Two values overflow in opposite directions: -40000 is stored as -32768 and 70000 as 32767,
    // not wrapped around to 4464.
    QTest::newRow("far up, very wide") << 0 << -40000 << 70000 << QList<int>{0, -32768, 32767};
}

// The window's place goes into small-integer fields: a place beyond them is stored as the
// nearest they hold, and closing the window never fails on it.
void TestSettingsFiles::windowPlaceBeyondTheFieldsIsKeptAtTheEdge()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(QList<int>, stored);
    TempRoot root;
    ProgramSettings written;
    written.setRootFolder(root.path());
    written.resetToDefaults();
    written.WINLEFT = left;
    written.WINTOP = top;
    written.WINWIDTH = width;
    // Both calls write the position: settingsRoundTripWithoutWindow gets WINLEFT back from
    // UpDateOptionsFile alone. The limit therefore has to hold in both, or the second write would
    // undo or fail on what the first stored.
    written.SaveWindowPosition();
    written.UpDateOptionsFile();

    ProgramSettings read;
    read.setRootFolder(root.path());
    read.resetToDefaults();
    read.ReadOptionsFile();
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    QCOMPARE((QList<int>{read.WINLEFT, read.WINTOP, read.WINWIDTH}), stored);
}

// Mixes the two ways of writing Options.cds and expects them to update one record. FontSize goes
// from 14 to 15 and Left becomes 33, with no second record added and the ID still 1.
void TestSettingsFiles::oneRecordAfterRepeatedWrites()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    window.FormShow();
    window.settings().FONT_SIZE = 14;
    window.settings().UpDateOptionsFile();
    window.settings().WINLEFT = 33;
    window.settings().SaveWindowPosition();
    window.settings().FONT_SIZE = 15;
    window.settings().UpDateOptionsFile();
    const QList<QVariantMap> records = readRecords(root.file("Options.cds"));
    QCOMPARE(records.size(), 1);
    QCOMPARE(records[0]["ID"].toInt(), 1);
    QCOMPARE(records[0]["FontSize"].toInt(), 15);
    QCOMPARE(records[0]["Left"].toInt(), 33);
    QCOMPARE(records[0]["FontColor"].toLongLong(), qint64(-16777216));
    QCOMPARE(records[0]["StyleName"].toString(), QStringLiteral("Air.Style"));
    QVERIFY(records[0]["LastUpdated"].toDateTime().isValid());

    // Zero is a fully transparent black that was never saved. Reading the file again replaces it
    // with the stored opaque black.
    window.settings().FONT_COLOR = 0;
    window.ReadOptionsFile();
    QCOMPARE(window.settings().FONT_COLOR, qint32(0xFF000000));

    // Closing a window that has not moved since leaves the file alone.
    const RecordFile::Stamp before = RecordFile::Stamp::of(root.file("Options.cds"));
    // The position in memory equals the one in the file, so this call must not write. The change
    // of WINTOP to 44 afterwards shows that the stamp does notice a real write.
    window.settings().SaveWindowPosition();
    QVERIFY(RecordFile::Stamp::of(root.file("Options.cds")) == before);
    window.settings().WINTOP = 44;
    window.settings().SaveWindowPosition();
    QVERIFY(!(RecordFile::Stamp::of(root.file("Options.cds")) == before));
    QCOMPARE(readRecords(root.file("Options.cds"))[0]["Top"].toInt(), 44);
}

// The key of an outline's options is its full path. The two outlines here share a file name but
// not a folder, so a match on the name alone would mix them up.
void TestSettingsFiles::outlineOptionsKeyedByExactPath()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    window.FormShow();
    const QString path = root.file("Files/Plans.cds");
    const QString elsewhere = root.file("Elsewhere/Plans.cds");

    window.settings().TREEITEM_HEIGHT = 40;
    window.settings().UpDateDataFileOptn(path);
    // The second write for the same path replaces the first: 40 becomes 45 in record 0, while the
    // 55 for the other folder gets a record of its own.
    window.settings().TREEITEM_HEIGHT = 45;
    window.settings().UpDateDataFileOptn(path);
    window.settings().TREEITEM_HEIGHT = 55;
    window.settings().UpDateDataFileOptn(elsewhere);
    QList<QVariantMap> records = readRecords(root.file("DataOptions.cds"));
    QCOMPARE(records.size(), 2);
    QCOMPARE(records[0]["FileLink"].toString(), path);
    QCOMPARE(records[0]["TreeItemHeight"].toInt(), 45);
    QVERIFY(records[0]["LastUpdated"].toDateTime().isValid());
    QCOMPARE(records[1]["FileLink"].toString(), elsewhere);

    // Back to 70, a height stored for neither path, so that the values checked next can only have
    // come from the file.
    window.settings().TREEITEM_HEIGHT = 70;
    window.OpenDataFileOptn(path);
    QCOMPARE(window.settings().TREEITEM_HEIGHT, 45);
    window.OpenDataFileOptn(elsewhere);
    QCOMPARE(window.settings().TREEITEM_HEIGHT, 55);
    window.settings().TREEITEM_HEIGHT = 70;
    window.OpenDataFileOptn(root.file("Files/plans.cds"));   // letter case counts
    QCOMPARE(window.settings().TREEITEM_HEIGHT, 70);

    // A path longer than the key field is found again, and keeps one record.
    const QString longPath = root.file("Files/" + QString(260, QLatin1Char('x')) + ".cds");
    window.settings().TREEITEM_HEIGHT = 33;
    // Written twice on purpose. If the long path were not matched with its stored key, the second
    // write would add a record and the count below would be 4, not 3.
    window.settings().UpDateDataFileOptn(longPath);
    window.settings().UpDateDataFileOptn(longPath);
    window.settings().TREEITEM_HEIGHT = 70;
    window.OpenDataFileOptn(longPath);
    QCOMPARE(window.settings().TREEITEM_HEIGHT, 33);
    QCOMPARE(readRecords(root.file("DataOptions.cds")).size(), 3);
}

void TestSettingsFiles::onlyValuedOutlineOptionsCopied()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    window.FormShow();
    const QString path = root.file("Files/Plans.cds");
    // The record holds a path and a font size only. Opening the outline may change that size to
    // 21, but an empty field must not blank out a setting.
    writeSettings(root.file("DataOptions.cds"), SettingsSchemas::outlineOptions(),
                  {{{"FileLink", path}, {"FontSize", 21}}});
    window.OpenDataFileOptn(path);
    QCOMPARE(window.settings().FONT_SIZE, 21);
    for (const QString &field : kProgramFields) {
        if (field != "FontSize")
            QCOMPARE(windowValue(window, field).toString(), defaultValue(window, field).toString());
    }
}

void TestSettingsFiles::unreadableSettingsReportedOnce_data()
{
    QTest::addColumn<QString>("file");
    // True plants a well-formed table with the fields of an outline, false plants bytes that are
    // no table at all. Both must be refused in the same way.
    QTest::addColumn<bool>("outlineSchema");
    QTest::newRow("Options.cds damaged") << "Options.cds" << false;
    QTest::newRow("Options.cds of other fields") << "Options.cds" << true;
    QTest::newRow("DataOptions.cds damaged") << "DataOptions.cds" << false;
}

void TestSettingsFiles::unreadableSettingsReportedOnce()
{
    QFETCH(QString, file);
    QFETCH(bool, outlineSchema);
    TempRoot root;
    ScriptedDialogs dialogs;
    if (outlineSchema) {
        RecordTable table;
        table.setFieldDefs(OutlineSchema::fields());
        table.setFileName(root.file(file));
        table.createDataSet();
        table.close();
    } else {
        writeBytes(root.file(file), "not a settings file");
    }
    const QByteArray before = fileBytes(root.file(file));

    TOutline1 window;
    window.FormShow();
    // Both files are tried twice in all, yet one warning is expected. In the Options.cds rows this
    // also shows that an absent DataOptions.cds is not reported.
    window.OpenDataFileOptn(root.file("Files/Any.cds"));
    window.ReadOptionsFile();
    window.OpenDataFileOptn(root.file("Files/Any.cds"));
    QCOMPARE(dialogs.warnings().size(), 1);
    QVERIFY2(dialogs.warnings().first().contains(file), qPrintable(dialogs.warnings().first()));
    for (const QString &field : kProgramFields)
        QCOMPARE(windowValue(window, field).toString(), defaultValue(window, field).toString());
    QCOMPARE(window.pos(), QPoint(100, 100));
    // The unreadable file keeps its exact bytes: failing to read it must not lead to replacing it
    // with a fresh one.
    QCOMPARE(fileBytes(root.file(file)), before);
}

void TestSettingsFiles::settingsFileFoundWhateverItsCase()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    writeSettings(root.file("OPTIONS.CDS"), SettingsSchemas::programOptions(), {{{"FontSize", 20}}});
    TOutline1 window;
    window.FormShow();
    QCOMPARE(window.settings().FONT_SIZE, 20);
    window.settings().FONT_SIZE = 22;
    // The write must go to the file that was read, OPTIONS.CDS. Creating Options.cds beside it
    // would leave two settings files where letter case counts.
    window.settings().UpDateOptionsFile();
    const QStringList files = QDir(root.path()).entryList(QDir::Files);
    QVERIFY2(!files.contains("Options.cds"), qPrintable(files.join(", ")));
    QCOMPARE(readRecords(root.file("OPTIONS.CDS"))[0]["FontSize"].toInt(), 22);
}

void TestSettingsFiles::longFontNameKeptWhole_data()
{
    QTest::addColumn<bool>("programOptions");
    QTest::addColumn<bool>("olderFile");
    QTest::newRow("program options") << true << false;
    QTest::newRow("program options, file of the 20-character layout") << true << true;
    QTest::newRow("outline options") << false << false;
    QTest::newRow("outline options, file of the 20-character layout") << false << true;
}

// A family name longer than 20 characters comes back whole. A file written when the name was
// 20 characters wide is still read, is not rewritten by reading, and takes the whole name at
// the next write (in the wider layout), keeping its other values.
void TestSettingsFiles::longFontNameKeptWhole()
{
    QFETCH(bool, programOptions);
    QFETCH(bool, olderFile);
    TempRoot root;
    ScriptedDialogs dialogs;
    const QString file = root.file(programOptions ? "Options.cds" : "DataOptions.cds");
    const QString outline = root.file("Files/Plans.cds");
    // This name has 25 characters. Cut to the 20 of the older layout it would end in "Narrow [".
    const QString family = QStringLiteral("Nimbus Sans Narrow [UKWN]");
    Schema schema = programOptions ? SettingsSchemas::programOptions() : SettingsSchemas::outlineOptions();
    if (olderFile) {
        // The loop takes references because it narrows the field in this local copy of the schema;
        // the current layout is left as it is.
        for (FieldDef &field : schema) {
            if (field.name == "FontName")
                field.size = 20;
        }
        // The font name fits in 20 characters, and the size 19 differs from the default 12, so
        // both can be recognised as read from this file.
        QVariantMap record = {{"FontSize", 19}, {"FontName", "Liberation Sans"}};
        if (!programOptions)
            record["FileLink"] = outline;
        writeSettings(file, schema, {record});
    }
    const QByteArray before = fileBytes(file);

    TOutline1 window;
    window.FormShow();
    // For an outline the program options are read first and the outline's own values are laid over
    // them. The other order would let the program's values win.
    auto read = [&] {
        window.ReadOptionsFile();
        if (!programOptions)
            window.OpenDataFileOptn(outline);
    };
    read();
    QVERIFY(dialogs.warnings().isEmpty());
    if (olderFile) {
        QCOMPARE(window.settings().FONT_NAME, QStringLiteral("Liberation Sans"));
        QCOMPARE(window.settings().FONT_SIZE, 19);
        QCOMPARE(fileBytes(file), before);
    }

    window.settings().FONT_NAME = family;
    if (programOptions)
        window.settings().UpDateOptionsFile();
    else
        window.settings().UpDateDataFileOptn(outline);
    // Memory goes back to the defaults, so the long name can only return from the file. The size
    // does too: 19 if the older record kept its value, otherwise the default 12.
    window.settings().FONT_NAME = QStringLiteral("Arial");
    window.settings().FONT_SIZE = 12;
    read();
    QCOMPARE(window.settings().FONT_NAME, family);
    QCOMPARE(window.settings().FONT_SIZE, olderFile ? 19 : 12);
    QCOMPARE(readRecords(file).size(), 1);
    RecordTable table;
    table.setFileName(file);
    table.open();
    // After the write the file has the current layout in all four rows, including those that began
    // with the narrow name field.
    QCOMPARE(table.fieldDefs(),
             programOptions ? SettingsSchemas::programOptions() : SettingsSchemas::outlineOptions());
}

void TestSettingsFiles::styleAppliedWhenItExists()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    const QByteArray sheet = "QPushButton { color: rgb(1, 2, 3); }";
    QDir(root.path()).mkpath("Styles");
    // Air.Style is the default style name, so the window picks this sheet up without an
    // Options.cds that names it.
    writeBytes(root.file("Styles/Air.Style"), sheet);
    // The style sheet belongs to the application and not to a window. It is cleared here so that
    // nothing set earlier can pass for the sheet under test.
    qApp->setStyleSheet(QString());
    {
        TOutline1 window;
        window.FormShow();
        QCOMPARE(StyleFile::current(), QString::fromUtf8(sheet));
        qApp->setStyleSheet(QString());
        // A style without a file keeps its name in the settings but applies nothing: the sheet
        // cleared just before stays empty.
        window.settings().STYLE_NAME = QStringLiteral("Missing.Style");
        window.settings().UpDateOptionsFile();
        window.ReadOptionsFile();
        QCOMPARE(window.settings().STYLE_NAME, QStringLiteral("Missing.Style"));
        QVERIFY(StyleFile::current().isEmpty());
    }
    qApp->setStyleSheet(QString());
}

// Supplies main() with a QApplication, which the windows need. The moc include follows because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSettingsFiles)
#include "tst_settingsfiles.moc"
