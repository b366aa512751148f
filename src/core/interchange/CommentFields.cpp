/*
 * Splits an item's comments into the labelled fields at their top and the lines after them, and
 * puts them together again after a change. The lookups read the field list that parse() gives;
 * prepended() and without() alter that list and join it with the remaining lines. A field keeps
 * its raw lines beside its decoded value, so fields that are not touched go back exactly as they
 * stood.
 */
#include "interchange/CommentFields.h"

#include <algorithm>

namespace CommentFields {

namespace {

// The order here is the order in which prepended() sorts the fields, and a label missing here is
// not recognised when comments are parsed.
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

// One field as the comments hold it: its lines, and its value read from them.
struct KeptField
{
    QString label;
    QString value;
    QStringList lines;
};

// A line after a value's first, as the comments hold it.
QString continuationLine(const QString &line)
{
    // Without the extra blank an empty line would end the fields, a line such as "Tags: x" would
    // start a new one, and a line's own leading blank would be lost, since valueLine() takes one
    // off.
    const bool marked = line.isEmpty() || line.startsWith(QLatin1Char(' ')) || !labelOf(line).isEmpty();
    return marked ? QLatin1Char(' ') + line : line;
}

// Undoes continuationLine(): at most one blank goes, so "  x" gives " x" and a lone blank gives an
// empty line.
QString valueLine(const QString &held)
{
    return held.startsWith(QLatin1Char(' ')) ? held.mid(1) : held;
}

KeptField fieldOf(const Field &field)
{
    KeptField kept{field.label, field.value, {}};
    const QStringList valueLines = field.value.split(QLatin1Char('\n'));
    kept.lines.append(prefix(field.label) + valueLines.first());
    for (qsizetype i = 1; i < valueLines.size(); ++i)
        kept.lines.append(continuationLine(valueLines.at(i)));
    return kept;
}

// The comments split into the fields at their top and the lines after them.
struct Parsed
{
    QList<KeptField> fields;
    QStringList rest;
};

// Stops at the first line that neither begins a field nor continues one. Comments that do not
// start with a field therefore come back wholly in `rest`, and an empty line that ends the fields
// stays as its first line.
Parsed parse(const QString &comments)
{
    Parsed parsed;
    const QStringList lines = comments.split(QLatin1Char('\n'));
    qsizetype at = 0;
    while (at < lines.size()) {
        const QString label = labelOf(lines.at(at));
        if (label.isEmpty())
            break;
        KeptField field{label, lines.at(at).mid(prefix(label).size()), {lines.at(at)}};
        // Any line that is neither empty nor a field belongs to the value above it: "Tags: a"
        // followed by "b" gives the value "a\nb".
        for (++at; at < lines.size() && !lines.at(at).isEmpty() && labelOf(lines.at(at)).isEmpty(); ++at) {
            field.value += QLatin1Char('\n') + valueLine(lines.at(at));
            field.lines.append(lines.at(at));
        }
        parsed.fields.append(field);
    }
    parsed.rest = lines.mid(at);
    return parsed;
}

QString joined(const QList<KeptField> &fields)
{
    QStringList lines;
    for (const KeptField &field : fields)
        lines += field.lines;
    return lines.join(QLatin1Char('\n'));
}

bool holds(const QList<KeptField> &fields, const Field &field)
{
    return std::any_of(fields.begin(), fields.end(), [&field](const KeptField &kept) {
        return kept.label == field.label && kept.value == field.value;
    });
}

} // namespace

QString prepended(const QList<Field> &fields, const QString &comments)
{
    Parsed parsed = comments.isEmpty() ? Parsed() : parse(comments);
    bool added = false;
    for (const Field &field : fields) {
        // The list being checked already includes fields added in this loop, so a field passed
        // twice is added once. The same label with another value is added beside the old one.
        if (field.value.isEmpty() || holds(parsed.fields, field))
            continue;
        parsed.fields.append(fieldOf(field));
        added = true;
    }
    if (!added)
        return comments;
    // The sort has to be stable: fields sharing a label keep their order, those already in the
    // comments before the new ones.
    std::stable_sort(parsed.fields.begin(), parsed.fields.end(), [](const KeptField &a, const KeptField &b) {
        return labels().indexOf(a.label) < labels().indexOf(b.label);
    });
    // Leading empty lines go because exactly one blank line is put between the fields and the rest
    // below.
    while (!parsed.rest.isEmpty() && parsed.rest.first().isEmpty())
        parsed.rest.removeFirst();
    if (parsed.rest.isEmpty())
        return joined(parsed.fields);
    return joined(parsed.fields) + QStringLiteral("\n\n") + parsed.rest.join(QLatin1Char('\n'));
}

QString value(const QString &comments, const QString &label)
{
    for (const KeptField &field : parse(comments).fields)
        if (field.label == label)
            return field.value;
    return {};
}

QStringList values(const QString &comments, const QString &label)
{
    QStringList found;
    for (const KeptField &field : parse(comments).fields)
        if (field.label == label)
            found.append(field.value);
    return found;
}

QString without(const QString &comments, const QStringList &dropped)
{
    Parsed parsed = parse(comments);
    QList<KeptField> kept;
    for (const KeptField &field : parsed.fields)
        if (!dropped.contains(field.label))
            kept.append(field);
    // Nothing was dropped, so the text is returned without being rebuilt.
    if (kept.size() == parsed.fields.size())
        return comments;
    if (kept.isEmpty()) {
        while (!parsed.rest.isEmpty() && parsed.rest.first().isEmpty())
            parsed.rest.removeFirst();
        return parsed.rest.join(QLatin1Char('\n'));
    }
    // `rest` still starts with the empty line that ended the fields, so a single line break
    // restores the gap: dropping Tags from "Tags: a\nKeyword: k\n\nnote" leaves "Keyword:
    // k\n\nnote".
    return (QStringList{joined(kept)} + parsed.rest).join(QLatin1Char('\n'));
}

} // namespace CommentFields
