// The outline report drawn on a recording canvas, the look of the real canvas, and the print
// window writing a PDF when no printer is installed.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "help/THelpWin1.h"
#include "platform/Clock.h"
#include "platform/LinkOpener.h"
#include "platform/ScriptedDialogs.h"
#include "print/OutlineReport.h"
#include "print/PdfCanvas.h"
#include "print/RecordingCanvas.h"
#include "print/TPrntOutLne1.h"
#include "storage/OutlineSchema.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime printedAt(QDate(2026, 12, 15), QTime(14, 3, 7));

// One outline record; empty texts and a null photo leave their fields null.
struct Rec
{
    Rec(const QString &name, int level = 1, const QString &description = {}, const QString &comments = {},
        const QByteArray &photo = {}, const QString &fullPath = {})
        : name(name), level(level), description(description), comments(comments), photo(photo), fullPath(fullPath)
    {
    }

    QString name;
    int level;
    QString description;
    QString comments;
    QByteArray photo;
    QString fullPath;
};

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray redPhoto()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    return pngOf(image);
}

// An open outline table in a temporary folder.
struct OutlineTable
{
    QTemporaryDir dir;
    RecordTable table;

    OutlineTable()
    {
        table.setFieldDefs(OutlineSchema::fields());
        table.setFileName(dir.filePath(QStringLiteral("Test.cds")));
        table.createDataSet();
    }

    void add(const Rec &rec) { addRecord(table, rec); }

    static void addRecord(RecordTable &table, const Rec &rec)
    {
        table.append();
        if (!rec.name.isEmpty())
            table.setValue(QStringLiteral("Name"), rec.name);
        table.setValue(QStringLiteral("FullPath"), rec.fullPath.isEmpty() ? rec.name : rec.fullPath);
        if (!rec.description.isEmpty())
            table.setValue(QStringLiteral("Description"), rec.description);
        if (!rec.comments.isEmpty())
            table.setValue(QStringLiteral("Comments"), rec.comments);
        if (!rec.photo.isNull())
            table.setPictureBytes(QStringLiteral("Photo"), rec.photo);
        table.setValue(QStringLiteral("Level"), rec.level);
        table.setValue(QStringLiteral("DateCreated"), printedAt);
        table.post();
    }

    void addPlain(int count)
    {
        for (int i = 0; i < count; ++i)
            add({QStringLiteral("Item %1").arg(i)});
    }

    // The report on a page of 8.3 by 10.8 inches at 300 units per inch, so an inch is 300 units.
    RecordingCanvas print(int factor = 3, const QString &fontName = QStringLiteral("Arial"))
    {
        RecordingCanvas canvas;
        OutlineReport report(canvas);
        report.setFontFactor(factor);
        report.setFontName(fontName);
        report.setClock([] { return printedAt; });
        report.PrintReport(table);
        return canvas;
    }
};

// The one text drawn that reads `text`; fails the test when there is not exactly one.
RecordingCanvas::Text only(const RecordingCanvas &canvas, const QString &text)
{
    const QList<RecordingCanvas::Text> found = canvas.textsReading(text);
    if (found.size() != 1)
        QTest::qFail(qPrintable(QStringLiteral("\"%1\" drawn %2 times").arg(text).arg(found.size())), __FILE__,
                     __LINE__);
    return found.value(0);
}

// The date column's text of the table's first record.
QString dateCreated(RecordTable &table)
{
    table.first();
    return table.text(QStringLiteral("DateCreated"));
}

QString dateText()
{
    return QLocale::system().toString(printedAt.date(), QLocale::ShortFormat);
}

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void header_data();
    void header();
    void firstPageHasNoBlankPage();
    void nameIndentedByLevel_data();
    void nameIndentedByLevel();
    void columnsAreCut_data();
    void columnsAreCut();
    void commentLines_data();
    void commentLines();
    void photoStep_data();
    void photoStep();
    void pageBreakBelowLimit();
    void nothingToPrint_data();
    void nothingToPrint();
    void groupedByLevelAfterSave();

    void pdfCanvasProportions();

    void windowShowsOutlineAndResetsFactor();
    void helpButtonSetsFlagUntilClose();
    void windowWithNothingToPrint_data();
    void windowWithNothingToPrint();
    void windowWritesPdfWithoutPrinter();
};

// No test sends a page to a real printer.
void TestPrint::initTestCase()
{
    TPrntOutLne1::setPrintersIgnored(true);
}

// ---- The report on a recording canvas -----------------------------------------------------

void TestPrint::header_data()
{
    QTest::addColumn<int>("factor");
    QTest::newRow("factor 2") << 2;
    QTest::newRow("factor 7") << 7;
}

