// The outline report drawn on a recording canvas and written as PDF, and the print window.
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
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A fixed moment serves both as the report's clock and as DateCreated of the records, so expected
// dates and times can be computed from it and no test depends on when it runs.
const QDateTime printedAt(QDate(2026, 12, 15), QTime(14, 3, 7));

// One outline record; empty texts and a null photo leave their fields null. `path` is the
// position path a save writes (Index1, Index2, …); empty leaves those fields null.
struct Rec
{
    // The constructor is not explicit and has defaults after the name, so tests can write a record
    // as a braced list: {"First"} is a level 1 item with null texts, no photo and no path.
    Rec(const QString &name, int level = 1, const QString &description = {}, const QString &comments = {},
        const QByteArray &photo = {}, const QList<int> &path = {})
        : name(name), level(level), description(description), comments(comments), photo(photo), path(path)
    {
    }

    QString name;
    int level;
    QString description;
    QString comments;
    QByteArray photo;
    QList<int> path;
};

QByteArray pngOf(const QImage &image)
{
    // The buffer writes straight into `bytes`, so the encoded picture is complete once save()
    // returns. The format is named because a buffer has no file extension to take it from.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray photoOf(QSize size, Qt::GlobalColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return pngOf(image);
}

QByteArray redPhoto()
{
    // Twice as wide as high, so scaling it into a square box shows whether the proportions are
    // kept: in a box of 210 units it becomes 210 × 105.
    return photoOf(QSize(40, 20));
}

// An open outline table in a temporary folder.
struct OutlineTable
{
    // Declared before the table, so it is destroyed after it: the folder still exists while the
    // table is being torn down.
    QTemporaryDir dir;
    RecordTable table;

    OutlineTable()
    {
        // Fields and file name are set before createDataSet(), and the table is open for append()
        // as soon as the constructor ends. A test that wants it closed has to call discard().
        table.setFieldDefs(OutlineSchema::fields());
        table.setFileName(dir.filePath(QStringLiteral("Test.cds")));
        table.createDataSet();
    }

    void add(const Rec &rec) { addRecord(table, rec); }

    // Static and given its table, so that WindowFixture can fill a table of its own with the same
    // rules for null fields.
    static void addRecord(RecordTable &table, const Rec &rec)
    {
        table.append();
        if (!rec.name.isEmpty())
            table.setValue(QStringLiteral("Name"), rec.name);
        // FullPath gets the bare name here, not a path through the parents. A table ordered by
        // "Level;FullPath" is therefore sorted by name within each level.
        table.setValue(QStringLiteral("FullPath"), rec.name);
        if (!rec.description.isEmpty())
            table.setValue(QStringLiteral("Description"), rec.description);
        if (!rec.comments.isEmpty())
            table.setValue(QStringLiteral("Comments"), rec.comments);
        // The test is for null, not for empty: a QByteArray that holds bytes which are no picture
        // is still stored, which the test with an undecodable photo needs.
        if (!rec.photo.isNull())
            table.setPictureBytes(QStringLiteral("Photo"), rec.photo);
        table.setValue(QStringLiteral("Level"), rec.level);
        // The first number goes to Index1, the next to Index2 and so on. A path {0, 1} sets Index1
        // to 0 and Index2 to 1, and deeper index fields stay null.
        for (int depth = 0; depth < rec.path.size(); ++depth)
            table.setValue(QStringLiteral("Index%1").arg(depth + 1), rec.path.at(depth));
        table.setValue(QStringLiteral("DateCreated"), printedAt);
        table.post();
    }

    void addPlain(int count)
    {
        // Names count from 0 and the records carry no path, so the last of 38 is "Item 37". None
        // of these names is a bare number, so a page number can still be looked up by its text.
        for (int i = 0; i < count; ++i)
            add({QStringLiteral("Item %1").arg(i)});
    }

    // The report on a page of 8.3 by 10.8 inches at 300 units per inch, so an inch is 300 units.
    RecordingCanvas print(int factor = 3, const QString &fontName = QStringLiteral("Arial"))
    {
        // The canvas is returned by value and outlives the report that drew on it, so a test
        // inspects a finished recording. The page is 2490 by 3240 units, and positions in the
        // tests are inches times 300.
        RecordingCanvas canvas;
        OutlineReport report(canvas);
        report.setFontFactor(factor);
        report.setFontName(fontName);
        report.setClock([] { return printedAt; });
        report.PrintReport(table);
        return canvas;
    }
};

// An outline with long texts, deep levels and photos of every shape.
void addHardRecords(OutlineTable &outline)
{
    // A photo four times as wide as high, and comments with Windows line breaks whose first
    // paragraph is too long for its column. Later tests look up the words "Garden", "Plans" and
    // "Seeds" from this record.
    outline.add({QStringLiteral("Garden plans for the year"), 1,
                 QStringLiteral("Plans for spring, summer and autumn beds"),
                 QStringLiteral("Seeds to order in January, before the catalogues run out of the early "
                                "kinds\r\nTools: spade, rake, hoe, fork and the long-handled shears\r\n"
                                "third line\r\nfourth line"),
                 photoOf(QSize(400, 100)), {0}});
    // The opposite shape to the record above, a photo four times as high as wide, on the child of
    // that record.
    outline.add({QStringLiteral("Roses"), 2, QStringLiteral("Red ones by the fence"), QString(),
                 photoOf(QSize(30, 120), Qt::blue), {0, 0}});
    // Name and description are single words without a blank, so they cannot be wrapped and have to
    // be cut when they are wider than their column.
    outline.add({QStringLiteral("Supercalifragilisticexpialidocious"), 3,
                 QStringLiteral("Averyveryverylongwordwithoutanyblanksinsideit"), QStringLiteral("x"), QByteArray(),
                 {0, 0, 0}});
    // Starts as the path of the level 3 item. Each pass of the loop adds one more 0, so every new
    // item is the first child of the one before, down to level 12.
    QList<int> path = {0, 0, 0};
    for (int level = 4; level <= 12; ++level) {
        // Extended before the record is added, so that the length of the path equals the level: at
        // level 4 it is {0, 0, 0, 0}. Photos go to levels 6, 9 and 12.
        path << 0;
        outline.add({QStringLiteral("Level %1 item with a name").arg(level), level,
                     QStringLiteral("Described at level %1").arg(level), QStringLiteral("one\ntwo"),
                     level % 3 == 0 ? photoOf(QSize(50, 50), Qt::green) : QByteArray(), path});
    }
    // Forty top-level items follow the first tree, at positions 1 to 40 because position 0 is
    // taken by "Garden plans for the year". They carry the report past its first page, and their
    // "Short" marks where the description column begins.
    for (int i = 0; i < 40; ++i)
        outline.add({QStringLiteral("Plain %1").arg(i), 1, QStringLiteral("Short"), QString(), QByteArray(), {i + 1}});
}

// The one text drawn that reads `text`; fails the test when there is not exactly one.
RecordingCanvas::Text only(const RecordingCanvas &canvas, const QString &text)
{
    // Looks at the texts of every page, so a string that the header repeats on each page counts
    // once per page and fails here in a report of several pages.
    const QList<RecordingCanvas::Text> found = canvas.textsReading(text);
    // qFail() records the failure but does not leave this function or the calling test. The
    // location it reports is this helper, so the message names the text that was looked for.
    if (found.size() != 1)
        QTest::qFail(qPrintable(QStringLiteral("\"%1\" drawn %2 times").arg(text).arg(found.size())), __FILE__,
                     __LINE__);
    // value(0) gives a default Text when nothing was found, where at(0) would assert or read past
    // the end. The caller then goes on with it although the test has already failed.
    return found.value(0);
}

QString dateText()
{
    // Follows the locale of the machine, as the expected header does. Its length is also used to
    // split the time off the combined date and time text.
    return QLocale::system().toString(printedAt.date(), QLocale::ShortFormat);
}

