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

struct Line
{
    QString text;
    bool brokenInWord = false;   // the next line goes on inside the same word
};

// Greedy lines over the whole text.
QList<Line> allLines(const ReportCanvas &canvas, const QString &text, double width)
{
    QString flat = text;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QList<Line> lines;
    QString current;
    for (QString word : flat.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (fits(canvas, candidate, width)) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty())
            lines.append({current, false});
        current.clear();
        while (!fits(canvas, word, width)) {
            // At least one character per line, so a very narrow column still moves on.
            const qsizetype length = qMax<qsizetype>(longestFittingStart(canvas, word, QString(), width),
                                                     characterEnds(word).value(0, word.size()));
            if (length >= word.size())
                break;
            lines.append({word.left(length), true});
            word = word.mid(length);
        }
        current = word;
    }
    if (!current.isEmpty())
        lines.append({current, false});
    return lines;
}

// The longest start of the text that fits the width with "…" after it, and the "…".
QString cutWithEllipsis(const ReportCanvas &canvas, const QString &text, double width)
{
    QString start = text.left(longestFittingStart(canvas, text, ellipsis, width));
    while (start.endsWith(QLatin1Char(' ')))
        start.chop(1);
    return start + ellipsis;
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
    const QList<Line> lines = allLines(canvas, text, width);
    QStringList result;
    for (qsizetype i = 0; i < lines.size() && i < maxLines; ++i)
        result << lines.at(i).text;
    if (lines.size() > maxLines) {
        const Line &last = lines.at(maxLines - 1);
        const QString joined = last.text + (last.brokenInWord ? QString() : QStringLiteral(" ")) +
                               lines.at(maxLines).text;
        result.last() = cutWithEllipsis(canvas, joined, width);
    }
    return result;
}

} // namespace ReportText
