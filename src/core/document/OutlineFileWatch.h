#pragma once

#include "storage/FileFingerprint.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class OutlineDocument;

// Notices when another program changes the open outline's file. It watches the file the
// document last read or wrote (and its folder, since a program that replaces a file by renaming
// another over it ends the watch on the old one). A moment after the file system reports a
// change, when the writer has had time to finish, it compares the file with the document's
// fingerprint: the program's own writes match it and are not reported. Each new state of the
// file is reported once.
class OutlineFileWatch : public QObject
{
    Q_OBJECT
public:
    explicit OutlineFileWatch(OutlineDocument &document, QObject *parent = nullptr);

    QString watchedPath() const { return m_path; }
    // Compares the file now (also what a change notice leads to).
    void check();

signals:
    void changedElsewhere(const QString &path);
    // The file the outline was read from or saved to was deleted or moved away.
    void removedElsewhere(const QString &path);

private:
    void follow();
    void watch();

    OutlineDocument &m_document;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_path;
    FileFingerprint m_reported; // the state of the file last reported
};