// A rectangle one unit smaller on every side: neighbours placed edge to edge after rounding
// do not count as overlapping.
QRect inner(const QRect &rect)
{
    // With edges shared after rounding, two plain rectangles could intersect by a single unit.
    // Taking one unit off each side of both lets such neighbours pass while a real overlap is
    // still found.
    return rect.adjusted(1, 1, -1, -1);
}

// ---- PDF text positions, as pdftotext -bbox gives them -----------------------------------

struct Word
{
    // Pages count from 1, so a Word left at page 0 is one that was not found.
    int page = 0;
    QRectF box;   // in points
    QString text;
};

struct PdfWords
{
    // Overwritten by each page tag, so it holds the size of the last page. That is enough for a
    // report whose pages are the same size.
    QSizeF page;   // in points
    QList<Word> words;
};

// Runs pdftotext and turns its output into words with page numbers. A missing tool, a failed run
// or a timeout gives an empty list, which callers have to tell apart from a PDF with words.
PdfWords pdfWords(const QString &pdf)
{
    PdfWords result;
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                  {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // waitForFinished() returns false both when the program could not be started and when it needs
    // more than 60 seconds.
    if (!process.waitForFinished(60000))
        return result;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression pageTag(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    // The tool writes one tag a line, so a line is either a page, a word or something to skip. A
    // page tag comes before the words of its page, which is why the counter can simply be raised
    // there.
    for (const QString &line : html.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch match = pageTag.match(line); match.hasMatch()) {
            ++page;
            result.page = QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
        } else if (const QRegularExpressionMatch word = wordTag.match(line); word.hasMatch()) {
            const QPointF topLeft(word.captured(1).toDouble(), word.captured(2).toDouble());
            const QPointF bottomRight(word.captured(3).toDouble(), word.captured(4).toDouble());
            QString text = word.captured(5);
            // The output is HTML, where an ampersand in the text is written as an entity. It is
            // turned back so that tests can compare with the text as printed.
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            result.words.append({page, QRectF(topLeft, bottomRight), text});
        }
    }
    return result;
}

// The first word on page 1 that reads `text`.
Word firstWord(const PdfWords &pdf, const QString &text)
{
    // The whole word has to match, with its case and its punctuation. Without a match the result
    // has page 0 and an empty box at the origin.
    for (const Word &word : pdf.words) {
        if (word.page == 1 && word.text == text)
            return word;
    }
    return {};
}

} // namespace

// QtTest calls the private slots in the order they are declared, and runs a slot once for each row
// of the slot of the same name ending in _data. A slot added without its entry here is never run.
class TestPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    // The report on a recording canvas
    void headerAtClassicPlaces_data();
    void headerAtClassicPlaces();
    void firstPageHasNoBlankPage();
    void nameIndentedByLevel_data();
    void nameIndentedByLevel();
    void columnsAreCut_data();
    void columnsAreCut();
    void commentLines_data();
    void commentLines();
    void photoKeepsItsShape_data();
    void photoKeepsItsShape();
    void pageBreakBelowLimit();
    void nothingToPrint_data();
    void nothingToPrint();
    void outlineOrder_data();
    void outlineOrder();
    void readableAtEveryFactor_data();
    void readableAtEveryFactor();
    void levelsStayApartAtEveryFactor_data();
    void levelsStayApartAtEveryFactor();
    void headerNamesTheOutlineAndFooterCountsPages();
    void progressAndCancel();

    // The look of the real canvas
    void pdfCanvasProportions();
    void pdfReadableAtEveryFactor_data();
    void pdfReadableAtEveryFactor();

    // The print window
    void windowFactorIsTheBoxValue_data();
    void windowFactorIsTheBoxValue();
    void helpButtonSetsFlagUntilClose();
    void windowWithNothingToPrint_data();
    void windowWithNothingToPrint();
    void windowWritesPdfWithoutPrinter();
    void windowShowsProgressAndCancels_data();
    void windowShowsProgressAndCancels();
    void windowAsksBeforeReplacingAReport_data();
    void windowAsksBeforeReplacingAReport();
    void windowPrintsOutlineOfLongName();
};

// No test sends a page to a real printer.
void TestPrint::initTestCase()
{
    // The setting is static, so it holds for every print window made in this run. It is also what
    // sends the window tests down the path for no printer, where the report is written as a PDF.
    TPrntOutLne1::setPrintersIgnored(true);
}

// ---- The report on a recording canvas -----------------------------------------------------

void TestPrint::headerAtClassicPlaces_data()
{
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("ruleY");
    // The rule stands at 0.85 inch, or lower when the titles need the room. At factor 3 a title
    // line is 1.2 × 13 × 3 × 300 / 288 = 48.75 units high, and 210 + 48.75 rounds to 259. At
    // factor 2 the titles end at 242.5, so 255 stays.
    QTest::newRow("factor 2") << 2 << 255;
    QTest::newRow("factor 3") << 3 << 259;   // just below the column titles
}

// At the usual sizes the header keeps its classic places, the column titles over their columns.
void TestPrint::headerAtClassicPlaces()
{
    QFETCH(int, factor);
    QFETCH(int, ruleY);
    OutlineTable outline;
    // Each text column gets a different text, so that every one of them can be found by its
    // content and compared with the place of its title.
    outline.add({QStringLiteral("First"), 1, QStringLiteral("About it"), QStringLiteral("Remark")});
    const RecordingCanvas canvas = outline.print(factor, QStringLiteral("Liberation Serif"));

    // Positions in inches times 300.
    struct Expected
    {
        QString text;
        int x, y, size;
    };
    // Skips the date and the one character after it, which leaves the time as the header should
    // print it.
    const QString time = Clock::dateTimeText(printedAt).mid(dateText().size() + 1);
    // Sizes are given before the factor. The rule's length depends on it: at factor 3 a hyphen is
    // 20.3 units wide and 118 of them fit 2400 units, while at factor 2 it is 13.5 units wide and
    // the full 152 fit.
    const QList<Expected> expected = {
        {QStringLiteral("Date"), 60, 90, 9},
        {dateText(), 240, 90, 9},
        {QStringLiteral("Time"), 60, 126, 9},
        {time, 240, 126, 9},
        {QStringLiteral("Page No."), 2100, 60, 9},
        {QStringLiteral("1"), 2340, 60, 9},
        {QStringLiteral("Outline Name"), 60, 210, 13},
        {QStringLiteral("Outline Description"), 540, 210, 13},
        {QStringLiteral("Outline Comments"), 1230, 210, 13},
        {QStringLiteral("Date Created"), 2040, 210, 13},
        // 152 hyphens, or as many as fit 8 inches (the test canvas's hyphen is half a font height).
        {QString(qMin(152, int(2400 / (13.0 * factor * 300 / 288 / 2))), QLatin1Char('-')), 30, ruleY, 13},
    };
    for (const Expected &e : expected) {
        // The lookup also proves that the header is drawn once, and that the bare "1" of the page
        // number is not drawn anywhere else.
        const RecordingCanvas::Text drawn = only(canvas, e.text);
        QCOMPARE(drawn.x, e.x);
        QCOMPARE(drawn.y, e.y);
        QCOMPARE(drawn.fontSize, e.size * factor);
        QCOMPARE(drawn.family, QStringLiteral("Liberation Serif"));   // the header in the record font too
    }
    // An empty time would show that the text does not begin with the short date plus one
    // character, which the expected header takes for granted.
    QVERIFY(!time.isEmpty());

    // The title is centred on the page by its measured width: 14 characters of half a font height.
    const RecordingCanvas::Text title = only(canvas, QStringLiteral("Outline Report"));
    // At factor 3 the font is 50 units high and a character 25 wide, so the title takes 350 units
    // and starts at (2490 - 350) / 2 = 1070.
    const double width = 14 * (16.0 * factor * 300 / 288) / 2;
    QCOMPARE(title.x, qRound((2490 - width) / 2));
    QCOMPARE(title.y, 105);
    QCOMPARE(title.fontSize, 16 * factor);

    // The record's texts stand under their titles.
    QCOMPARE(only(canvas, QStringLiteral("First")).fontSize, 11 * factor);
    QCOMPARE(only(canvas, QStringLiteral("About it")).x, 540);
    QCOMPARE(only(canvas, QStringLiteral("Remark")).x, 1230);
    QCOMPARE(only(canvas, Clock::dateTimeText(printedAt)).x, 2040);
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
    // The header is the first thing drawn, and its first text is the date label. A record drawn
    // before the header would show up here.
    QCOMPARE(canvas.texts.first().text, QStringLiteral("Date"));
    for (const RecordingCanvas::Text &text : canvas.texts)
        QCOMPARE(text.page, 1);
    // The first record 0.2 inch below 0.95 inch, the next 0.2 inch lower.
    QCOMPARE(only(canvas, QStringLiteral("First")).y, 345);
    QCOMPARE(only(canvas, QStringLiteral("Second")).y, 405);
    // The report walks the table itself and leaves it behind the last record, so a caller who
    // needs the earlier position has to restore it.
    QVERIFY(outline.table.eof());
}

