#include "interchange/CommentFields.h"

#include <algorithm>

namespace CommentFields {

namespace {

const QStringList &labels()
{
    static const QStringList all = {Name, Link, Tags, Keyword, Type, WebPage, Description};
    return all;
}

QString prefix(const QString &label)
{
    return label + QStringLiteral(": ");
}

// The label a line of the fields begins with; empty for a line that is not a field.
QString labelOf(const QString &line)
{
    for (const QString &label : labels())
        if (line.startsWith(prefix(label)))
            return label;
    return {};
}

// How many lines at the top of the comments are fields (not counting the blank line after them).
qsizetype fieldLineCount(const QStringList &lines)
{
    qsizetype count = 0;
    while (count < lines.size() && !labelOf(lines.at(count)).isEmpty())
        ++count;
    return count;
}

} // namespace

QString prepended(const QList<Field> &fields, const QString &comments)
{
    QStringList lines = comments.isEmpty() ? QStringList() : comments.split(QLatin1Char('\n'));
    QStringList block = lines.mid(0, fieldLineCount(lines));
    lines.remove(0, block.size());
    for (const Field &field : fields)
        if (!field.value.isEmpty())
            block.append(prefix(field.label) + field.value);
    if (block.isEmpty())
        return comments;
    // The fields stand in one order, whichever reader or step added them.
    std::stable_sort(block.begin(), block.end(), [](const QString &a, const QString &b) {
        return labels().indexOf(labelOf(a)) < labels().indexOf(labelOf(b));
    });
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    if (lines.isEmpty())
        return block.join(QLatin1Char('\n'));
    return block.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

QString value(const QString &comments, const QString &label)
{
    const QStringList lines = comments.split(QLatin1Char('\n'));
    const qsizetype count = fieldLineCount(lines);
    for (qsizetype i = 0; i < count; ++i)
        if (labelOf(lines.at(i)) == label)
            return lines.at(i).mid(prefix(label).size());
    return {};
}

QString without(const QString &comments, const QStringList &dropped)
{
    QStringList lines = comments.split(QLatin1Char('\n'));
    const qsizetype count = fieldLineCount(lines);
    QStringList kept;
    for (qsizetype i = 0; i < count; ++i)
        if (!dropped.contains(labelOf(lines.at(i))))
            kept.append(lines.at(i));
    lines.remove(0, count);
    if (kept.isEmpty())
        while (!lines.isEmpty() && lines.first().isEmpty())
            lines.removeFirst();
    return (kept + lines).join(QLatin1Char('\n'));
}

} // namespace CommentFields
