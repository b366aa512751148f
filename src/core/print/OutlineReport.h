#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>

class RecordTable;
class ReportCanvas;

// The outline report: one line, or two, per record of an outline table, under a page header
// (date, time, page number, title, column titles and a rule) on every page. It walks the table
// in its current order, reading the fields by their position in the outline schema, and draws
// on a report canvas.
//
// The page is taken to be 8.3 by 10.8 report inches, mapped onto the canvas's printable page.
// Positions down the page are kept as exact decimals with four places (a count of 1/10000 inch),
// so adding the steps and comparing with the page's limit never drifts.
class OutlineReport
{
public:
    using Inches = qint64;                   // 1/10000 inch
    static constexpr Inches Inch = 10000;
    static constexpr Inches PageX = 83000;   // 8.3 inches
    static constexpr Inches PageY = 108000;  // 10.8 inches

    explicit OutlineReport(ReportCanvas &canvas);

    void setFontFactor(int factor) { MULTPLYFONT = factor; }
    void setFontName(const QString &family) { m_fontName = family; }
    // Where the page header's date and time come from (the local clock unless told otherwise).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // An open table with at least one record.
    static bool hasRecords(const RecordTable &table);

    // Prints every record of the table, first to last in its current order, and leaves the
    // table at its end. A table that is closed or has no records gives no document at all:
    // the canvas is not touched. Returns the number of records printed.
    int PrintReport(RecordTable &table);

    int pageNo() const { return PAGENO; }
    Inches position() const { return m_position; }

private:
    void startPage();
    void printRecord(const RecordTable &table);
    // Draws the comment lines; returns how many lines the comments have.
    int printComments(const RecordTable &table, int &lineY);
    void PrintPageHeader();
    void PrintTextAt(int x, int y, const QString &text);
    int deviceX(Inches inches) const;
    int deviceY(Inches inches) const;

    ReportCanvas &m_canvas;
    int MULTPLYFONT = 3;
    QString m_fontName = QStringLiteral("Arial");
    std::function<QDateTime()> m_clock = &QDateTime::currentDateTime;

    Inches PRINT_Y = 0;
    int PAGENO = 1;
    float WkXRes = 0;
    float WkYRes = 0;
    double WkTxtWidth = 0;
    Inches m_position = PageY;
};
