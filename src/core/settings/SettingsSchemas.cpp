/*
 * Builds the two field lists that fix the layout of the settings files. Each call makes a fresh
 * Schema, which SettingsSession hands to a table and compares with what it finds in a file. That
 * comparison goes by position, so the order of the entries is part of the file format.
 */
#include "settings/SettingsSchemas.h"

namespace SettingsSchemas {

Schema programOptions()
{
    // A width may change here and older files still open, because SettingsSession::readable()
    // passes over widths. A changed name, type or place makes it refuse them, so a new field
    // belongs at the end.
    return {
        {QStringLiteral("ID"), FieldType::AutoInc, 0},
        {QStringLiteral("StyleName"), FieldType::String, 25},
        {QStringLiteral("IconPath"), FieldType::String, 250},
        {QStringLiteral("IconPath2"), FieldType::String, 250},
        {QStringLiteral("StrtOutLine"), FieldType::String, StartOutlineWidth},
        {QStringLiteral("Left"), FieldType::Smallint, 0},
        {QStringLiteral("Top"), FieldType::Smallint, 0},
        {QStringLiteral("Height"), FieldType::Smallint, 0},
        {QStringLiteral("Width"), FieldType::Smallint, 0},
        {QStringLiteral("TreeItemHeight"), FieldType::Smallint, 0},
        {QStringLiteral("FontSize"), FieldType::Smallint, 0},
        {QStringLiteral("FontColor"), FieldType::Largeint, 0},
        {QStringLiteral("FontName"), FieldType::String, FontNameWidth},
        {QStringLiteral("LocalUser"), FieldType::String, 25},
        {QStringLiteral("LastUpdated"), FieldType::DateTime, 0},
    };
}

Schema outlineOptions()
{
    // A file that holds just the first ten fields, up to LastUpdated, still passes readable();
    // upgrade() then copies positions 0 to 9.
    return {
        {QStringLiteral("ID"), FieldType::AutoInc, 0},
        {QStringLiteral("FileLink"), FieldType::String, 250},
        {QStringLiteral("StyleName"), FieldType::String, 25},
        {QStringLiteral("IconPath"), FieldType::String, 250},
        {QStringLiteral("IconPath2"), FieldType::String, 250},
        {QStringLiteral("TreeItemHeight"), FieldType::Smallint, 0},
        {QStringLiteral("FontSize"), FieldType::Smallint, 0},
        {QStringLiteral("FontColor"), FieldType::Largeint, 0},
        {QStringLiteral("FontName"), FieldType::String, FontNameWidth},
        {QStringLiteral("LastUpdated"), FieldType::DateTime, 0},
        {QStringLiteral("Expanded"), FieldType::Memo, 0},
        {QStringLiteral("Selected"), FieldType::String, 250},
    };
}

} // namespace SettingsSchemas
