// Writes the seed corpora of the fuzz targets:
//   fuzz_make_seeds <corpus folder>
// fills <corpus folder>/fuzz_recordtable, fuzz_openoutline and fuzz_shortcut with small files:
// outline files (valid, empty, with odd levels and paths, damaged), settings files, a table of
// every field type, SQLite files of other layouts, and Internet shortcut files.
#include "TestSupport.h"

#include "settings/SettingsSchemas.h"
#include "storage/RecordTable.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <sqlite3.h>

namespace
{

// Ends the whole program with status 1. [[noreturn]] lets callers carry on after the check without
// a return or else branch; std::exit does not unwind the stack, so no destructor of a caller's
// locals runs.
[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// Runs SQL on an SQLite file, creating it when needed.
void runSql(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        fail(QStringLiteral("Cannot open %1").arg(path));
    char *error = nullptr;
    // sqlite3_exec runs the statements in turn and stops at the first that fails, so one call can
    // carry a whole script. The error text is set only on failure, which is the only case that
    // reads it.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        fail(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error)));
    sqlite3_close(db);
}

// Small pages keep the seeds small.
void compact(const QString &path)
{
    // On a file that already has tables a new page size takes effect only when VACUUM rebuilds it,
    // so both statements must run in this order on the same connection.
    runSql(path, QStringLiteral("PRAGMA page_size = 512; VACUUM;"));
}

// Replaces whatever the file held. The bytes go out untranslated, as no text mode is set, so
// "\r\n" and "\n" in the shortcut seeds stay as written. A short or failed write ends the program.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("Cannot write %1").arg(path));
}

// A file that cannot be opened ends the program, so copyFile does not turn a missing source into
// an empty seed.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read %1").arg(path));
    return file.readAll();
}

// Gives the bytes of a 6 by 4 PNG, transparent but for three green pixels at x = 1, 2 and 3 of row
// 2.
QByteArray photoPng()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without this fill the seeds could differ from run to run.
    image.fill(Qt::transparent);
    for (int x = 1; x < 4; ++x)
        image.setPixelColor(x, 2, Qt::darkGreen);
    QByteArray png;
    // The buffer writes straight into png and must be open before the image is saved to it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

struct OutlineRecord {
    QString name;
    int level;                       // as stored; may lie outside 1 to 12
    // The list only refers to its numbers, which live as long as the writeSeedOutline call that
    // spells them out; do not keep a record beyond that call.
    std::initializer_list<int> path; // Index1, Index2, …; an empty list leaves them all null
    QByteArray photo;
    QString comments; // null: no comments
    QString type = QStringLiteral("1");
};

// A record as the program writes one: a full path, a description and a creation date besides.
OutlineRow outlineRow(const OutlineRecord &record)
{
    // The path starts empty and is filled below. A null comments string becomes a null value,
    // while "" stays an empty text, so the two are stored from different inputs: record B has "",
    // record D has null.
    OutlineRow row{record.name, record.level, {}, record.type,
                   record.comments.isNull() ? QVariant() : QVariant(record.comments)};
    for (int position : record.path)
        row.path << position;
    // The date is fixed, so it does not change between runs. ParentFldrID is 0 for nested records
    // too; their place comes from level and path alone.
    row.fields = {{QStringLiteral("FullPath"), record.name},
                  {QStringLiteral("Description"), record.name + QStringLiteral(" Description")},
                  {QStringLiteral("ParentFldrID"), 0},
                  {QStringLiteral("DateCreated"), QDateTime(QDate(2026, 12, 15), QTime(14, 3, 7))}};
    // Without a photo the field is left out of the row altogether, rather than given as an empty
    // blob.
    if (!record.photo.isEmpty())
        row.fields.insert(QStringLiteral("Photo"), record.photo);
    return row;
}

void writeSeedOutline(const QString &path, std::initializer_list<OutlineRecord> records)
{
    QList<OutlineRow> rows;
    for (const OutlineRecord &record : records)
        rows << outlineRow(record);
    // The file must be written before compact opens it through a connection of its own.
    writeOutline(path, rows);
    compact(path);
}