void TestPrint::header()
{
    QFETCH(int, factor);
    OutlineTable outline;
    outline.add({QStringLiteral("First")});
    const RecordingCanvas canvas = outline.print(factor);

    // Positions in inches times 300.
    struct Expected
    {
        QString text;
        int x, y, size;
    };
    const QString time = Clock::dateTimeText(printedAt).mid(dateText().size() + 1);
    const QList<Expected> expected = {
        {QStringLiteral("Date"), 60, 90, 9},
        {dateText(), 240, 90, 9},
        {QStringLiteral("Time"), 60, 126, 9},
        {time, 240, 126, 9},
        {QStringLiteral("Page No."), 2100, 60, 9},
        {QStringLiteral("1"), 2340, 60, 9},
        {QStringLiteral("Outline Name"), 60, 210, 13},
        {QStringLiteral("Outline Description"), 540, 210, 13},
        {QStringLiteral("Outline Comments"), 990, 210, 13},
        {QStringLiteral("Date Created"), 2130, 210, 13},
        {QString(152, QLatin1Char('-')), 30, 255, 13},
    };
    for (const Expected &e : expected) {
        const RecordingCanvas::Text drawn = only(canvas, e.text);
        QCOMPARE(drawn.x, e.x);
        QCOMPARE(drawn.y, e.y);
        QCOMPARE(drawn.fontSize, e.size * factor);
    }
    QVERIFY(!time.isEmpty());

    // The title is centred on the page by its measured width: 14 characters of half a font height.
    const RecordingCanvas::Text title = only(canvas, QStringLiteral("Outline Report"));
    const double width = 14 * (16.0 * factor * 300 / 288) / 2;
    QCOMPARE(title.x, qRound((2490 - width) / 2));
    QCOMPARE(title.y, 105);
    QCOMPARE(title.fontSize, 16 * factor);
    QCOMPARE(title.rect.width(), qRound(width));

    QCOMPARE(only(canvas, QStringLiteral("First")).fontSize, 11 * factor);
}

void TestPrint::firstPageHasNoBlankPage()
{
    OutlineTable outline;
    outline.add({QStringLiteral("First")});
    outline.add({QStringLiteral("Second")});
    const RecordingCanvas canvas = outline.print();

    QVERIFY(canvas.begun);
    QVERIFY(canvas.ended);
    QCOMPARE(canvas.title, QStringLiteral("Outline Report"));
    QCOMPARE(canvas.pages, 1);
    QCOMPARE(canvas.texts.first().text, QStringLiteral("Date"));
    for (const RecordingCanvas::Text &text : canvas.texts)
        QCOMPARE(text.page, 1);
    // The first record 0.2 inch below 0.95 inch, the next 0.2 inch lower.
    QCOMPARE(only(canvas, QStringLiteral("First")).y, 345);
    QCOMPARE(only(canvas, QStringLiteral("Second")).y, 405);
    QVERIFY(outline.table.eof());
}

void TestPrint::nameIndentedByLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("x");
    QTest::newRow("level 1 at 0.32 inch") << 1 << 96;
    QTest::newRow("level 3 at 0.52 inch") << 3 << 156;
    QTest::newRow("level 12 at 1.42 inches") << 12 << 426;
}

void TestPrint::nameIndentedByLevel()
{
    QFETCH(int, level);
    QFETCH(int, x);
    OutlineTable outline;
    outline.add({QStringLiteral("Name"), level, QStringLiteral("Description")});
    const RecordingCanvas canvas = outline.print();
    QCOMPARE(only(canvas, QStringLiteral("Name")).x, x);
    QCOMPARE(only(canvas, QStringLiteral("Description")).x, 540);
}

void TestPrint::columnsAreCut_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<int>("x");

    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN");
    const QString comment = QString(120, QLatin1Char('c')) + QString(130, QLatin1Char('d'));
    QString smiles;
    for (int i = 0; i < 30; ++i)
        smiles += QString::fromUcs4(U"\U0001F600");
    QTest::newRow("name of 30 keeps 25") << "Name" << letters.left(30) << letters.left(25) << 96;
    QTest::newRow("name counts characters") << "Name" << smiles << smiles.left(50) << 96;
    QTest::newRow("description of 50 keeps 35") << "Description" << letters << letters.left(35) << 540;
    QTest::newRow("comment line of 250 keeps 200") << "Comments" << comment << comment.left(200) << 1230;
}

