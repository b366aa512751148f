/*
 * Gives the tests their files and their view of a tree: raw bytes, record tables, outline files
 * and special files on one side, and an item tree written as a line of text on the other. The
 * outline writers fill a RecordTable with the program's own field definitions, and readRecords()
 * loads such a file back into maps for comparison. A failed check in a helper marks the running
 * test as failed but returns only from the helper, so the calling test carries on with its next
 * line.
 */
#include "TestSupport.h"

#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

TempRoot::TempRoot() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

TempRoot::~TempRoot()
{
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time QTemporaryDir removes it.
    QDir::setCurrent(m_previous);
}

QByteArray fileBytes(const QString &file)
{
    QFile input(file);
    return input.open(QIODevice::ReadOnly) ? input.readAll() : QByteArray();
}

void writeBytes(const QString &file, const QByteArray &bytes)
{
    QFile output(file);
    QVERIFY(output.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(output.write(bytes), bytes.size());
}

QList<QVariantMap> readRecords(const QString &file)
{
    RecordTable table;
    table.setFileName(file);
    table.open();
    QList<QVariantMap> records;
    // Each map has a key for every field the table defines, whatever its value in that record.
    for (table.first(); !table.eof(); table.next()) {
        QVariantMap record;
        for (const FieldDef &field : table.fieldDefs())
            record.insert(field.name, table.value(field.name));
        records.append(record);
    }
    table.close();
    return records;
}

void makeSpecialFile(const QString &kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("device")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("socket")) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less, so that at least one zero byte from the {} initialisation remains after
        // the copied path and ends it.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);   // the socket file stays
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown kind ") + kind));
    }
}

// Each name becomes a level 1 record whose Index1 is its position from 0: for A and B, Index1 is 0
// and 1.
void writeTopLevelOutline(const QString &file, const QStringList &names)
{
    RecordTable table;
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(file);
    table.createDataSet();
    for (int i = 0; i < names.size(); ++i) {
        table.append();
        table.setValue(QStringLiteral("Name"), names[i]);
        table.setValue(QStringLiteral("Level"), 1);
        table.setValue(QStringLiteral("Index1"), i);
        table.post();
    }
    table.saveToFile();
    table.discard();
}

void writeOutline(const QString &file, const QList<OutlineRow> &rows)
{
    RecordTable table;
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(file);
    table.createDataSet();
    for (const OutlineRow &row : rows) {
        table.append();
        table.setValue(QStringLiteral("Name"), row.name);
        table.setValue(QStringLiteral("Level"), row.level);
        // A path of {0, 2} sets Index1 to 0, Index2 to 2 and then Index to 2. The level is taken
        // from the row as given and is not compared with the path's length, so a test can write
        // records where the two disagree.
        for (int i = 0; i < row.path.size(); ++i)
            table.setValue(QStringLiteral("Index%1").arg(i + 1), row.path[i]);
        if (!row.path.isEmpty())
            table.setValue(QStringLiteral("Index"), row.path.last());
        table.setValue(QStringLiteral("Type"), row.type);
        if (row.comments.isValid())
            table.setValue(QStringLiteral("Comments"), row.comments);
        // These come last, so an entry named like one of the fields above is set after it.
        for (auto field = row.fields.cbegin(); field != row.fields.cend(); ++field)
            table.setValue(field.key(), field.value());
        table.post();
    }
    table.close();
}

// Node's own name is left out, so the root adds nothing and an item without children gives an
// empty string. Each child with children of its own gets them in brackets through the recursive
// call.
QString shape(const OutlineItem *node)
{
    QStringList children;
    for (int i = 0; i < node->count(); ++i) {
        const OutlineItem *child = node->child(i);
        children << ItemParts::name(*child) + (child->count() ? QStringLiteral("(%1)").arg(shape(child)) : QString());
    }
    return children.join(QLatin1Char(','));
}