// One record of sample values for any schema: texts, numbers at their bounds, a date.
void writeSampleTable(const QString &path, const Schema &schema, int records)
{
    RecordTable table;
    table.setFieldDefs(schema);
    table.setFileName(path);
    table.createDataSet();
    // The row number picks the kind of values: row 0 has texts and upper bounds, row 1 has nulls
    // in every other column, row 2 has empty values and lower bounds. A table of one or two
    // records therefore does not reach the row 2 values.
    for (int row = 0; row < records; ++row) {
        table.append();
        for (int i = 0; i < int(schema.size()); ++i) {
            const FieldDef &field = schema[i];
            // With everyFieldType, columns 1, 3, 5 and 7 (Title, Whole, Notes, When) stay unset,
            // and columns 0, 2, 4 and 6 go through the switch.
            if (row == 1 && i % 2 == 1)
                continue; // nulls in the second record
            switch (field.type) {
            // No value is set here; the column is left to the table.
            case FieldType::AutoInc:
                break;
            case FieldType::String:
            case FieldType::Memo:
                // The added characters take two or three bytes each in UTF-8, so character and
                // byte counts differ.
                table.setValue(i, row == 2 ? QStringLiteral("") : field.name + QStringLiteral(" äé✓"));
                break;
            case FieldType::Smallint:
                table.setValue(i, row == 2 ? -32768 : 32767);
                break;
            case FieldType::Integer:
                // 2147483648 does not fit a 32-bit int, hence the 64-bit literal before the minus
                // sign.
                table.setValue(i, row == 2 ? qint64(-2147483648LL) : qint64(2147483647));
                break;
            case FieldType::Largeint:
                table.setValue(i, row == 2 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max());
                break;
            case FieldType::Blob:
                // QByteArray("", 0) is empty but not null, which keeps it apart from the unset
                // blob.
                table.setValue(i, row == 2 ? QByteArray("", 0) : photoPng());
                break;
            case FieldType::DateTime:
                table.setValue(i, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
                break;
            }
        }
        table.post();
    }
    // Must come before compact: SQLite would create an empty file if none were there.
    table.saveToFile();
    compact(path);
}

// One column for each case of the switch in writeSampleTable; a new field type needs an entry in
// both. The order matters as well, since the odd positions are the ones left null in the second
// record.
Schema everyFieldType()
{
    return {
        {QStringLiteral("Key"), FieldType::AutoInc, 0},    {QStringLiteral("Title"), FieldType::String, 8},
        {QStringLiteral("Small"), FieldType::Smallint, 0}, {QStringLiteral("Whole"), FieldType::Integer, 0},
        {QStringLiteral("Large"), FieldType::Largeint, 0}, {QStringLiteral("Notes"), FieldType::Memo, 0},
        {QStringLiteral("Picture"), FieldType::Blob, 0},   {QStringLiteral("When"), FieldType::DateTime, 0},
    };
}

void copyFile(const QString &from, const QString &to)
{
    // Going through writeFile overwrites an existing target, which QFile::copy would refuse to do.
    writeFile(to, readFile(from));
}

// The small outline is written first because the damaged and truncated seeds are made from it, and
// makeOutlineSeeds later copies files from this folder.
void makeRecordTableSeeds(const QDir &dir)
{
    const QString small = dir.filePath(QStringLiteral("outline-small.cds"));
    // A holds B and C, and D lies under B: path {0, 1} is the second child of the first top item.
    // The damages below pick rows by rowid 1 to 3, so keep at least three records.
    writeSeedOutline(small, {
                            {QStringLiteral("A"), 1, {0}, photoPng(), QStringLiteral("first\nsecond")},
                            {QStringLiteral("B"), 2, {0, 0}, {}, QStringLiteral("")},
                            {QStringLiteral("D"), 3, {0, 0, 0}, {}, QString(), QString()},
                            {QStringLiteral("C"), 2, {0, 1}, photoPng(), QString(), QStringLiteral("2")},
                        });
    writeSeedOutline(dir.filePath(QStringLiteral("outline-empty.cds")), {});
    writeSampleTable(dir.filePath(QStringLiteral("options.cds")), SettingsSchemas::programOptions(), 1);
    writeSampleTable(dir.filePath(QStringLiteral("dataoptions.cds")), SettingsSchemas::outlineOptions(), 2);
    writeSampleTable(dir.filePath(QStringLiteral("every-type.cds")), everyFieldType(), 3);

    // The page size is set before the first table exists, so it needs no VACUUM. CREATE TABLE
    // fails if the table is already there, which ends the program, so this file must not be left
    // over in the folder.
    runSql(dir.filePath(QStringLiteral("other-application.cds")),
           QStringLiteral("PRAGMA page_size = 512; CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT, seen INTEGER);"
                          "INSERT INTO notes(body, seen) VALUES('buy milk', 0), ('call back', 1);"));
    // Describes one field but has no records table to go with it.
    runSql(dir.filePath(QStringLiteral("fields-only.cds")),
           QStringLiteral("PRAGMA page_size = 512; CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT, type TEXT, "
                          "size INTEGER); INSERT INTO fields VALUES(0, 'ID', 'ftAutoInc', 0);"));
    // WAL mode is stored in the file itself and stays after closing. It is set last because the
    // page size cannot be changed once it is on, and so that the rows are already in the main
    // file.
    runSql(dir.filePath(QStringLiteral("wal-mode.cds")),
           QStringLiteral("PRAGMA page_size = 512; CREATE TABLE fields(pos INTEGER PRIMARY KEY, name TEXT, type TEXT, "
                          "size INTEGER); CREATE TABLE records(\"Note\" TEXT);"
                          "INSERT INTO fields VALUES(0, 'Note', 'ftMemo', 0); INSERT INTO records VALUES('x');"
                          "PRAGMA journal_mode = WAL;"));
    // runSql has closed the database by now, so these side files hold nothing still needed.
    // Removing a file that is not there just returns false, which is ignored.
    QFile::remove(dir.filePath(QStringLiteral("wal-mode.cds-wal")));
    QFile::remove(dir.filePath(QStringLiteral("wal-mode.cds-shm")));

    struct Damage {
        const char *name;
        const char *sql;
    };
    // Each entry spoils one thing. An UPDATE that matches no row is no error to SQLite, so if the
    // small outline lost a row or field position named here, the seed would quietly stay
    // undamaged.
    const Damage damages[] = {
        {"missing-column.cds", "ALTER TABLE records DROP COLUMN Photo;"},
        {"wrong-type.cds", "UPDATE records SET Level = 'two' WHERE rowid = 2;"},
        {"out-of-range.cds", "UPDATE records SET Index1 = 70000 WHERE rowid = 3;"},
        {"unknown-type.cds", "UPDATE fields SET type = 'ftFloat' WHERE pos = 4;"},
        {"field-gap.cds", "UPDATE fields SET pos = 40 WHERE pos = 24;"},
        {"bad-date.cds", "UPDATE records SET DateCreated = '2026-13-45T99:00:00' WHERE rowid = 1;"},
    };
    for (const Damage &damage : damages) {
        const QString path = dir.filePath(QString::fromLatin1(damage.name));
        // Every damage starts from a fresh copy, so the faults do not add up.
        copyFile(small, path);
        // Each SQL text must end in a semicolon, as VACUUM is appended as a statement of its own.
        runSql(path, QString::fromLatin1(damage.sql) + QStringLiteral("VACUUM;"));
    }

    const QByteArray whole = readFile(small);
    // The first half keeps the SQLite header, so the file still starts like a database while its
    // later pages are gone.
    writeFile(dir.filePath(QStringLiteral("truncated.cds")), whole.left(whole.size() / 2));
    writeFile(dir.filePath(QStringLiteral("text.cds")), "These are my notes.\nNot a table at all.\n");
}

void makeOutlineSeeds(const QDir &dir, const QDir &tables)
{
    // These must already be in the tables folder; a missing one ends the program in readFile.
    for (const char *name :
         {"outline-small.cds", "outline-empty.cds", "missing-column.cds", "wrong-type.cds", "every-type.cds"})
        copyFile(tables.filePath(QString::fromLatin1(name)), dir.filePath(QString::fromLatin1(name)));
    // Records that no save writes: levels 0, 13 and 40, empty and unresolvable position paths.
    writeSeedOutline(dir.filePath(QStringLiteral("outline-odd.cds")),
                 {
                     {QStringLiteral("Zero"), 0, {0}, {}, QString()},
                     {QStringLiteral("Forty"), 40, {1}, {}, QString(), QStringLiteral("2")},
                     {QStringLiteral("NoPath"), 2, {}, {}, QStringLiteral("c"), QString()},
                     {QStringLiteral("Lost"), 3, {7, 9, 0}, {}, QString(), QStringLiteral("x")},
                     {QStringLiteral("Under"), 2, {0, 0}, photoPng(), QString()},
                     {QStringLiteral("Deep"), 13, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, QString()},
                 });
    // Each item from L1 to L12 is the first child of the one before, with a path as long as its
    // level; L1b then goes from the deepest level straight back to the top.
    writeSeedOutline(dir.filePath(QStringLiteral("outline-deep.cds")),
                 {
                     {QStringLiteral("L1"), 1, {0}, {}, QString()},
                     {QStringLiteral("L2"), 2, {0, 0}, {}, QString()},
                     {QStringLiteral("L3"), 3, {0, 0, 0}, {}, QString()},
                     {QStringLiteral("L4"), 4, {0, 0, 0, 0}, {}, QString()},
                     {QStringLiteral("L5"), 5, {0, 0, 0, 0, 0}, {}, QString()},
                     {QStringLiteral("L6"), 6, {0, 0, 0, 0, 0, 0}, {}, QString()},
                     {QStringLiteral("L7"), 7, {0, 0, 0, 0, 0, 0, 0}, {}, QString()},
                     {QStringLiteral("L8"), 8, {0, 0, 0, 0, 0, 0, 0, 0}, {}, QString()},
                     {QStringLiteral("L9"), 9, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, QString()},
                     {QStringLiteral("L10"), 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, QString()},
                     {QStringLiteral("L11"), 11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, QString()},
                     {QStringLiteral("L12"), 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, QString()},
                     {QStringLiteral("L1b"), 1, {1}, {}, QString()},
                 });
}

void makeShortcutSeeds(const QDir &dir)
{
    // The bytes cover both line endings, a value that itself contains "=", an empty value, a key
    // with neither "=" nor newline, and a 70000-byte line before the address. In the BOM entry the
    // escape \xBF ends only because U is no hex digit; a letter from A to F there would be read
    // into it.
    const std::pair<const char *, QByteArray> files[] = {
        {"plain.url", "[InternetShortcut]\r\nURL=https://example.org/page\r\n"},
        {"base-first.url",
         "[DEFAULT]\r\nBASEURL=https://example.org/\r\n[InternetShortcut]\r\nURL=https://example.org/a\r\n"},
        {"query.url", "[InternetShortcut]\nURL=https://example.org/find?q=a=b&x=1\nIconIndex=0\n"},
        {"no-address.url", "[InternetShortcut]\nurl=https://lower.example/\n  URL=https://indented.example/\n"},
        {"empty-value.url", "[InternetShortcut]\nURL=\n"},
        {"bom.url", "\xEF\xBB\xBFURL=https://example.org/bom\r\n"},
        {"no-newline.url", "URL"},
        {"long-line.url", QByteArray(70000, 'x') + "\nURL=https://example.org/after-long-line\n"},
    };
    for (const auto &[name, bytes] : files)
        writeFile(dir.filePath(QString::fromLatin1(name)), bytes);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        fail(QStringLiteral("usage: fuzz_make_seeds <corpus folder>"));
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    // mkpath also makes missing parents and succeeds on a folder that exists. The names must match
    // those used for the three seed makers below.
    for (const char *target : {"fuzz_recordtable", "fuzz_openoutline", "fuzz_shortcut"}) {
        if (!corpus.mkpath(QString::fromLatin1(target)))
            fail(QStringLiteral("Cannot create the corpus folders"));
    }
    const QDir tables(corpus.filePath(QStringLiteral("fuzz_recordtable")));
    // The table code reports errors by throwing; they are turned into the same message and status
    // 1 as the other failures.
    try {
        // Must run before makeOutlineSeeds, which copies five of its files.
        makeRecordTableSeeds(tables);
        makeOutlineSeeds(QDir(corpus.filePath(QStringLiteral("fuzz_openoutline"))), tables);
    } catch (const RecordTableError &error) {
        fail(error.message());
    }
    makeShortcutSeeds(QDir(corpus.filePath(QStringLiteral("fuzz_shortcut"))));
    return 0;
}