void TestPrint::columnsAreCut()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, printed);
    QFETCH(int, x);
    OutlineTable outline;
    outline.add({QStringLiteral("Item")});
    outline.table.first();
    outline.table.setValue(field, value);
    outline.table.post();
    const RecordingCanvas canvas = outline.print();
    const RecordingCanvas::Text drawn = only(canvas, printed);
    QCOMPARE(drawn.x, x);
    QCOMPARE(drawn.y, 345);
}

void TestPrint::commentLines_data()
{
    QTest::addColumn<QString>("comments");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<int>("dateY");
    QTest::addColumn<int>("nextY");

    // The record starts at 1.15 inches; the next record 0.2 inch below where this one ends.
    QTest::newRow("one line") << "one" << QStringList{"one"} << 345 << 405;
    QTest::newRow("two lines") << "one\r\ntwo" << QStringList{"one", "two"} << 420 << 480;
    QTest::newRow("three lines: two print, no extra step")
        << "one\ntwo\nthree" << QStringList{"one", "two"} << 420 << 480;
    QTest::newRow("closing line break starts no line")
        << "one\r\ntwo\r\nthree\r\n" << QStringList{"one", "two"} << 420 << 480;
    QTest::newRow("four lines add an inch") << "1\n2\n3\n4" << QStringList{"1", "2"} << 420 << 780;
    QTest::newRow("eleven lines add two inches")
        << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11" << QStringList{"1", "2"} << 420 << 1080;
}

void TestPrint::commentLines()
{
    QFETCH(QString, comments);
    QFETCH(QStringList, printed);
    QFETCH(int, dateY);
    QFETCH(int, nextY);
    OutlineTable outline;
    outline.add({QStringLiteral("Item"), 1, QString(), comments});
    outline.add({QStringLiteral("Next")});
    const QString date = dateCreated(outline.table);
    const RecordingCanvas canvas = outline.print();

    QStringList drawn;
    for (const RecordingCanvas::Text &text : canvas.texts) {
        if (text.x == 1230) {
            QCOMPARE(text.y, 345 + 75 * drawn.size());
            drawn << text.text;
        }
    }
    QCOMPARE(drawn, printed);
    const QList<RecordingCanvas::Text> dates = canvas.textsReading(date);
    QCOMPARE(dates.size(), 2);
    QCOMPARE(dates.first().x, 2040);
    QCOMPARE(dates.first().y, dateY);
    QCOMPARE(only(canvas, QStringLiteral("Next")).y, nextY);
}

void TestPrint::photoStep_data()
{
    QTest::addColumn<QByteArray>("photo");
    QTest::addColumn<QString>("comments");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("nextY");

    // The box is 0.7 inch from where the record stands; then 0.35 inch down, then the next record.
    QTest::newRow("photo") << redPhoto() << QString() << 1 << 345 << 510;
    QTest::newRow("photo beside two comment lines") << redPhoto() << "one\ntwo" << 1 << 420 << 585;
    QTest::newRow("picture that does not decode") << QByteArray("not a picture") << QString() << 0 << 345 << 510;
}

void TestPrint::photoStep()
{
    QFETCH(QByteArray, photo);
    QFETCH(QString, comments);
    QFETCH(int, pictures);
    QFETCH(int, top);
    QFETCH(int, nextY);
    OutlineTable outline;
    outline.add({QStringLiteral("Item"), 1, QString(), comments, photo});
    outline.add({QStringLiteral("Next")});
    const QString date = dateCreated(outline.table);
    const RecordingCanvas canvas = outline.print();

    QCOMPARE(canvas.pictures.size(), pictures);
    if (pictures) {
        QCOMPARE(canvas.pictures.first().rect, QRect(1800, top, 210, 210));
        QCOMPARE(canvas.pictures.first().pictureSize, QSize(40, 20));
    }
    // The date stays on the record's last text line.
    QCOMPARE(canvas.textsReading(date).value(0).y, top);
    QCOMPARE(only(canvas, QStringLiteral("Next")).y, nextY);
}

