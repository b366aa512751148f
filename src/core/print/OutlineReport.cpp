#include "print/OutlineReport.h"

#include "platform/Clock.h"
#include "print/ReportCanvas.h"
#include "print/ReportOrder.h"
#include "print/ReportText.h"
#include "storage/OutlineFieldPos.h"
#include "storage/RecordTable.h"

#include <QImage>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

namespace F = OutlineFieldPos;

using Inches = OutlineReport::Inches;

constexpr Inches Left = 2000;                               // 0.2 inch: left edge of the header texts
constexpr Inches RightEdge = OutlineReport::PageX - 2000;   // where texts end at the right
constexpr Inches Gap = 1200;                                 // between a column's texts and the next column
constexpr Inches PhotoSize = 7000;                           // the photo's box, 0.7 inch each way
constexpr Inches PhotoGap = 1000;                            // between the photo and the date
constexpr Inches FooterBottom = OutlineReport::PageY - 1500; // the footer's line ends above it
constexpr Inches MinIndentStep = 600;                        // 0.06 inch: levels stay apart at every factor
constexpr int NameLines = 3;
constexpr int DescriptionLines = 4;
constexpr int CommentLines = 12;
constexpr Inches BreakLimit = OutlineReport::PageY - 15000;  // a record that begins below 9.3 inches goes to a new page

const QString reportTitle = QStringLiteral("Outline Report");

bool hasText(const QVariant &value)
{
    return !value.isNull() && !value.toString().isEmpty();
}

// A whole number field as an int; an empty field, or one out of the int's range, gives `empty`.
int intField(const RecordTable &table, int position, int empty)
{
    const QVariant value = table.value(position);
    if (value.isNull())
        return empty;
    const qint64 number = value.toLongLong();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return empty;
    return int(number);
}

RecordPlace placeOf(const RecordTable &table)
{
    RecordPlace place;
    const QVariant id = table.value(F::ID);
    place.hasId = !id.isNull();
    place.id = id.toLongLong();
    place.level = intField(table, F::Level, 0);
    for (int depth = 0; depth < int(place.path.size()); ++depth)
        place.path[std::size_t(depth)] = intField(table, F::Index1 + depth, -1);
    return place;
}

} // namespace

OutlineReport::OutlineReport(ReportCanvas &canvas) : m_canvas(canvas)
{
}

bool OutlineReport::hasRecords(const RecordTable &table)
{
    return table.active() && table.recordCount() > 0;
}

int OutlineReport::PrintReport(RecordTable &table)
{
    m_cancelled = false;
    if (!hasRecords(table))
        return 0;
    const std::vector<Row> rows = rowsInOutlineOrder(table);
    m_canvas.beginDocument(title());
    const QSize page = m_canvas.pageSize();
    WkXRes = float(page.width() / (double(PageX) / Inch));
    WkYRes = float(page.height() / (double(PageY) / Inch));
    // The first pass only lays the pages out, to learn how many there are.
    m_drawing = false;
    layOut(rows);
    m_pageCount = PAGENO - 1;
    m_drawing = true;
    return layOut(rows);
}

int OutlineReport::layOut(const std::vector<Row> &rows)
{
    PAGENO = 1;
    m_position = PageY;
    m_pageHasRecords = false;
    placeColumns();
    const int total = int(rows.size());
    int printed = 0;
    for (const Row &row : rows) {
        printRecord(row);
        ++printed;
        if (m_drawing && m_progress && !m_progress(printed, total)) {
            m_cancelled = true;
            m_canvas.abortDocument();
            return printed;
        }
    }
    printFooter();
    if (m_drawing)
        m_canvas.endDocument();
    return printed;
}

QString OutlineReport::title() const
{
    return m_outlineName.isEmpty() ? reportTitle : reportTitle + QStringLiteral(": ") + m_outlineName;
}

