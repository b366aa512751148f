#include "print/ReportText.h"

#include "print/ReportCanvas.h"

#include <QSizeF>

namespace ReportText {

namespace {

const QString ellipsis = QStringLiteral("…");

bool fits(const ReportCanvas &canvas, const QString &text, double width)
{
    return canvas.textSize(text).width() <= width;
}

// The positions between characters (never inside a surrogate pair), from 1 to the text's end.
QList<qsizetype> characterEnds(const QString &text)
{
    QList<qsizetype> ends;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ends << i + 1;
    }
    return ends;
}

// The length of the longest start of the text that, followed by `tail`, fits the width; 0 when none.
qsizetype longestFittingStart(const ReportCanvas &canvas, const QString &text, const QString &tail, double width)
{
    const QList<qsizetype> ends = characterEnds(text);
    qsizetype low = 0;   // ends[low - 1] fits (low == 0: nothing known to fit)
    qsizetype high = ends.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(canvas, text.left(ends[middle - 1]) + tail, width))
            low = middle;
        else
            high = middle - 1;
    }
    return low == 0 ? 0 : ends[low - 1];
}

// The longest start of the text that fits the width with "…" after it, and the "…".
QString cutWithEllipsis(const ReportCanvas &canvas, const QString &text, double width)
{
    QString start = text.left(longestFittingStart(canvas, text, ellipsis, width));
    while (start.endsWith(QLatin1Char(' ')))
        start.chop(1);
    return start + ellipsis;
}

// Greedy lines over the whole text, broken at blanks; a word wider than a line stands on a line
// of its own, cut and ending in "…".
QStringList allLines(const ReportCanvas &canvas, const QString &text, double width)
{
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList lines;
    QString current;
    for (const QString &word : flat.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (fits(canvas, candidate, width)) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty())
            lines.append(current);
        current = word;
        if (!fits(canvas, word, width)) {
            lines.append(cutWithEllipsis(canvas, word, width));
            current.clear();
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

// The first maxLines lines; when there are more, the last one shown ends in "…".
QStringList firstLinesMarked(const ReportCanvas &canvas, const QStringList &lines, double width, int maxLines)
{
    if (lines.size() <= maxLines)
        return lines;
    QStringList shown = lines.mid(0, maxLines);
    QString &last = shown.last();
    if (last.endsWith(ellipsis))
        return shown;
    // Words give way to the "…" from the end of the line; a single word is cut.
    QString start = last;
    while (!fits(canvas, start + ellipsis, width) && start.contains(QLatin1Char(' ')))
        start = start.left(start.lastIndexOf(QLatin1Char(' '))).trimmed();
    last = fits(canvas, start + ellipsis, width) ? start + ellipsis : cutWithEllipsis(canvas, last, width);
    return shown;
}

} // namespace

QString elided(const ReportCanvas &canvas, const QString &text, double width)
{
    return fits(canvas, text, width) ? text : cutWithEllipsis(canvas, text, width);
}

QStringList wrapped(const ReportCanvas &canvas, const QString &text, double width, int maxLines)
{
    if (maxLines < 1)
        return {};
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) && fits(canvas, text, width))
        return text.isEmpty() ? QStringList() : QStringList{text};
    return firstLinesMarked(canvas, allLines(canvas, text, width), width, maxLines);
}

QStringList paragraphs(const ReportCanvas &canvas, const QString &text, double width, int maxLines)
{
    if (maxLines < 1)
        return {};
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines;
    for (const QString &paragraph : unified.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        lines += allLines(canvas, paragraph, width);
        if (lines.size() > maxLines)
            break;
    }
    return firstLinesMarked(canvas, lines, width, maxLines);
}

} // namespace ReportText