void TestPrint::pageBreakBelowLimit()
{
    OutlineTable outline;
    // 0.95 + 0.55 (a photo record) + 39 × 0.2 reaches 9.3 inches exactly: not below the limit.
    outline.add({QStringLiteral("Photo"), 1, QString(), QString(), redPhoto()});
    outline.addPlain(39);
    outline.add({QStringLiteral("At the limit"), 2, QString(), QStringLiteral("one\ntwo")});
    outline.add({QStringLiteral("Below the limit")});
    const RecordingCanvas canvas = outline.print(3, QStringLiteral("Liberation Serif"));

    QCOMPARE(canvas.pages, 2);
    const RecordingCanvas::Text atLimit = only(canvas, QStringLiteral("At the limit"));
    QCOMPARE(atLimit.page, 1);
    QCOMPARE(atLimit.y, 2850);   // 9.5 inches, and its second line below it on the same page
    QCOMPARE(only(canvas, QStringLiteral("two")).page, 1);
    QCOMPARE(only(canvas, QStringLiteral("two")).y, 2925);

    const RecordingCanvas::Text below = only(canvas, QStringLiteral("Below the limit"));
    QCOMPARE(below.page, 2);
    QCOMPARE(below.y, 345);
    const QList<RecordingCanvas::Text> pageNumbers = canvas.textsReading(QStringLiteral("Page No."));
    QCOMPARE(pageNumbers.size(), 2);
    QCOMPARE(pageNumbers.at(1).page, 2);
    QCOMPARE(only(canvas, QStringLiteral("2")).page, 2);
    // The header keeps the canvas's font family: its default first, the record font's after.
    QCOMPARE(pageNumbers.at(0).family, QStringLiteral("Arial"));
    QCOMPARE(pageNumbers.at(1).family, QStringLiteral("Liberation Serif"));
    QCOMPARE(below.family, QStringLiteral("Liberation Serif"));
}

void TestPrint::nothingToPrint_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("no records") << true;
    QTest::newRow("table closed") << false;
}

void TestPrint::nothingToPrint()
{
    QFETCH(bool, open);
    OutlineTable outline;
    if (!open)
        outline.table.discard();
    RecordingCanvas canvas;
    OutlineReport report(canvas);
    QCOMPARE(report.PrintReport(outline.table), 0);
    QVERIFY(canvas.untouched());
}

void TestPrint::groupedByLevelAfterSave()
{
    OutlineTable outline;
    // Depth-first record order, as a save writes it; the save leaves the table ordered by level.
    outline.add({QStringLiteral("Alpha"), 1, {}, {}, {}, QStringLiteral("Alpha")});
    outline.add({QStringLiteral("Beta"), 2, {}, {}, {}, QStringLiteral("Alpha^Beta")});
    outline.add({QStringLiteral("Gamma"), 3, {}, {}, {}, QStringLiteral("Alpha^Beta^Gamma")});
    outline.add({QStringLiteral("Delta"), 1, {}, {}, {}, QStringLiteral("Delta")});
    outline.add({QStringLiteral("Epsilon"), 2, {}, {}, {}, QStringLiteral("Delta^Epsilon")});
    outline.table.setIndexFieldNames(QStringLiteral("Level;FullPath"));
    const RecordingCanvas canvas = outline.print();

    QStringList names;
    int lastY = 0;
    for (const RecordingCanvas::Text &text : canvas.texts) {
        if (text.y > 255 && text.x < 540) {
            QVERIFY(text.y > lastY);
            lastY = text.y;
            names << text.text;
        }
    }
    QCOMPARE(names, (QStringList{"Alpha", "Delta", "Beta", "Epsilon", "Gamma"}));
}

// ---- The look of the real canvas ----------------------------------------------------------

// At factor 3 the rule spans most of the page without running off it, and record lines
// 0.2 inch apart do not overlap.
void TestPrint::pdfCanvasProportions()
{
    QTemporaryDir dir;
    PdfCanvas canvas(dir.filePath(QStringLiteral("look.pdf")));
    canvas.beginDocument(QStringLiteral("Look"));
    const QSize page = canvas.pageSize();
    canvas.setFontSize(13 * 3);
    const double rule = canvas.textSize(QString(152, QLatin1Char('-'))).width();
    const double ruleLeft = page.width() * 0.1 / 8.3;
    QVERIFY2(ruleLeft + rule < page.width(), qPrintable(QStringLiteral("rule %1 of %2").arg(rule).arg(page.width())));
    QVERIFY(ruleLeft + rule > 0.75 * page.width());
    canvas.setFontSize(11 * 3);
    QVERIFY(canvas.textSize(QStringLiteral("Ág")).height() < page.height() * 0.2 / 10.8);
    canvas.endDocument();
}

// ---- The print window ---------------------------------------------------------------------

namespace {

struct WindowFixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    THelpWin1 help;
    TPrntOutLne1 print;
    QList<QUrl> opened;

    WindowFixture()
    {
        window.FONT_NAME = QStringLiteral("Arial");
        LinkOpener::setRecorder([this](const QUrl &url) { opened << url; });
    }
    ~WindowFixture() { LinkOpener::setRecorder(nullptr); }