// Reads every record (which leaves the table at its end) and puts them in outline order.
std::vector<OutlineReport::Row> OutlineReport::rowsInOutlineOrder(RecordTable &table) const
{
    std::vector<Row> rows;
    std::vector<RecordPlace> places;
    rows.reserve(std::size_t(table.recordCount()));
    places.reserve(std::size_t(table.recordCount()));
    for (table.first(); !table.eof(); table.next()) {
        Row row;
        if (const QVariant name = table.value(F::Name); hasText(name))
            row.name = name.toString();
        if (const QVariant description = table.value(F::Description); hasText(description))
            row.description = description.toString();
        if (const QVariant comments = table.value(F::Comments); hasText(comments))
            row.comments = comments.toString();
        if (!table.isNull(F::DateCreated))
            row.date = table.value(F::DateCreated).toDateTime();
        row.hasPhoto = !table.isNull(F::Photo);
        if (row.hasPhoto)
            row.photo = table.value(F::Photo).toByteArray();
        row.level = intField(table, F::Level, 0);
        rows.push_back(std::move(row));
        places.push_back(placeOf(table));
    }
    std::vector<Row> ordered;
    ordered.reserve(rows.size());
    for (int position : ReportOrder::outlineOrder(places))
        ordered.push_back(std::move(rows[std::size_t(position)]));
    return ordered;
}

void OutlineReport::useRecordFont()
{
    m_canvas.setFontSize(11 * MULTPLYFONT);
    m_canvas.setFontFamily(m_fontName);
    m_recordLine = lineHeight();
}

// The date column is as wide as the record font needs for a date and a time (on one line when
// it takes at most 1.3 inches, else on two); the photo stands left of it, and the name,
// description and comments share the rest in their classic proportions.
void OutlineReport::placeColumns()
{
    m_canvas.setFontSize(9 * MULTPLYFONT);
    m_footerLine = lineHeight();
    useRecordFont();
    const QDateTime sample(QDate(2026, 12, 28), QTime(22, 58, 58));
    const QString shortDate = QLocale::system().toString(sample.date(), QLocale::ShortFormat);
    const QString whole = Clock::dateTimeText(sample);
    const Inches parts = std::max(textWidth(shortDate), textWidth(whole.mid(shortDate.size() + 1)));
    // A little room to spare, as dates of other days may be a little wider.
    const Inches dateWidth = std::max(parts, std::min(textWidth(whole), Inches(13000))) + 300;
    m_columns.date = std::min<Inches>(68000, RightEdge - dateWidth);
    m_columns.photo = std::min<Inches>(60000, m_columns.date - PhotoGap - PhotoSize);
    const Inches span = m_columns.photo - Left;   // 5.8 inches at the classic places
    // The name column widens where a large font would leave the deepest names no room: the
    // twelfth level still shows a short word after its indentation.
    const Inches deepestName = 2200 + 12 * MinIndentStep + textWidth(QStringLiteral("Abcdefgh")) + Gap;
    m_columns.description = std::max(Left + span * 16 / 58, std::min(deepestName, Left + span * 30 / 58));
    m_columns.comments = m_columns.description + (m_columns.photo - m_columns.description) * 23 / 42;
    // Names indent 0.1 inch per level, less where the deepest name would have no room left, but
    // never so little that the levels run together.
    const Inches room = m_columns.description - Gap - textWidth(QStringLiteral("Abcd")) - 3200;
    m_columns.indentStep = std::clamp<Inches>(room / 11, MinIndentStep, 1000);
}

void OutlineReport::startPage()
{
    if (PAGENO > 1) {
        printFooter();
        if (m_drawing)
            m_canvas.newPage();
    }
    PrintPageHeader();
    m_position = PRINT_Y - 1500;
    useRecordFont();
    m_pageHasRecords = false;
}

// A record begins one record step below the line above it and prints whole on its page: it
// goes to a new page when it would begin below 9.3 inches or reach below the page's bottom.
void OutlineReport::printRecord(const Row &row)
{
    const Inches recordStep = this->recordStep();
    const Inches innerStep = m_recordLine;   // the lines of one record follow one another
    const Inches nameX = 2200 + m_columns.indentStep * std::clamp(row.level, 0, 12);

    const QStringList name =
        ReportText::wrapped(m_canvas, row.name, deviceWidth(m_columns.description - Gap - nameX), NameLines);
    const QStringList description = ReportText::wrapped(
        m_canvas, row.description, deviceWidth(m_columns.comments - Gap - m_columns.description), DescriptionLines);
    const QStringList comments = ReportText::paragraphs(
        m_canvas, row.comments, deviceWidth(m_columns.photo - Gap - m_columns.comments), CommentLines);
    const QStringList date = dateLines(row.date);

    const qsizetype lines = std::max({name.size(), description.size(), comments.size(), date.size(), qsizetype(1)});
    const Inches height = std::max((lines - 1) * innerStep + m_recordLine, row.hasPhoto ? PhotoSize : 0);
    if (m_position > BreakLimit || (m_pageHasRecords && m_position + recordStep + height > pageBottom()))
        startPage();

    const Inches top = m_position + recordStep;
    drawLines(nameX, top, innerStep, name);
    drawLines(m_columns.description, top, innerStep, description);
    drawLines(m_columns.comments, top, innerStep, comments);
    drawLines(m_columns.date, top, innerStep, date);
    if (row.hasPhoto)
        drawPhoto(row.photo, top);

    m_position = top + (lines - 1) * innerStep;
    if (row.hasPhoto)
        m_position = std::max(m_position, top + PhotoSize + 500 - recordStep);
    m_pageHasRecords = true;
}