void TestPrint::nameIndentedByLevel_data()
{
    // Expected is 0.32 inch plus 0.1 inch for each level below the first: level 12 gives 0.32 +
    // 1.1 = 1.42 inches, or 426 units.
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
    // The indent moves the name alone. The description keeps its column even beside a level 12
    // name.
    QCOMPARE(only(canvas, QStringLiteral("Description")).x, 540);
}

void TestPrint::columnsAreCut_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printed");   // the lines drawn, joined
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("right");         // where the column ends

    // Fifty different characters, so the printed text shows exactly where it was cut.
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN");
    const QString comment = QString(120, QLatin1Char('c')) + QString(130, QLatin1Char('d'));
    QString smiles;
    // Each of these characters takes two UTF-16 units in a QString, so the 30 of them are 60 units
    // long.
    for (int i = 0; i < 30; ++i)
        smiles += QString::fromUcs4(U"\U0001F600");
    const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi "
                                         "omicron pi rho sigma tau upsilon phi chi psi omega");
    // 0.32 to 1.72 inches: 23 of the test canvas's characters fit a line; a word wider than a
    // line is cut, never broken onto the next line.
    QTest::newRow("name: a word wider than its line ends in …")
        << "Name" << letters.left(30) << letters.left(22) + QStringLiteral("…") << 96 << 516;
    // The lines drawn are joined with nothing between them, so the blank at a line break
    // disappears: "Garden plans for the" and "year" read "theyear".
    QTest::newRow("name wrapped at blanks") << "Name" << "Garden plans for the year" << "Garden plans for theyear"
                                            << 96 << 516;
    // Two of the 12-letter words with a blank need 25 characters, more than the 23 of a line, so
    // each takes its own line. The fourth word finds no line left, and the third line gets the
    // mark.
    QTest::newRow("name: three lines, the last ends in …")
        << "Name" << QStringLiteral("aaaaaaaaaaaa bbbbbbbbbbbb cccccccccccc ddddddddddd")
        << QStringLiteral("aaaaaaaaaaaabbbbbbbbbbbbcccccccccccc…") << 96 << 516;
    // 1.8 to 3.98 inches: 38 characters a line, four lines.
    QTest::newRow("description: a word wider than its line ends in …")
        << "Description" << letters << letters.left(37) + QStringLiteral("…") << 540 << 1206;
    // A line of 38 leaves 37 units before the "…", but the 37th would be the first half of a
    // character. The cut goes back to 36 units, which are 18 whole characters.
    QTest::newRow("description counts characters")
        << "Description" << smiles << smiles.left(36) + QStringLiteral("…") << 540 << 1206;
    // The first line holds 35 characters up to "zeta", and " eta" would make it 39. The four lines
    // take the whole text, so no "…" is expected.
    QTest::newRow("description wrapped at blanks")
        << "Description" << words
        << QStringLiteral("alpha beta gamma delta epsilon zetaeta theta iota kappa lambda mu nu xiomicron pi rho sigma "
                          "tau upsilon phichi psi omega")
        << 540 << 1206;
    // 4.1 to 5.92 inches: the line ends in "…".
    QTest::newRow("comment word too long for its column")
        << "Comments" << comment << QString(30, QLatin1Char('c')) + QStringLiteral("…") << 1230 << 1776;
}

void TestPrint::columnsAreCut()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, printed);
    QFETCH(int, x);
    QFETCH(int, right);
    OutlineTable outline;
    outline.add({QStringLiteral("Item")});
    // The record is changed after it was added, because the row names the field to set. This way
    // one test covers Name, Description and Comments.
    outline.table.first();
    outline.table.setValue(field, value);
    outline.table.post();
    const RecordingCanvas canvas = outline.print();

    QString drawn;
    int line = 0;
    for (const RecordingCanvas::Text &text : canvas.texts) {
        // The column titles begin at the same x as the descriptions and comments. The limit of
        // 345, the first record's line, keeps the header out.
        if (text.x != x || text.y < 345)
            continue;
        // The lines of a record one line height apart: 1.2 × 11 × 3 font units.
        QCOMPARE(text.y, qRound(345 + 41.25 * line++));
        // A text's right edge has to lie left of the column's end, so a text that exactly filled
        // its column up to that unit would already fail.
        QVERIFY2(text.rect.right() < right, qPrintable(text.text));
        drawn += text.text;
    }
    QCOMPARE(drawn, printed);
}

void TestPrint::commentLines_data()
{
    QTest::addColumn<QString>("comments");
    QTest::addColumn<QStringList>("printed");
    // The next record's place is 345 + 41.25 × (lines - 1) + 60, rounded. Two lines give 446.25,
    // so 446, three give 487.5, so 488, and twelve give 858.75, so 859.
    QTest::addColumn<int>("nextY");

    // The record starts at 1.15 inches, each further line one line height lower (0.1375 inch);
    // the next record 0.2 inch below its last line. Every paragraph prints, wrapped to the column
    // (31 characters), up to twelve lines; what is left over is marked.
    QTest::newRow("one line") << "one" << QStringList{"one"} << 405;
    QTest::newRow("two lines") << "one\r\ntwo" << QStringList{"one", "two"} << 446;
    QTest::newRow("three lines all print") << "one\ntwo\nthree" << QStringList{"one", "two", "three"} << 488;
    QTest::newRow("closing line break starts no line")
        << "one\r\ntwo\r\nthree\r\n" << QStringList{"one", "two", "three"} << 488;
    QTest::newRow("empty lines take no room") << "one\n\n\ntwo" << QStringList{"one", "two"} << 446;
    // Six words with their blanks are 29 characters and a seventh would make 34, more than 31. The
    // 20 words therefore fall into lines of 6, 6, 6 and 2, and "end" starts a line of its own as a
    // new paragraph.
    QTest::newRow("a paragraph wraps at blanks")
        << QString(QStringLiteral("word ")).repeated(20).trimmed() + QStringLiteral("\nend")
        << QStringList{"word word word word word word", "word word word word word word",
                       "word word word word word word", "word word", "end"}
        << 570;
    // Fourteen paragraphs meet the limit of twelve lines. The mark goes onto the twelfth line
    // itself and does not take a thirteenth.
    QTest::newRow("more than twelve lines end in …")
        << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14"
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12…"} << 859;
}