    void openTable(const QList<Rec> &records)
    {
        RecordTable &table = window.ClientDataSet1;
        table.setFieldDefs(OutlineSchema::fields());
        window.CURRFILE_NAME = root.file(QStringLiteral("Files/Todo.cds"));
        table.setFileName(window.CURRFILE_NAME);
        table.createDataSet();
        for (const Rec &rec : records)
            OutlineTable::addRecord(table, rec);
    }

    QStringList rootFiles() const { return QDir(root.path()).entryList(QDir::Files); }
};

} // namespace

void TestPrint::windowShowsOutlineAndResetsFactor()
{
    WindowFixture f;
    QCOMPARE(f.print.windowTitle(), QStringLiteral("Print Outline"));
    QCOMPARE(f.print.size(), QSize(442, 259));
    QCOMPARE(f.print.Label18->text(), QStringLiteral("Select Font Size for Printout:"));
    QCOMPARE(f.print.SpinBox2->minimum(), 2);
    QCOMPARE(f.print.SpinBox2->maximum(), 7);
    QCOMPARE(f.print.SpinBox2->value(), 3);

    f.print.show();
    QCOMPARE(f.print.Label1->text(), QStringLiteral("Please Select Outline File to Print"));
    f.print.SpinBox2->setValue(5);
    QCOMPARE(f.print.MULTPLYFONT, 5);
    f.print.close();

    f.window.CURRFILE_NAME = f.root.file(QStringLiteral("Files/Todo.cds"));
    f.print.show();
    QCOMPARE(f.print.Label1->text(), QStringLiteral("Print Outline - ") + f.window.CURRFILE_NAME);
    QCOMPARE(f.print.MULTPLYFONT, 3);
    QCOMPARE(f.print.SpinBox2->value(), 5);
}

void TestPrint::helpButtonSetsFlagUntilClose()
{
    WindowFixture f;
    f.print.show();
    QTest::mouseClick(f.print.HelpBtn, Qt::LeftButton);
    QVERIFY(f.window.FRMPRINT_FLG);
    QVERIFY(f.help.isVisible());
    QTest::mouseClick(f.print.HelpBtn, Qt::LeftButton);
    QVERIFY(f.help.isVisible());
    f.print.close();
    QVERIFY(!f.window.FRMPRINT_FLG);
}

void TestPrint::windowWithNothingToPrint_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("status");
    QTest::newRow("no outline open") << false << "No Outline File is open: nothing printed.";
    QTest::newRow("no records") << true << "The Outline has no records: nothing printed.";
}

void TestPrint::windowWithNothingToPrint()
{
    QFETCH(bool, open);
    QFETCH(QString, status);
    WindowFixture f;
    if (open)
        f.openTable({});
    f.print.show();
    QTest::mouseClick(f.print.OKBtn, Qt::LeftButton);

    QCOMPARE(f.window.Label1->text(), status);
    QVERIFY(f.rootFiles().filter(QStringLiteral(".pdf")).isEmpty());
    QVERIFY(f.opened.isEmpty());
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(!f.print.isVisible());
}

void TestPrint::windowWritesPdfWithoutPrinter()
{
    WindowFixture f;
    QList<Rec> records;
    records << Rec{QStringLiteral("Garden"), 1, QStringLiteral("Plans for spring"), QStringLiteral("Seeds\nTools")};
    records << Rec{QStringLiteral("Roses"), 2, QStringLiteral("Red ones"), QString(), redPhoto()};
    for (int i = 0; i < 60; ++i)
        records << Rec{QStringLiteral("Bed %1").arg(i), 3};
    f.openTable(records);
    RecordTable &table = f.window.ClientDataSet1;
    QVERIFY(table.locate(QStringLiteral("ID"), 2));
    f.print.show();
    f.print.SpinBox2->setValue(2);
    QTest::mouseClick(f.print.OKBtn, Qt::LeftButton);

    // The panel's record is current again, so its next edit does not go into the last record.
    QVERIFY(!table.eof());
    QCOMPARE(table.value(QStringLiteral("Name")).toString(), QStringLiteral("Roses"));

    const QString pdf = QDir(f.root.path()).filePath(QStringLiteral("Todo Report.pdf"));
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(f.opened, QList<QUrl>{QUrl::fromLocalFile(pdf)});
    QCOMPARE(f.window.Label1->text(),
             QStringLiteral("No printer installed: Outline Report saved as ") + QDir::toNativeSeparators(pdf));
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(!f.print.isVisible());

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char *expected : {"Outline Report", "Page No.", "Outline Comments", "Garden", "Plans for spring",
                                 "Seeds", "Tools", "Roses", "Bed 0", "Bed 59"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    QCOMPARE(text.count(QStringLiteral("Page No.")), 2);   // 62 records at factor 2
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Page No\\.\\s+2"))));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
