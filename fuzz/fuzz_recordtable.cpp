// Any bytes as a record table file: a file the table refuses throws RecordTableError; a file it
// reads gives records whose every field can be read, and writing the table and reading it back
// gives the same records.
#include "FuzzSupport.h"

#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace
{

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Reading leaves nothing beside the file (such as journals of its own).
void requireNoOtherFiles()
{
    const QStringList files = QDir(FuzzSupport::scratchFolder()).entryList(QDir::Files | QDir::Hidden);
    if (files != QStringList{QStringLiteral("input.cds")} &&
        files != QStringList{QStringLiteral("copy.cds"), QStringLiteral("input.cds")})
        fail("reading the file left other files in its folder");
}

void readEveryField(const RecordTable &table)
{
    const Schema &schema = table.fieldDefs();
    for (int i = 0; i < int(schema.size()); ++i) {
        const QVariant value = table.value(i);
        if (table.isNull(i) != !value.isValid())
            fail("isNull() disagrees with value()");
        if (value != table.value(schema[i].name))
            fail("a field reads differently by name and by position");
        (void)table.text(i);
        if (schema[i].type == FieldType::Blob)
            (void)table.picture(schema[i].name);
    }
}

// Walks the records in record order and in the order of all fields.
void walk(RecordTable &table)
{
    QStringList names;
    for (const FieldDef &field : table.fieldDefs())
        names.append(field.name);
    for (const QString &order : {QString(), names.join(QLatin1Char(';'))}) {
        table.setIndexFieldNames(order);
        int seen = 0;
        for (table.first(); !table.eof(); table.next()) {
            readEveryField(table);
            ++seen;
        }
        if (seen != table.recordCount())
            fail("a walk does not meet every record once");
    }
    table.setIndexFieldNames(QString());
}

void requireSameRecords(RecordTable &a, RecordTable &b)
{
    if (a.fieldDefs() != b.fieldDefs() || a.recordCount() != b.recordCount())
        fail("the written file does not hold the schema and records read");
    a.first();
    b.first();
    for (; !a.eof(); a.next(), b.next()) {
        for (int i = 0; i < int(a.fieldDefs().size()); ++i) {
            if (a.value(i) != b.value(i))
                fail("a value changed when written and read back");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString input = FuzzSupport::scratchFolder() + QStringLiteral("/input.cds");
    static const QString copy = FuzzSupport::scratchFolder() + QStringLiteral("/copy.cds");
    FuzzSupport::writeInput(input, data, size);

    RecordTable table;
    table.setFieldDefs(OutlineSchema::fields()); // replaced by the file's own fields
    table.setFileName(input);
    try {
        table.open();
    } catch (const RecordTableError &) {
        if (table.active())
            fail("a refused file left the table open");
        requireNoOtherFiles();
        return 0;
    }
    requireNoOtherFiles();
    walk(table);

    table.saveToFile(copy);
    RecordTable written;
    written.setFileName(copy);
    written.open();
    requireSameRecords(table, written);
    written.discard();
    table.discard();
    return 0;
}
