#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

class RecordTable;
class ReportCanvas;

// The outline report: one line, or a few, per record of an outline table, under a page header
// (date, time, page number, title naming the outline, column titles and a rule) and above a
// footer ("Page 2 of 5") on every page; the pages are laid out once to count them. The records print
// in outline order, each under its parent, as loading the table shows them in the tree,
// whatever order the table is in. The fields are read by their position in the outline schema.
//
// The page is taken to be 8.3 by 10.8 report inches, mapped onto the canvas's printable page.
// Positions down the page are kept as exact decimals with four places (a count of 1/10000 inch),
// so adding the steps and comparing with the page's limit never drifts.
//
// The layout follows the font: at the usual factor 3 the columns stand at their classic places
// (name 0.22 + 0.1 per level, description 1.8, comments 4.1, photo 6.0, date 6.8 inches) and
// records are 0.2 inch apart. The lines of one record (a wrapped name or description, the lines
// of the comments, the time below the date) follow one another at the font's line height; names,
// descriptions and each paragraph of the comments wrap at blanks, and what does not fit their
// lines ends in "…". Larger fonts move records further apart, narrow the columns to make room
// for the date and widen the name column so that every level keeps its indentation; header
// parts that would overlap move aside or down. Photos keep their proportions and never reach
// into the next record.
class OutlineReport
{
public:
    using Inches = qint64;                   // 1/10000 inch
    static constexpr Inches Inch = 10000;
    static constexpr Inches PageX = 83000;   // 8.3 inches
    static constexpr Inches PageY = 108000;  // 10.8 inches

    // Told after each record how many of all have been printed; returning false cancels.
    using Progress = std::function<bool(int done, int total)>;

    explicit OutlineReport(ReportCanvas &canvas);

    void setFontFactor(int factor) { MULTPLYFONT = factor; }
    void setFontName(const QString &family) { m_fontName = family; }
    // The outline's name, shown in the title of every page ("Outline Report: Garden").
    void setOutlineName(const QString &name) { m_outlineName = name; }
    // Where the page header's date and time come from (the local clock unless told otherwise).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // An open table with at least one record.
    static bool hasRecords(const RecordTable &table);

    // Prints every record of the table and leaves the table at its end. A table that is closed
    // or has no records gives no document at all: the canvas is not touched. A cancelled report
    // aborts its document. Returns the number of records printed.
    int PrintReport(RecordTable &table);
    bool cancelled() const { return m_cancelled; }

    int pageNo() const { return PAGENO; }
    Inches position() const { return m_position; }

private:
    struct Row
    {
        QString name;
        QString description;
        QString comments;
        QDateTime date;
        QByteArray photo;
        bool hasPhoto = false;
        int level = 0;
    };
    struct Columns
    {
        Inches indentStep = 1000;
        Inches description = 18000;
        Inches comments = 41000;
        Inches photo = 60000;
        Inches date = 68000;
    };

    std::vector<Row> rowsInOutlineOrder(RecordTable &table) const;
    int layOut(const std::vector<Row> &rows);
    QString title() const;
    void printFooter();
    Inches pageBottom() const;
    void useRecordFont();
    void placeColumns();
    void startPage();
    void printRecord(const Row &row);
    QStringList dateLines(const QDateTime &when) const;
    void drawPhoto(const QByteArray &bytes, Inches top);
    void PrintPageHeader();
    Inches printHeaderCorners();
    Inches printTitle(Inches cornersBottom);
    void printColumnTitles(Inches top);
    Inches recordStep() const;
    void drawLines(Inches x, Inches top, Inches step, const QStringList &lines);
    void PrintTextAt(int x, int y, const QString &text);
    Inches textWidth(const QString &text) const;
    Inches lineHeight() const;
    int deviceX(Inches inches) const;
    int deviceY(Inches inches) const;
    double deviceWidth(Inches inches) const;

    ReportCanvas &m_canvas;
    int MULTPLYFONT = 3;
    QString m_fontName = QStringLiteral("Arial");
    QString m_outlineName;
    std::function<QDateTime()> m_clock = &QDateTime::currentDateTime;
    Progress m_progress;
    bool m_cancelled = false;

    Inches PRINT_Y = 0;
    int PAGENO = 1;
    float WkXRes = 0;
    float WkYRes = 0;
    double WkTxtWidth = 0;
    Inches m_position = PageY;
    bool m_pageHasRecords = false;
    Columns m_columns;
    bool m_drawing = true;          // false while a first pass counts the pages
    int m_pageCount = 0;
    Inches m_recordLine = 0;        // the record font's line height
    Inches m_footerLine = 0;        // the footer font's line height
    Inches m_leftCornerEnd = 0;     // where the header's date and time end
    Inches m_rightCornerStart = 0;  // where its page number begins
};
