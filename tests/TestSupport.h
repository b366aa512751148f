#pragma once

#include <QString>
#include <QTemporaryDir>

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
