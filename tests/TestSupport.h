#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

class OutlineItem;

// A root folder in a temporary directory that the test works in (it becomes the working
// directory while the object lives).
class TempRoot
{
public:
    TempRoot();
    ~TempRoot();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// The bytes of a file, empty when it cannot be read.
QByteArray fileBytes(const QString &file);
// Writes bytes over a file; fails the running test when it cannot.
void writeBytes(const QString &file, const QByteArray &bytes);
// The records of a record table file in record order, as field name -> value.
QList<QVariantMap> readRecords(const QString &file);
// An outline of top-level items with these names, written as the program writes one.
void writeTopLevelOutline(const QString &file, const QStringList &names);

// One record of an outline file written by a test. A level or a field left invalid stays null;
// path gives Index1, Index2, … (its last entry also goes into Index).
struct OutlineRow
{
    QString name;
    QVariant level;
    QList<QVariant> path;
    QVariant type = QStringLiteral("1");
    QVariant comments{};
    QVariantMap fields{};   // any other fields, by name
};
// Writes an outline file of these records, in this order.
void writeOutline(const QString &file, const QList<OutlineRow> &rows);

// The tree under node as "A(B(D),C)": the items' names, sub-items in brackets.
QString shape(const OutlineItem *node);

// Makes something at path that is not a regular file: "fifo" (a named pipe with no writer),
// "folder", "socket" (a Unix socket nobody accepts on) or "device" (a link to /dev/zero, which
// never ends). Fails the running test when it cannot.
void makeSpecialFile(const QString &kind, const QString &path);