void TestPrint::commentLines()
{
    QFETCH(QString, comments);
    QFETCH(QStringList, printed);
    QFETCH(int, nextY);
    OutlineTable outline;
    outline.add({QStringLiteral("Item"), 1, QString(), comments});
    // This record has no comments, so whatever is drawn in the comments column belongs to the
    // first one. Its name shows how much room the first record took.
    outline.add({QStringLiteral("Next")});
    const RecordingCanvas canvas = outline.print();

    QStringList drawn;
    for (const RecordingCanvas::Text &text : canvas.texts) {
        // The title "Outline Comments" begins at the same x, higher up on the page, and is kept
        // out by the limit on y.
        if (text.x == 1230 && text.y >= 345) {
            QCOMPARE(text.y, qRound(345 + 41.25 * drawn.size()));
            drawn << text.text;
        }
    }
    QCOMPARE(drawn, printed);
    // The date stands on the record's first line, like its name.
    const QList<RecordingCanvas::Text> dates = canvas.textsReading(Clock::dateTimeText(printedAt));
    // Both records carry the same creation date, so it is found twice, and the first one found
    // belongs to the first record.
    QCOMPARE(dates.size(), 2);
    QCOMPARE(dates.first().x, 2040);
    QCOMPARE(dates.first().y, 345);
    QCOMPARE(only(canvas, QStringLiteral("Next")).y, nextY);
}

void TestPrint::photoKeepsItsShape_data()
{
    QTest::addColumn<QByteArray>("photo");
    QTest::addColumn<QString>("comments");
    // An invalid size, as QSize() gives, stands for a photo that is not drawn.
    QTest::addColumn<QSize>("drawnSize");

    // The box is 0.7 inch each way from the record's first line; the next record starts below it.
    QTest::newRow("wide photo") << redPhoto() << QString() << QSize(210, 105);
    // The box is 210 units each way and the longer side fills it: 10 × 70 is enlarged three times
    // to 30 × 210, and 40 × 20 becomes 210 × 105.
    QTest::newRow("tall photo") << photoOf(QSize(10, 70)) << QString() << QSize(30, 210);
    QTest::newRow("small square photo, enlarged") << photoOf(QSize(7, 7)) << QString() << QSize(210, 210);
    // Two comment lines alone would put the next record at 446. The photo needs more room, so it
    // decides and the next record stays at 570.
    QTest::newRow("beside two comment lines") << redPhoto() << "one\ntwo" << QSize(210, 105);
    QTest::newRow("picture that does not decode") << QByteArray("not a picture") << QString() << QSize();
}

void TestPrint::photoKeepsItsShape()
{
    QFETCH(QByteArray, photo);
    QFETCH(QString, comments);
    QFETCH(QSize, drawnSize);
    OutlineTable outline;
    outline.add({QStringLiteral("Item"), 1, QString(), comments, photo});
    // The second record has the same photo, so the test can also see that two photos below one
    // another do not touch.
    outline.add({QStringLiteral("Next"), 1, QString(), QString(), photo});
    const RecordingCanvas canvas = outline.print();

    QCOMPARE(canvas.pictures.size(), drawnSize.isValid() ? 2 : 0);
    if (drawnSize.isValid()) {
        QCOMPARE(canvas.pictures.first().rect, QRect(QPoint(1800, 345), drawnSize));
        // 345 + 210 for the box + 15 below it. The full box is kept free although this photo fills
        // just half of its height.
        QCOMPARE(canvas.pictures.at(1).rect.top(), 570);
        QVERIFY(!canvas.pictures.first().rect.intersects(canvas.pictures.at(1).rect));
    }
    // 0.7 inch of photo and 0.05 inch below it, whether the picture decodes or not.
    QCOMPARE(only(canvas, QStringLiteral("Next")).y, 570);
}

void TestPrint::pageBreakBelowLimit()
{
    OutlineTable outline;
    // 0.95 + 0.75 (a photo record) + 38 × 0.2 reaches 9.3 inches exactly: not below the limit.
    outline.add({QStringLiteral("Photo"), 1, QString(), QString(), redPhoto()});
    outline.addPlain(38);
    // Printing position 9.3 inches is still allowed, so this record starts 0.2 inch below it, at
    // 9.5 inches. Its second comment line goes 41.25 units lower, at 2891, and is not moved to the
    // next page.
    outline.add({QStringLiteral("At the limit"), 2, QString(), QStringLiteral("one\ntwo")});
    // After the record above the position is about 9.64 inches, past the limit, so this one opens
    // page 2.
    outline.add({QStringLiteral("Below the limit")});
    const RecordingCanvas canvas = outline.print(3, QStringLiteral("Liberation Serif"));

    QCOMPARE(canvas.pages, 2);
    const RecordingCanvas::Text atLimit = only(canvas, QStringLiteral("At the limit"));
    QCOMPARE(atLimit.page, 1);
    QCOMPARE(atLimit.y, 2850);   // 9.5 inches, and its second line below it on the same page
    QCOMPARE(only(canvas, QStringLiteral("two")).page, 1);
    QCOMPARE(only(canvas, QStringLiteral("two")).y, 2891);

    const RecordingCanvas::Text below = only(canvas, QStringLiteral("Below the limit"));
    QCOMPARE(below.page, 2);
    // The first record of a later page stands at the same height as on page 1, since each page
    // begins with the header.
    QCOMPARE(below.y, 345);
    const QList<RecordingCanvas::Text> pageNumbers = canvas.textsReading(QStringLiteral("Page No."));
    QCOMPARE(pageNumbers.size(), 2);
    QCOMPARE(pageNumbers.at(1).page, 2);
    QCOMPARE(only(canvas, QStringLiteral("2")).page, 2);
    QCOMPARE(pageNumbers.at(0).family, QStringLiteral("Liberation Serif"));
    QCOMPARE(pageNumbers.at(1).family, QStringLiteral("Liberation Serif"));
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
    // PrintReport() returns the number of records printed. Neither an empty table nor a closed one
    // is an error for it.
    QCOMPARE(report.PrintReport(outline.table), 0);
    // Not even beginDocument() may have been called: the check for records has to come before the
    // canvas is used.
    QVERIFY(canvas.untouched());
}

void TestPrint::outlineOrder_data()
{
    // Each Rec carries its path, the positions from the top level down, counted from 0. {0, 1} is
    // the second child of the first top-level item.
    QTest::addColumn<QList<Rec>>("records");
    QTest::addColumn<QString>("order");   // the table's order, as setIndexFieldNames takes it
    QTest::addColumn<QStringList>("printed");

    // Alpha ─ Beta ─ Gamma, Alpha ─ Zeta; Delta ─ Epsilon, in the record order a save writes.
    const QList<Rec> saved = {
        {QStringLiteral("Alpha"), 1, {}, {}, {}, {0}},          {QStringLiteral("Beta"), 2, {}, {}, {}, {0, 0}},
        {QStringLiteral("Gamma"), 3, {}, {}, {}, {0, 0, 0}},    {QStringLiteral("Zeta"), 2, {}, {}, {}, {0, 1}},
        {QStringLiteral("Delta"), 1, {}, {}, {}, {1}},          {QStringLiteral("Epsilon"), 2, {}, {}, {}, {1, 0}},
    };
    const QStringList tree = {"Alpha", "Beta", "Gamma", "Zeta", "Delta", "Epsilon"};
    // Here the table's own order is Alpha, Delta, Beta, Epsilon, Zeta, Gamma, level by level. The
    // report has to follow the paths instead.
    QTest::newRow("after a save: table by level") << saved << "Level;FullPath" << tree;
    QTest::newRow("after a load: table by ID") << saved << "ID" << tree;
    // By name, Delta and Epsilon would come before Gamma and Zeta, and so split the tree under
    // Alpha.
    QTest::newRow("table by name") << saved << "Name" << tree;

    // A record whose parent comes later, or is not there, stands at the top level, as a load puts it.
    const QList<Rec> odd = {
        {QStringLiteral("Child first"), 2, {}, {}, {}, {0, 0}}, {QStringLiteral("Top"), 1, {}, {}, {}, {0}},
        {QStringLiteral("Under top"), 2, {}, {}, {}, {1, 0}},   {QStringLiteral("No path"), 3},
    };
    // "Child first" needs the parent {0}, which comes after it, and "Under top" needs {1}, which
    // no record has. The table's order by name would put "No path" second, but the order in which
    // the records were added is expected.
    QTest::newRow("parents missing or late") << odd << "Name"
                                             << QStringList{"Child first", "Top", "Under top", "No path"};
}

