#include "print/OutlineReport.h"

#include "platform/Clock.h"
#include "print/ReportCanvas.h"
#include "storage/RecordTable.h"

#include <QImage>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QStringList>

namespace {

// Positions of the fields the report reads in an outline record.
constexpr int NameField = 1;
constexpr int DescriptionField = 6;
constexpr int CommentsField = 7;
constexpr int PhotoField = 8;
constexpr int LevelField = 10;
constexpr int DateCreatedField = 24;

const QString reportTitle = QStringLiteral("Outline Report");

bool hasText(const QVariant &value)
{
    return !value.isNull() && !value.toString().isEmpty();
}

// The first `count` characters; a character outside the basic plane counts as one.
QString firstCharacters(const QString &text, int count)
{
    qsizetype units = 0;
    for (int characters = 0; characters < count && units < text.size(); ++characters) {
        const bool pair =
            text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

// The lines of a comment text, split at its line breaks; a break at the very end starts no
// further line.
QStringList commentLines(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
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
    if (!hasRecords(table))
        return 0;
    PAGENO = 1;
    m_position = PageY;
    m_canvas.beginDocument(reportTitle);
    const QSize page = m_canvas.pageSize();
    WkXRes = float(page.width() / (double(PageX) / Inch));
    WkYRes = float(page.height() / (double(PageY) / Inch));
    int printed = 0;
    for (table.first(); !table.eof(); table.next()) {
        printRecord(table);
        ++printed;
    }
    m_canvas.endDocument();
    return printed;
}

// A record that begins below 9.3 inches goes to a new page; one that begins above prints
// whole on this page, even where its lines reach lower.
void OutlineReport::startPage()
{
    if (PAGENO > 1)
        m_canvas.newPage();
    PrintPageHeader();
    m_position = PRINT_Y - 1500;
    m_canvas.setFontSize(11 * MULTPLYFONT);
    m_canvas.setFontFamily(m_fontName);
}

void OutlineReport::printRecord(const RecordTable &table)
{
    if (m_position > PageY - 15000)
        startPage();
    const int x = deviceX(2200 + 1000 * Inches(table.value(LevelField).toInt()));
    m_position += 2000;
    int lineY = deviceY(m_position);

    const QVariant name = table.value(NameField);
    if (hasText(name))
        PrintTextAt(x, lineY, firstCharacters(name.toString(), 25));
    const QVariant description = table.value(DescriptionField);
    if (hasText(description))
        PrintTextAt(deviceX(18000), lineY, firstCharacters(description.toString(), 35));

    const int lines = printComments(table, lineY);

    if (!table.isNull(PhotoField)) {
        const QRect box(deviceX(60000), deviceY(m_position), deviceX(67000) - deviceX(60000),
                        deviceY(m_position + 7000) - deviceY(m_position));
        // A picture that does not decode leaves its box empty; the report goes on.
        const QImage photo = QImage::fromData(table.value(PhotoField).toByteArray());
        if (!photo.isNull())
            m_canvas.drawPicture(box, photo);
        lineY = deviceY(m_position);
        m_position += 3500;
    }

    if (!table.isNull(DateCreatedField))
        PrintTextAt(deviceX(68000), lineY, table.text(DateCreatedField));

    // Long comments leave room below the record: a whole inch for every seven lines, rounded.
    if (lines >= 1)
        m_position += Inch * ((lines + 3) / 7);
}

// The first two lines of the comments, the second 0.25 inch lower (which moves the line y).
int OutlineReport::printComments(const RecordTable &table, int &lineY)
{
    const QVariant comments = table.value(CommentsField);
    if (!hasText(comments))
        return 0;
    const QStringList lines = commentLines(comments.toString());
    PrintTextAt(deviceX(41000), lineY, firstCharacters(lines.first(), 200));
    if (lines.size() >= 2) {
        m_position += 2500;
        lineY = deviceY(m_position);
        PrintTextAt(deviceX(41000), lineY, firstCharacters(lines.at(1), 200));
    }
    return int(lines.size());
}

// The header keeps whatever font family the canvas has: its default on the first page, the
// record font's family on the pages after.
void OutlineReport::PrintPageHeader()
{
    const QDateTime now = m_clock();
    const QString date = QLocale::system().toString(now.date(), QLocale::ShortFormat);
    // The clock's text is the short date, a blank and the long time.
    const QString time = Clock::dateTimeText(now).mid(date.size() + 1);

    m_canvas.setFontSize(9 * MULTPLYFONT);
    PrintTextAt(deviceX(2000), deviceY(3000), QStringLiteral("Date"));
    PrintTextAt(deviceX(8000), deviceY(3000), date);
    PrintTextAt(deviceX(2000), deviceY(4200), QStringLiteral("Time"));
    PrintTextAt(deviceX(8000), deviceY(4200), time);
    PrintTextAt(deviceX(70000), deviceY(2000), QStringLiteral("Page No."));
    PrintTextAt(deviceX(78000), deviceY(2000), QString::number(PAGENO));
    ++PAGENO;

    m_canvas.setFontSize(16 * MULTPLYFONT);
    WkTxtWidth = m_canvas.textSize(reportTitle).width();
    PrintTextAt(qRound((double(PageX) / Inch * WkXRes - WkTxtWidth) / 2), deviceY(3500), reportTitle);

    m_canvas.setFontSize(13 * MULTPLYFONT);
    PrintTextAt(deviceX(2000), deviceY(7000), QStringLiteral("Outline Name"));
    PrintTextAt(deviceX(18000), deviceY(7000), QStringLiteral("Outline Description"));
    PrintTextAt(deviceX(33000), deviceY(7000), QStringLiteral("Outline Comments"));
    PrintTextAt(deviceX(71000), deviceY(7000), QStringLiteral("Date Created"));
    PrintTextAt(deviceX(1000), deviceY(8500), QString(152, QLatin1Char('-')));
    PRINT_Y = 11000;
}

// Draws one line of text in a rectangle of exactly its size, so it starts at (x, y).
void OutlineReport::PrintTextAt(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const QSizeF size = m_canvas.textSize(text);
    m_canvas.drawText(QRect(x, y, qRound(size.width()), qRound(size.height())), text);
}

int OutlineReport::deviceX(Inches inches) const
{
    return qRound(double(inches) / Inch * WkXRes);
}

int OutlineReport::deviceY(Inches inches) const
{
    return qRound(double(inches) / Inch * WkYRes);
}
