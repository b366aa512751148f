#pragma once

#include <QList>
#include <QString>
#include <utility>

enum class FieldType { AutoInc, String, Smallint, Integer, Largeint, Memo, Blob, DateTime };

// One field of a record table's schema. `size` is the width of a String field, 0 otherwise.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0;

    bool operator==(const FieldDef &other) const = default;
};

using Schema = QList<FieldDef>;

// "ftString" and back; an unknown name gives false in ok.
QString fieldTypeName(FieldType type);
FieldType fieldTypeFromName(const QString &name, bool *ok);

// True for AutoInc, Smallint, Integer and Largeint.
bool isIntegerType(FieldType type);
// The numbers an integer field takes: 16 bits for Smallint, 64 for Largeint, 32 for the others.
std::pair<qint64, qint64> integerRange(FieldType type);
// What a field of the type holds, for messages: "a whole number", "a text", "a blob", "a date and time".
QString valueKindName(FieldType type);
// Why a number does not fit an integer field: its range, naming the field.
QString outOfRangeText(const FieldDef &field, const QString &number);
// Why a value does not fit a field at all, naming the field and what it holds.
QString invalidValueText(const FieldDef &field, const QString &value);
// Why the schema cannot make a table (a name missing or repeated in any letter case, a String
// field without width), or "".
QString schemaProblem(const Schema &schema);