// The date and time on one line when they fit the column, else the time below the date.
QStringList OutlineReport::dateLines(const QDateTime &when) const
{
    if (!when.isValid())
        return {};
    const double width = deviceWidth(RightEdge - m_columns.date);
    const QString whole = Clock::dateTimeText(when);
    if (m_canvas.textSize(whole).width() <= width)
        return {whole};
    const QString date = QLocale::system().toString(when.date(), QLocale::ShortFormat);
    return {ReportText::elided(m_canvas, date, width), ReportText::elided(m_canvas, whole.mid(date.size() + 1), width)};
}

// The whole picture, as large as fits the box with its proportions kept. A picture that does
// not decode leaves its box empty; the report goes on.
void OutlineReport::drawPhoto(const QByteArray &bytes, Inches top)
{
    if (!m_drawing)
        return;
    const QImage photo = QImage::fromData(bytes);
    if (photo.isNull())
        return;
    const int left = deviceX(m_columns.photo);
    const int y = deviceY(top);
    const QSize box(deviceX(m_columns.photo + PhotoSize) - left, deviceY(top + PhotoSize) - y);
    const QSize size = photo.size().scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    m_canvas.drawPicture(QRect(QPoint(left, y), size), photo);
}

// Every page's header is drawn in the record font's family.
void OutlineReport::PrintPageHeader()
{
    m_canvas.setFontFamily(m_fontName);
    const Inches below = printHeaderCorners();
    const Inches titleBottom = printTitle(below);
    printColumnTitles(std::max<Inches>(7000, titleBottom + 500));
}

// Date and time at the top left, the page number at the top right, each value clear of its
// label. Returns how far down they reach; the title keeps clear of them (see printTitle).
Inches OutlineReport::printHeaderCorners()
{
    const QDateTime now = m_clock();
    const QString date = QLocale::system().toString(now.date(), QLocale::ShortFormat);
    // The clock's text is the short date, a blank and the long time.
    const QString time = Clock::dateTimeText(now).mid(date.size() + 1);
    const QString pageLabel = QStringLiteral("Page No.");
    const QString pageNumber = QString::number(PAGENO);

    m_canvas.setFontSize(9 * MULTPLYFONT);
    const Inches line = lineHeight();
    const Inches dateY = 3000;
    const Inches timeY = dateY + std::max<Inches>(1200, line);
    const Inches valueX =
        std::max<Inches>(8000, Left + std::max(textWidth(QStringLiteral("Date")), textWidth(QStringLiteral("Time"))) + Gap);
    PrintTextAt(deviceX(Left), deviceY(dateY), QStringLiteral("Date"));
    PrintTextAt(deviceX(valueX), deviceY(dateY), date);
    PrintTextAt(deviceX(Left), deviceY(timeY), QStringLiteral("Time"));
    PrintTextAt(deviceX(valueX), deviceY(timeY), time);

    Inches numberX = std::max<Inches>(78000, 70000 + textWidth(pageLabel) + Gap);
    numberX = std::min(numberX, RightEdge - textWidth(pageNumber));
    const Inches labelX = std::min<Inches>(70000, numberX - Gap - textWidth(pageLabel));
    PrintTextAt(deviceX(labelX), deviceY(2000), pageLabel);
    PrintTextAt(deviceX(numberX), deviceY(2000), pageNumber);
    ++PAGENO;

    m_leftCornerEnd = valueX + std::max(textWidth(date), textWidth(time));
    m_rightCornerStart = labelX;
    return std::max(timeY, Inches(2000)) + line;
}

