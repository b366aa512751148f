/*
 * Builds the record layout of outline files and checks a file's layout against it.
 */
#include "storage/OutlineSchema.h"

namespace OutlineSchema
{

Schema fields()
{
    Schema schema = {
        {QStringLiteral("ID"), FieldType::AutoInc, 0},
        {QStringLiteral("Name"), FieldType::String, NameWidth},
        {QStringLiteral("FullPath"), FieldType::String, TextWidth},
        {QStringLiteral("UrlPath"), FieldType::String, TextWidth},
        {QStringLiteral("ParentFldrID"), FieldType::Smallint, 0},
        {QStringLiteral("ParentRecNo"), FieldType::Smallint, 0},
        {QStringLiteral("Description"), FieldType::String, TextWidth},
        {QStringLiteral("Comments"), FieldType::Memo, 0},
        {QStringLiteral("Photo"), FieldType::Blob, 0},
        {QStringLiteral("Type"), FieldType::String, 1},
        {QStringLiteral("Level"), FieldType::Smallint, 0},
        {QStringLiteral("Index"), FieldType::Smallint, 0},
    };
    // Twelve fields come before this loop, so Index1 lands at position 12, Index12 at 23 and
    // DateCreated at 24. OutlineFieldPos repeats these numbers and has to change together with the
    // order or MaxLevels.
    for (int depth = 1; depth <= MaxLevels; ++depth)
        schema.append({QStringLiteral("Index%1").arg(depth), FieldType::Smallint, 0});
    schema.append({QStringLiteral("DateCreated"), FieldType::DateTime, 0});
    return schema;
}

bool fits(const Schema &schema)
{
    // Unlike the settings files, an outline with another width or a missing last field does not
    // pass.
    return schema == fields();
}

} // namespace OutlineSchema
