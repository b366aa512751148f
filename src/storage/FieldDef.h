#pragma once

#include <QList>
#include <QString>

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