// The report lists the items as the tree shows them, whatever order the table is in.
void TestPrint::outlineOrder()
{
    QFETCH(QList<Rec>, records);
    QFETCH(QString, order);
    QFETCH(QStringList, printed);
    OutlineTable outline;
    for (const Rec &rec : records)
        outline.add(rec);
    // Set after the records are added, so their order in the table differs from the order of
    // adding when the report begins.
    outline.table.setIndexFieldNames(order);
    const RecordingCanvas canvas = outline.print();

    QStringList names;
    int lastY = 0;
    for (const RecordingCanvas::Text &text : canvas.texts) {
        // Picks the name column: the header and its rule end above 300, and descriptions begin at
        // 540.
        if (text.y > 300 && text.x < 540) {
            // Each name has to be lower than the one before. This holds because these few short
            // names take one line each and stay on one page, where y never starts again from the
            // top.
            QVERIFY(text.y > lastY);
            lastY = text.y;
            names << text.text;
        }
    }
    QCOMPARE(names, printed);
}

void TestPrint::readableAtEveryFactor_data()
{
    QTest::addColumn<int>("factor");
    for (int factor = 2; factor <= 7; ++factor)
        QTest::addRow("factor %d", factor) << factor;
}

// At every factor: no text or photo covers another, everything stays on the page, the column
// titles stand over their columns and every text stays inside its column.
void TestPrint::readableAtEveryFactor()
{
    QFETCH(int, factor);
    OutlineTable outline;
    addHardRecords(outline);
    const RecordingCanvas canvas = outline.print(factor);
    const QRect page(QPoint(0, 0), QSize(2490, 3240));

    // Compares each pair of texts once, and each text with the photos. Things on different pages
    // cannot cover one another, so a pair counts only when the pages are equal.
    for (qsizetype i = 0; i < canvas.texts.size(); ++i) {
        const RecordingCanvas::Text &a = canvas.texts.at(i);
        QVERIFY2(page.contains(a.rect), qPrintable(a.text));
        for (qsizetype j = i + 1; j < canvas.texts.size(); ++j) {
            const RecordingCanvas::Text &b = canvas.texts.at(j);
            QVERIFY2(a.page != b.page || !inner(a.rect).intersects(inner(b.rect)),
                     qPrintable(QStringLiteral("\"%1\" and \"%2\" overlap").arg(a.text, b.text)));
        }
        for (const RecordingCanvas::Picture &picture : canvas.pictures)
            QVERIFY2(a.page != picture.page || !inner(a.rect).intersects(picture.rect), qPrintable(a.text));
    }
    // Width and height are compared crosswise to avoid division. A 400 × 100 photo drawn 210 wide
    // should be 52.5 high: rounded to 53, the products 21000 and 21200 differ by 200, within the
    // 400 allowed.
    for (qsizetype i = 0; i < canvas.pictures.size(); ++i) {
        const RecordingCanvas::Picture &a = canvas.pictures.at(i);
        QVERIFY(page.contains(a.rect));
        // The proportions of the picture, within a unit of rounding.
        QVERIFY(qAbs(a.rect.width() * a.pictureSize.height() - a.rect.height() * a.pictureSize.width()) <=
                qMax(a.pictureSize.width(), a.pictureSize.height()));
        for (qsizetype j = i + 1; j < canvas.pictures.size(); ++j)
            QVERIFY(a.page != canvas.pictures.at(j).page || !a.rect.intersects(canvas.pictures.at(j).rect));
    }

    // The column titles (their first words) and where the records' texts begin.
    const int descriptionX = canvas.textsReading(QStringLiteral("Short")).value(0).x;
    // The columns may move with the factor, so their places are taken from known record texts:
    // "one" opens the comments of levels 4 to 12, and "Short" is the description of the plain
    // items.
    const int commentsX = canvas.textsReading(QStringLiteral("one")).value(0).x;
    // The records' dates, on one line or wrapped after the short date.
    int dateX = 0;
    for (const RecordingCanvas::Text &text : canvas.texts) {
        // The font size tells a record's date from the header's, which is 9 × the factor.
        // Comparing the beginning also finds a date whose time went to the next line.
        if (text.fontSize == 11 * factor && text.text.startsWith(dateText()))
            dateX = text.x;
    }
    // The first photo belongs to the first record, and its left edge marks where the comments
    // column has to end.
    const int photoX = canvas.pictures.value(0).rect.x();
    QVERIFY(dateX > 0 && photoX > 0);
    for (const RecordingCanvas::Text &text : canvas.texts) {
        if (text.fontSize != 11 * factor)
            continue;
        // Where a text begins tells its column, and it must end before the next one begins. Dates
        // lie right of the photos and match none of the branches; for them the check against the
        // page applies.
        if (text.x < descriptionX)
            QVERIFY2(text.rect.right() < descriptionX, qPrintable(text.text));
        else if (text.x < commentsX)
            QVERIFY2(text.rect.right() < commentsX, qPrintable(text.text));
        else if (text.x < photoX)
            QVERIFY2(text.rect.right() < photoX, qPrintable(text.text));
    }
    // Each column title stands over its column: the title's lines begin where its column does.
    QList<int> titleXs;
    for (const RecordingCanvas::Text &text : canvas.texts) {
        // Column titles are the texts of 13 × the factor, a size the rule of hyphens shares, so
        // that is left out. A title wrapped onto several lines begins each at the same x and is
        // counted once.
        if (text.page == 1 && text.fontSize == 13 * factor && !text.text.startsWith(QLatin1Char('-')) &&
            !titleXs.contains(text.x))
            titleXs << text.x;
    }
    std::sort(titleXs.begin(), titleXs.end());
    // Four places for five columns, since the photos have no title. An extra title or one beside
    // its column makes the lists differ.
    QCOMPARE(titleXs, (QList<int>{60, descriptionX, commentsX, dateX}));
}

void TestPrint::levelsStayApartAtEveryFactor_data()
{
    QTest::addColumn<int>("factor");
    for (int factor = 2; factor <= 7; ++factor)
        QTest::addRow("factor %d", factor) << factor;
}

// Each level's names begin at least 0.05 inch right of the level above, and a name's lines hold
// its words whole, or end in "…" where something is left out.
void TestPrint::levelsStayApartAtEveryFactor()
{
    QFETCH(int, factor);
    OutlineTable outline;
    // Long enough to wrap or be cut at every level. The level number put in front marks the first
    // line of each name.
    const QString name = QStringLiteral("Unbelievably long-winded names wrap");
    const QStringList words = name.split(QLatin1Char(' '));
    for (int level = 1; level <= 12; ++level)
        outline.add({QStringLiteral("%1 %2").arg(level).arg(name), level});
    const RecordingCanvas canvas = outline.print(factor);

    QList<int> levelXs;
    for (const RecordingCanvas::Text &text : canvas.texts) {
        // Keeps the names: header texts have other font sizes, and the dates stand further right.
        // No record here has a description or comments.
        if (text.fontSize != 11 * factor || text.x >= 540)
            continue;
        const QStringList lineWords = text.text.split(QLatin1Char(' '));
        // A word passes when it is one of the name's words, the level number at the start of a
        // line, or the line's last word ending in "…". Half a word at a line's end or start fails.
        for (qsizetype i = 0; i < lineWords.size(); ++i) {
            const QString &word = lineWords.at(i);
            const bool whole = words.contains(word) || (i == 0 && word.toInt() > 0);
            const bool marked = i == lineWords.size() - 1 && word.endsWith(QStringLiteral("…"));
            QVERIFY2(whole || marked, qPrintable(QStringLiteral("\"%1\" breaks a word").arg(text.text)));
        }
        // The first line of a name begins with its level number and the wrapped ones do not, so
        // this collects one x for each level, in order from 1 to 12.
        if (QRegularExpression(QStringLiteral("^\\d+( |$)")).match(text.text).hasMatch())
            levelXs << text.x;
    }
    // Checked before the distances, which would otherwise be compared between the wrong levels.
    // The 15 units asked for below are 0.05 inch.
    QCOMPARE(levelXs.size(), 12);
    for (qsizetype i = 1; i < levelXs.size(); ++i)
        QVERIFY2(levelXs.at(i) - levelXs.at(i - 1) >= 15, qPrintable(QStringLiteral("level %1").arg(i + 1)));
}