// The title is centred on the page at 0.35 inch, or below the corners where it would touch them.
Inches OutlineReport::printTitle(Inches cornersBottom)
{
    m_canvas.setFontSize(16 * MULTPLYFONT);
    const QString text = ReportText::elided(m_canvas, title(), deviceWidth(RightEdge - Left));
    WkTxtWidth = m_canvas.textSize(text).width();
    const Inches width = textWidth(text);
    const Inches left = (PageX - width) / 2;
    Inches y = 3500;
    if (left < m_leftCornerEnd + Gap || left + width > m_rightCornerStart - Gap)
        y = cornersBottom + 500;
    PrintTextAt(qRound((double(PageX) / Inch * WkXRes - WkTxtWidth) / 2), deviceY(y), text);
    return y + lineHeight();
}

// Each column title stands over its column, wrapped to its width; the rule goes below them.
void OutlineReport::printColumnTitles(Inches top)
{
    m_canvas.setFontSize(13 * MULTPLYFONT);
    const Inches line = lineHeight();
    struct Title
    {
        QString text;
        Inches x;
        Inches right;
    };
    const Title titles[] = {
        {QStringLiteral("Outline Name"), Left, m_columns.description - Gap},
        {QStringLiteral("Outline Description"), m_columns.description, m_columns.comments - Gap},
        {QStringLiteral("Outline Comments"), m_columns.comments, m_columns.date - Gap},
        {QStringLiteral("Date Created"), m_columns.date, RightEdge},
    };
    qsizetype most = 1;
    for (const Title &title : titles) {
        const QStringList lines = ReportText::wrapped(m_canvas, title.text, deviceWidth(title.right - title.x), 2);
        drawLines(title.x, top, line, lines);
        most = std::max(most, lines.size());
    }

    const Inches ruleY = std::max<Inches>(8500, top + most * line);
    const double hyphen = m_canvas.textSize(QStringLiteral("-")).width();
    const int fitting = hyphen > 0 ? int(deviceWidth(RightEdge - 1000) / hyphen) : 152;
    PrintTextAt(deviceX(1000), deviceY(ruleY), QString(std::clamp(fitting, 1, 152), QLatin1Char('-')));

    // The first record begins a record step below PRINT_Y - 0.15 inch: 1.15 inches at the
    // classic sizes, and always clear of the rule.
    PRINT_Y = std::max<Inches>(11000, ruleY + line + 500 - recordStep() + 1500);
}

// "Page N of M" centred at the foot of the page that ends (page N is the one before PAGENO),
// in the header's font.
void OutlineReport::printFooter()
{
    m_canvas.setFontSize(9 * MULTPLYFONT);
    const QString text = QStringLiteral("Page %1 of %2").arg(PAGENO - 1).arg(std::max(m_pageCount, PAGENO - 1));
    const Inches y = FooterBottom - lineHeight();
    PrintTextAt(deviceX((PageX - textWidth(text)) / 2), deviceY(y), text);
    useRecordFont();
}

// Records end a little above the footer.
OutlineReport::Inches OutlineReport::pageBottom() const
{
    return FooterBottom - m_footerLine - 500;
}

// From one record's first line to the next: 0.2 inch, or more where the font is so large that
// records would otherwise touch.
Inches OutlineReport::recordStep() const
{
    return std::max<Inches>(2000, m_recordLine * 5 / 4);
}

void OutlineReport::drawLines(Inches x, Inches top, Inches step, const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        PrintTextAt(deviceX(x), deviceY(top + i * step), lines.at(i));
}

// Draws one line of text in a rectangle of exactly its size, so it starts at (x, y).
void OutlineReport::PrintTextAt(int x, int y, const QString &text)
{
    if (text.isEmpty() || !m_drawing)
        return;
    const QSizeF size = m_canvas.textSize(text);
    m_canvas.drawText(QRect(x, y, qRound(size.width()), qRound(size.height())), text);
}

Inches OutlineReport::textWidth(const QString &text) const
{
    return qRound64(m_canvas.textSize(text).width() / WkXRes * Inch);
}

Inches OutlineReport::lineHeight() const
{
    return qRound64(m_canvas.textSize(QStringLiteral("Ág")).height() / WkYRes * Inch);
}

int OutlineReport::deviceX(Inches inches) const
{
    return qRound(double(inches) / Inch * WkXRes);
}

int OutlineReport::deviceY(Inches inches) const
{
    return qRound(double(inches) / Inch * WkYRes);
}

double OutlineReport::deviceWidth(Inches inches) const
{
    return double(inches) / Inch * WkXRes;
}
