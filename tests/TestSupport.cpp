#include "TestSupport.h"

#include "storage/RecordTable.h"

#include <QDir>
#include <QFile>
#include <QtTest>

TempRoot::TempRoot() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

TempRoot::~TempRoot()
{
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
    for (table.first(); !table.eof(); table.next()) {
        QVariantMap record;
        for (const FieldDef &field : table.fieldDefs())
            record.insert(field.name, table.value(field.name));
        records.append(record);
    }
    table.close();
    return records;
}