void TestPrint::headerNamesTheOutlineAndFooterCountsPages()
{
    OutlineTable outline;
    // At 0.2 inch a record, starting from 0.95 inch and breaking past 9.3 inches, a page takes 42
    // records. One hundred fill three pages with 42, 42 and 16.
    outline.addPlain(100);
    RecordingCanvas canvas;
    OutlineReport report(canvas);
    report.setOutlineName(QStringLiteral("Garden"));
    report.setClock([] { return printedAt; });
    report.PrintReport(outline.table);

    QCOMPARE(canvas.pages, 3);
    QCOMPARE(canvas.title, QStringLiteral("Outline Report: Garden"));
    // The heading with the outline's name is repeated on each page, and the document's own title
    // reads the same.
    QCOMPARE(canvas.textsReading(QStringLiteral("Outline Report: Garden")).size(), 3);
    for (int page = 1; page <= 3; ++page) {
        // Page 1 already names the total of 3, so the number of pages has to be known before the
        // first footer is drawn.
        const RecordingCanvas::Text footer = only(canvas, QStringLiteral("Page %1 of 3").arg(page));
        QCOMPARE(footer.page, page);
        // Everything else on the page has to end above the footer's line. The footer itself is
        // recognised by its text and passed over.
        for (const RecordingCanvas::Text &text : canvas.texts)
            QVERIFY2(text.page != page || text.text == footer.text || text.rect.bottom() < footer.y,
                     qPrintable(text.text));
    }
}

void TestPrint::progressAndCancel()
{
    OutlineTable outline;
    outline.addPlain(20);
    QList<int> told;
    RecordingCanvas canvas;
    OutlineReport report(canvas);
    // The callback is told how many records are done and returns whether to go on. Here it refuses
    // at the fifth of 20.
    report.setProgress([&told](int done, int total) {
        told << done;
        return !(done == 5 && total == 20);
    });
    // The record after which the callback says no still counts as printed, so five are returned
    // and no sixth call is made.
    QCOMPARE(report.PrintReport(outline.table), 5);
    QVERIFY(report.cancelled());
    QCOMPARE(told, (QList<int>{1, 2, 3, 4, 5}));
    // A cancelled report ends its document by aborting it and must not end it as finished too.
    QVERIFY(canvas.aborted);
    QVERIFY(!canvas.ended);

    RecordingCanvas whole;
    OutlineReport again(whole);
    told.clear();
    again.setProgress([&told](int done, int) {
        told << done;
        return true;
    });
    // The same table prints in full after a cancelled run, so a report starts from the first
    // record wherever the last one stopped.
    QCOMPARE(again.PrintReport(outline.table), 20);
    QVERIFY(!again.cancelled());
    QCOMPARE(told.size(), 20);
    QVERIFY(whole.ended && !whole.aborted);
}

// ---- The look of the real canvas ----------------------------------------------------------

// At factor 3 the rule spans most of the page without running off it, and record lines
// 0.2 inch apart do not overlap.
void TestPrint::pdfCanvasProportions()
{
    QTemporaryDir dir;
    PdfCanvas canvas(dir.filePath(QStringLiteral("look.pdf")));
    // The document is begun before anything is measured, as in a real report, so sizes come from
    // the device it is written to.
    canvas.beginDocument(QStringLiteral("Look"));
    const QSize page = canvas.pageSize();
    canvas.setFontSize(13 * 3);
    const double rule = canvas.textSize(QString(152, QLatin1Char('-'))).width();
    // The rule begins 0.1 inch from the edge of a page 8.3 inches wide. Taking it as a share of
    // the page keeps the test free of the canvas's resolution.
    const double ruleLeft = page.width() * 0.1 / 8.3;
    QVERIFY2(ruleLeft + rule < page.width(), qPrintable(QStringLiteral("rule %1 of %2").arg(rule).arg(page.width())));
    QVERIFY(ruleLeft + rule > 0.75 * page.width());
    canvas.setFontSize(11 * 3);
    // The accent reaches above the capital and the g below the line, so the text shows the full
    // height a record line may need.
    QVERIFY(canvas.textSize(QStringLiteral("Ág")).height() < page.height() * 0.2 / 10.8);
    canvas.endDocument();
}

void TestPrint::pdfReadableAtEveryFactor_data()
{
    QTest::addColumn<int>("factor");
    for (int factor = 2; factor <= 7; ++factor)
        QTest::addRow("factor %d", factor) << factor;
}

// The PDF's words, as a reader's text tool finds them: none covers another, all lie on the
// page, the header's parts stand apart, the column titles over their columns, and the items
// follow one another in outline order.
void TestPrint::pdfReadableAtEveryFactor()
{
    QFETCH(int, factor);
    // The checks need the outside tool that reads words and positions back from the PDF. Without
    // it the test is reported as skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    OutlineTable outline;
    addHardRecords(outline);
    const QString pdf = outline.dir.filePath(QStringLiteral("report.pdf"));
    {
        // The block ends the life of the report and its canvas before the file is copied and read
        // below.
        PdfCanvas canvas(pdf);
        OutlineReport report(canvas);
        report.setFontFactor(factor);
        report.setFontName(QStringLiteral("Liberation Sans"));
        report.setClock([] { return printedAt; });
        report.PrintReport(outline.table);
    }
    // VANTREL_REPORT_DIR keeps the PDFs, to turn them into pictures and look at them.
    if (const QString keep = qEnvironmentVariable("VANTREL_REPORT_DIR"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        // QFile::copy() does not overwrite, so a PDF kept by an earlier run is removed first.
        QFile::remove(keep + QStringLiteral("/report-factor-%1.pdf").arg(factor));
        QFile::copy(pdf, keep + QStringLiteral("/report-factor-%1.pdf").arg(factor));
    }
    const PdfWords found = pdfWords(pdf);
    QVERIFY(!found.words.isEmpty());

    const double tolerance = 0.5;   // points
    for (qsizetype i = 0; i < found.words.size(); ++i) {
        const Word &a = found.words.at(i);
        QVERIFY2(a.box.left() >= 0 && a.box.right() <= found.page.width() && a.box.bottom() <= found.page.height(),
                 qPrintable(a.text));
        // Only one box of the pair is made smaller, by half a point on each side, which lets words
        // that just touch pass.
        const QRectF shrunk = a.box.adjusted(tolerance, tolerance, -tolerance, -tolerance);
        for (qsizetype j = i + 1; j < found.words.size(); ++j) {
            const Word &b = found.words.at(j);
            QVERIFY2(a.page != b.page || !shrunk.intersects(b.box),
                     qPrintable(QStringLiteral("page %1: \"%2\" and \"%3\" overlap").arg(a.page).arg(a.text, b.text)));
        }
    }

    // "Page No." and its number on one line, the number to the right; the time below the date.
    const Word label = firstWord(found, QStringLiteral("No."));
    Word number;
    for (const Word &word : found.words) {
        // A "1" could stand elsewhere on the page too, so the one wanted has to be within two
        // points of the height of "No.". Without one the box stays at the origin and the check
        // below fails.
        if (word.page == 1 && word.text == QLatin1String("1") && qAbs(word.box.top() - label.box.top()) < 2)
            number = word;
    }
    QVERIFY(number.box.left() > label.box.right());
    QVERIFY(firstWord(found, QStringLiteral("Time")).box.top() >= firstWord(found, QStringLiteral("Date")).box.bottom() - tolerance);

    // The column titles begin where their columns do.
    const double description = firstWord(found, QStringLiteral("Plans")).box.left();
    const double comments = firstWord(found, QStringLiteral("Seeds")).box.left();
    double descriptionTitle = -1;
    double commentsTitle = -1;
    for (const Word &word : found.words) {
        if (word.page != 1 || word.box.top() > firstWord(found, QStringLiteral("Garden")).box.top())
            continue;
        if (qAbs(word.box.left() - description) < 1)
            descriptionTitle = word.box.left();
        if (qAbs(word.box.left() - comments) < 1)
            commentsTitle = word.box.left();
    }
    QVERIFY2(descriptionTitle >= 0, "no column title over the descriptions");
    QVERIFY2(commentsTitle >= 0, "no column title over the comments");

    // The items in outline order, each below the one before.
    double lastTop = 0;
    int lastPage = 1;
    for (const QString &name : {QStringLiteral("Garden"), QStringLiteral("Roses"), QStringLiteral("Plain")}) {
        for (const Word &word : found.words) {
            if (word.text != name)
                continue;
            // On a new page the height starts again from the top, so a later page is enough, and
            // the top is compared only on the same page.
            QVERIFY(word.page > lastPage || word.box.top() > lastTop);
            lastTop = word.box.top();
            lastPage = word.page;
            break;
        }
    }
}

// ---- The print window ---------------------------------------------------------------------

namespace {

// Opens the main window on a temporary root folder with dialogs answered by script and links
// recorded. The order of the members matters: folder and dialogs exist before the window and are
// destroyed after it, and the two references are taken from the finished window.
struct WindowFixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    THelpWin1 &help = window.helpWindow();
    TPrntOutLne1 &print = window.printWindow();
    QList<QUrl> opened;

    WindowFixture()
    {
        window.settings().FONT_NAME = QStringLiteral("Arial");
        // The recorder is global and keeps a pointer to this fixture. The destructor therefore
        // takes it out again, before the list it writes to is gone.
        LinkOpener::setRecorder([this](const QUrl &url) { opened << url; });
    }
    ~WindowFixture() { LinkOpener::setRecorder(nullptr); }

    void openTable(const QList<Rec> &records)
    {
        RecordTable table;
        table.setFieldDefs(OutlineSchema::fields());
        table.setFileName(root.file(QStringLiteral("Files/Todo.cds")));
        table.createDataSet();
        for (const Rec &rec : records)
            OutlineTable::addRecord(table, rec);
        table.saveToFile();
        table.discard();
        window.OpenDataFile(root.file(QStringLiteral("Files/Todo.cds")));
    }

    // Lists the files directly in the root folder, without hidden ones and without the outline,
    // which lies in the folder Files.
    QStringList rootFiles() const { return QDir(root.path()).entryList(QDir::Files); }
};

} // namespace

