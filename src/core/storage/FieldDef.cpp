/*
 * Describes field types to the rest of the storage code: their names in files, the numbers they
 * take and the wording of errors about them. One table of names serves both directions of the name
 * lookup. The message functions build on the range and kind functions, so a rule changed there
 * changes the messages too. Nothing here keeps state.
 */
#include "storage/FieldDef.h"

#include <QSet>
#include <limits>

namespace
{

struct TypeName
{
    FieldType type;
    const char *name;
};

// A type added to FieldType needs an entry here, or it has no name to write and cannot be read
// back.
constexpr TypeName typeNames[] = {
    {FieldType::AutoInc, "ftAutoInc"}, {FieldType::String, "ftString"},     {FieldType::Smallint, "ftSmallint"},
    {FieldType::Integer, "ftInteger"}, {FieldType::Largeint, "ftLargeint"}, {FieldType::Memo, "ftMemo"},
    {FieldType::Blob, "ftBlob"},       {FieldType::DateTime, "ftDateTime"},
};

} // namespace

QString fieldTypeName(FieldType type)
{
    for (const TypeName &entry : typeNames) {
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    }
    // Reached for a type without an entry in the table; the result is then a null string.
    return QString();
}

// Type names are identifiers of the file layout; files written by hand may vary their case.
FieldType fieldTypeFromName(const QString &name, bool *ok)
{
    for (const TypeName &entry : typeNames) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) {
            if (ok)
                *ok = true;
            return entry.type;
        }
    }
    if (ok)
        *ok = false;
    // An unknown name gives the same type as "ftString", so just ok tells the two apart; a caller
    // that passes null for ok cannot.
    return FieldType::String;
}

bool isIntegerType(FieldType type)
{
    return type == FieldType::AutoInc || type == FieldType::Smallint || type == FieldType::Integer ||
           type == FieldType::Largeint;
}

std::pair<qint64, qint64> integerRange(FieldType type)
{
    switch (type) {
    case FieldType::Smallint:
        return {-32768, 32767};
    case FieldType::Largeint:
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    // AutoInc and Integer share the 32 bit range. Types that hold no numbers land here too, so
    // callers ask isIntegerType() first when that matters.
    default:
        return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    }
}

QString valueKindName(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return QStringLiteral("a text");
    case FieldType::Blob:
        return QStringLiteral("a blob");
    case FieldType::DateTime:
        return QStringLiteral("a date and time");
    default:
        return QStringLiteral("a whole number");
    }
}

QString outOfRangeText(const FieldDef &field, const QString &number)
{
    // For the Smallint field "Level" and the number 40000 the text reads: 40000 is not a valid
    // value for field "Level". The allowed range is -32768 to 32767.
    const auto [low, high] = integerRange(field.type);
    return QStringLiteral("%1 is not a valid value for field \"%2\". The allowed range is %3 to %4.")
        .arg(number, field.name)
        .arg(low)
        .arg(high);
}

QString invalidValueText(const FieldDef &field, const QString &value)
{
    return QStringLiteral("\"%1\" is not a valid value for field \"%2\", which holds %3.")
        .arg(value, field.name, valueKindName(field.type));
}

// Field names become column names of the file, which SQLite matches without regard to case.
QString schemaProblem(const Schema &schema)
{
    // Holds the lower case form of the names seen so far, so "Name" followed by "NAME" is reported
    // as a repeat. The message quotes the later spelling.
    QSet<QString> names;
    for (const FieldDef &field : schema) {
        if (field.name.isEmpty())
            return QStringLiteral("a field has no name");
        const QString folded = field.name.toLower();
        if (names.contains(folded))
            return QStringLiteral("the field name \"%1\" appears twice").arg(field.name);
        names.insert(folded);
        if (field.type == FieldType::String && field.size < 1)
            return QStringLiteral("the text field \"%1\" has no width").arg(field.name);
    }
    // An empty result means that the schema is usable; a schema without fields gets here as well.
    // Otherwise the first problem in field order is the one reported.
    return QString();
}