void TestPrint::windowFactorIsTheBoxValue_data()
{
    QTest::addColumn<int>("chosen");
    QTest::newRow("left at 3") << 3;
    QTest::newRow("5 chosen, window shown again") << 5;
    QTest::newRow("7 chosen, window shown again") << 7;
}

// The box shows the factor the report uses, also after the window was closed and shown again.
void TestPrint::windowFactorIsTheBoxValue()
{
    QFETCH(int, chosen);
    WindowFixture f;
    QCOMPARE(f.print.windowTitle(), QStringLiteral("Print Outline"));
    QCOMPARE(f.print.size(), QSize(442, 259));
    QCOMPARE(f.print.Label18->text(), QStringLiteral("Select Font Size for Printout:"));
    QCOMPARE(f.print.SpinBox2->minimum(), 2);
    QCOMPARE(f.print.SpinBox2->maximum(), 7);
    QCOMPARE(f.print.SpinBox2->value(), 3);

    f.print.show();
    QCOMPARE(f.print.Label1->text(), QStringLiteral("Please Select Outline File to Print"));
    f.print.SpinBox2->setValue(chosen);
    // The factor follows the box at once, without waiting for OK, and survives closing the window.
    QCOMPARE(f.print.MULTPLYFONT, chosen);
    f.print.close();

    f.openTable({Rec{QStringLiteral("Only")}});
    f.print.show();
    QCOMPARE(f.print.Label1->text(), QStringLiteral("Print Outline - ") + f.window.CURRFILE_NAME);
    QCOMPARE(f.print.SpinBox2->value(), chosen);
    QCOMPARE(f.print.MULTPLYFONT, chosen);

    // The report is printed at that factor: the record's text is 11 × the factor.
    QTest::mouseClick(f.print.OKBtn, Qt::LeftButton);
    const PdfWords found = pdfWords(QDir(f.root.path()).filePath(QStringLiteral("Todo Report.pdf")));
    if (found.words.isEmpty())
        QSKIP("pdftotext is not installed");
    const Word only = firstWord(found, QStringLiteral("Only"));
    // For 3 the text is 8.25 points, for 7 it is 19.25. A word's box covers the font's full line
    // and is higher than that, so anything up to one and a half times the size is accepted.
    const double points = 11.0 * chosen / 4;   // font units are quarter points
    QVERIFY2(only.box.height() > points && only.box.height() < points * 1.5,
             qPrintable(QString::number(only.box.height())));
}

void TestPrint::helpButtonSetsFlagUntilClose()
{
    WindowFixture f;
    f.print.show();
    QTest::mouseClick(f.print.HelpBtn, Qt::LeftButton);
    QVERIFY(f.window.FRMPRINT_FLG);
    QVERIFY(f.help.isVisible());
    // A second click must leave the help open, so the button shows the help and does not switch it
    // on and off.
    QTest::mouseClick(f.print.HelpBtn, Qt::LeftButton);
    QVERIFY(f.help.isVisible());
    f.print.close();
    // Closing the print window clears the flag, however often the button was clicked before.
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
    // An empty list still writes and opens an outline file, one without records. With the first
    // row no file is opened at all.
    if (open)
        f.openTable({});
    f.print.show();
    QTest::mouseClick(f.print.OKBtn, Qt::LeftButton);

    // The message goes to the main window's label, because the print window has closed by then.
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
    // At 0.2 inch each, the 60 beds need 12 inches: more than one page holds and less than two.
    // This gives the page count of 2 checked below.
    for (int i = 0; i < 60; ++i)
        records << Rec{QStringLiteral("Bed %1").arg(i), 3};
    f.openTable(records);
    f.print.show();
    f.print.SpinBox2->setValue(2);
    QTest::mouseClick(f.print.OKBtn, Qt::LeftButton);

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
    // -layout keeps what stands on one line together, so the page number follows "Page No." in the
    // text.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    for (const char *expected : {"Outline Report", "Page No.", "Outline Comments", "Garden", "Plans for spring",
                                 "Seeds", "Tools", "Roses", "Bed 0", "Bed 59"})
        QVERIFY2(text.contains(QLatin1String(expected)), expected);
    QCOMPARE(text.count(QStringLiteral("Page No.")), 2);   // 62 records at factor 2
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("Page No\\.\\s+2"))));
}

void TestPrint::windowShowsProgressAndCancels_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("reportThere");   // a report of an earlier print, which the user lets replace
    QTest::newRow("runs to its end") << false << false;
    QTest::newRow("cancelled") << true << false;
    QTest::newRow("runs to its end over a report") << false << true;
    QTest::newRow("cancelled over a report") << true << true;
}

// A long report shows its progress with Cancel; cancelling it leaves every file as it was (the
// report of an earlier print too) and opens nothing.
void TestPrint::windowShowsProgressAndCancels()
{
    QFETCH(bool, cancel);
    QFETCH(bool, reportThere);
    WindowFixture f;
    QList<Rec> records;
    for (int i = 0; i < 400; ++i)
        records << Rec{QStringLiteral("Item %1").arg(i)};
    f.openTable(records);
    const QString pdf = QDir(f.root.path()).filePath(QStringLiteral("Todo Report.pdf"));
    if (reportThere) {
        writeBytes(pdf, "%PDF- the earlier report");
        // The answer is given before the click, because the question comes up while the click is
        // still being handled.
        f.dialogs.answerChoice(QStringLiteral("Replace"));
    }
    // Taken after the earlier report was written, so that a cancelled print has to leave that one
    // in place too.
    const QStringList before = f.rootFiles();
    // With no delay the progress dialog appears even when the report is quick. The setting is
    // static, so it is put back to 1000 right after the print.
    TPrntOutLne1::setProgressShownAfter(0);
    f.print.show();

    int maximum = 0;
    bool seen = false;
    // The click on OK returns only when printing is over, so the dialog has to be met from a timer
    // that fires while the report handles events. The function starts itself again until the
    // dialog is visible, then notes its maximum and, when asked to, clicks its button.
    std::function<void()> watch = [&] {
        if (auto *progress = f.print.findChild<QProgressDialog *>(); progress && progress->isVisible()) {
            seen = true;
            maximum = progress->maximum();
            if (cancel)
                QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
            return;
        }
        QTimer::singleShot(0, watch);
    };
    QTimer::singleShot(0, watch);
    QTest::mouseClick(f.print.OKBtn, Qt::LeftButton);
    TPrntOutLne1::setProgressShownAfter(1000);

    QVERIFY(seen);
    // The dialog counts in records, so its maximum is the 400 of the outline.
    QCOMPARE(maximum, 400);
    QVERIFY(!f.print.findChild<QProgressDialog *>());
    // The file is there when the report ran to its end or when an earlier one was kept.
    QCOMPARE(QFile::exists(pdf), !cancel || reportThere);
    // The earlier bytes remain exactly when the print was cancelled. Otherwise they have been
    // replaced by a real PDF.
    if (reportThere)
        QCOMPARE(fileBytes(pdf) == "%PDF- the earlier report", cancel);
    QCOMPARE(f.opened.size(), cancel ? 0 : 1);
    if (cancel) {
        QCOMPARE(f.window.Label1->text(), QStringLiteral("Printing cancelled: nothing printed."));
        QCOMPARE(f.rootFiles(), before);
    }
    // The two lists differ only by hidden files, so being equal shows that no hidden file was left
    // in the folder.
    QCOMPARE(QDir(f.root.path()).entryList(QDir::Files | QDir::Hidden), f.rootFiles());   // no temporary file
}

void TestPrint::windowAsksBeforeReplacingAReport_data()
{
    QTest::addColumn<QString>("answer");     // "" for Return
    QTest::addColumn<QString>("saveAs");     // the file chosen in the save dialog; "" cancels it
    QTest::addColumn<QString>("written");    // the file the report goes to; "" when none
    QTest::newRow("Replace") << "Replace" << "" << "Todo Report.pdf";
    QTest::newRow("Cancel") << "Cancel" << "" << "";
    // No answer is scripted in this row, and the outcome has to be the same as for Cancel.
    QTest::newRow("Return: the default cancels") << "" << "" << "";
    QTest::newRow("Save As another file") << "Save As…" << "Spring.pdf" << "Spring.pdf";
    // The report gets the extension .pdf when the chosen name has none.
    QTest::newRow("Save As, named without extension") << "Save As…" << "Summer" << "Summer.pdf";
    QTest::newRow("Save As, cancelled") << "Save As…" << "" << "";
}

// With no printer, a report already in the root folder is replaced only when the user says so,
// or the report goes to a file the user chooses in a save dialog that starts there.
void TestPrint::windowAsksBeforeReplacingAReport()
{
    QFETCH(QString, answer);
    QFETCH(QString, saveAs);
    QFETCH(QString, written);
    WindowFixture f;
    f.openTable({Rec{QStringLiteral("Only")}});
    const QString usual = QDir(f.root.path()).filePath(QStringLiteral("Todo Report.pdf"));
    writeBytes(usual, "%PDF- the earlier report");
    if (!answer.isEmpty())
        f.dialogs.answerChoice(answer);
    // This answer leads to a second dialog, whose result also has to be waiting before OK is
    // clicked.
    if (answer == QStringLiteral("Save As…")) {
        if (saveAs.isEmpty())
            f.dialogs.cancelFile();
        else
            f.dialogs.answerFile(f.root.file(saveAs));
    }
    f.print.show();
    QTest::mouseClick(f.print.OKBtn, Qt::LeftButton);

    QCOMPARE(f.dialogs.choices().size(), 1);
    const ScriptedDialogs::Shown question = f.dialogs.choices().at(0);
    QCOMPARE(question.text, QStringLiteral("The report %1 already exists. Do you want to replace it?")
                                .arg(QDir::toNativeSeparators(usual)));
    QCOMPARE(question.buttons, (QStringList{QStringLiteral("Replace"), QStringLiteral("Save As…"),
                                            QStringLiteral("Cancel")}));
    // Buttons count from 0, so 2 is Cancel: pressing Return by mistake does not lose the earlier
    // report.
    QCOMPARE(question.defaultButton, 2);
    if (answer == QStringLiteral("Save As…")) {
        // The question is the first dialog shown and the save dialog the second. It opens in the
        // root folder and proposes the usual report with its full path.
        const ScriptedDialogs::Shown dialog = f.dialogs.shown.at(1);
        QCOMPARE(dialog.kind, ScriptedDialogs::Shown::SaveFile);
        QCOMPARE(dialog.request.folder, f.window.settings().ROOTPATH);
        QCOMPARE(dialog.request.fileName, usual);
    }
    // The earlier report must be unchanged in each row except the one that replaces it, also when
    // the new report goes to another file.
    QCOMPARE(fileBytes(usual) == "%PDF- the earlier report", written != QStringLiteral("Todo Report.pdf"));
    if (written.isEmpty()) {
        QCOMPARE(f.window.Label1->text(), QStringLiteral("Printing cancelled: nothing printed."));
        QCOMPARE(f.rootFiles().filter(QStringLiteral(".pdf")), QStringList{QStringLiteral("Todo Report.pdf")});
        QVERIFY(f.opened.isEmpty());
    } else {
        const QString report = f.root.file(written);
        QVERIFY(fileBytes(report).startsWith("%PDF-1"));
        QCOMPARE(f.opened, QList<QUrl>{QUrl::fromLocalFile(report)});
    }
    QCOMPARE(QDir(f.root.path()).entryList(QDir::Files | QDir::Hidden), f.rootFiles());
}

// An outline whose name takes every byte the file system allows still prints: its report's name
// is shortened to fit.
void TestPrint::windowPrintsOutlineOfLongName()
{
    WindowFixture f;
    // With ".cds" the file name takes 255 bytes. " Report.pdf" is 11 bytes long and would make it
    // 262, so at least 7 bytes of the name have to go.
    const QString name = QString(125, QChar(0xE9)) + QStringLiteral("x");   // 251 bytes in UTF-8
    const QString outline = f.root.file(QStringLiteral("Files/") + name + QStringLiteral(".cds"));
    QDir(f.root.path()).mkpath(QStringLiteral("Files"));
    writeTopLevelOutline(outline, {QStringLiteral("Only")});
    f.window.OpenDataFile(outline);
    const QString report = f.print.reportFileName();
    QVERIFY(report.endsWith(QStringLiteral(" Report.pdf")));
    // Shortening may take off no more than needed to be plausible: at least 100 of the 125 letters
    // stay, and the ending checked above is kept whole.
    QVERIFY(QFileInfo(report).fileName().startsWith(QString(100, QChar(0xE9))));
    // The limit is in bytes and not in characters, so the name is measured as it is encoded for
    // the file system.
    QVERIFY(QFile::encodeName(QFileInfo(report).fileName()).size() <= 255);
    f.print.show();
    QTest::mouseClick(f.print.OKBtn, Qt::LeftButton);
    QVERIFY(fileBytes(report).startsWith("%PDF-1"));
    QVERIFY(f.dialogs.shown.isEmpty());
}

// Supplies main() with the application object that the window tests need. The moc file is included
// after it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestPrint)
#include "tst_print.moc"
