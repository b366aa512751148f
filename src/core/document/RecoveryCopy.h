#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

class OutlineDocument;
class QTimer;

// Keeps a recovery copy of the open outline while it has unsaved changes, so that a crash, a
// kill or a power cut loses at most the last moments of work. The copy lives in the hidden
// ".recovery" folder of the root folder, outside the Files folder, so it is never listed as an
// outline nor backed up. It is two record table files, each written atomically:
//   Outline.recovery  the tree, written record by record as a save writes an outline file;
//   About.recovery    the outline file it belongs to, that file's fingerprint as the program last
//                     read or wrote it, and when the copy was written.
// About is written after the tree and removed before it, so an About always describes the tree
// beside it; a tree without an About is never offered.
//
// The copy is written at once after a change of the tree's structure (the changes of one turn of
// the event loop together, so an import writes once) and at the latest 5/6 of interval() after
// any other change, so it is never more than interval() behind. Save, Refresh, New, loading
// another outline and a normal quit remove it: then the outline has no unsaved changes.
class RecoveryCopy : public QObject
{
    Q_OBJECT
public:
    // A copy of a large outline takes a while to write (on a worker thread): after a structural
    // change it is written at once, but not twice within MinGapMs.
    static constexpr int MinGapMs = 1000;
    struct Found
    {
        QString outline;   // the outline file ("" for an outline never saved)
        QDateTime written; // when the copy was last written
    };

    RecoveryCopy(OutlineDocument &document, const QString &rootPath, QObject *parent = nullptr);
    ~RecoveryCopy() override;

    // 30 seconds; the environment variable VANTREL_RECOVERY_SECONDS (whole seconds, at least 1)
    // sets another for tests.
    static std::chrono::milliseconds interval();
    QString folder() const { return m_folder; }
    QString treePath() const;
    QString aboutPath() const;

    // The copy a run that did not end properly left behind, if any. Throws RecordTableError
    // naming the file when one is there but cannot be read.
    std::optional<Found> find();
    // Shows the copy as the document's unsaved state (OutlineDocument::restore). The copy stays
    // until the outline is saved or refreshed, and is kept up to date from then on.
    void recover();
    // Removes the copy.
    void discard();

    // Starts to follow the document: call once a copy left behind has been offered (until then
    // nothing is written or removed).
    void start();
    bool started() const { return m_started; }
    // Writes the copy when the document has unsaved changes; otherwise removes it. The window's
    // thread only takes a snapshot of the items; the files are written on a worker thread.
    void update();
    // Waits until the copy being written, if any, is on disk and holds the outline as it is now.
    void waitForWrite();

signals:
    // A write failed; the next change tries again.
    void writeFailed(const QString &message);

private:
    void structureChanged();
    void contentChanged();
    void stateChanged();
    void write();
    void finishWrite();
    void removeFiles();

    OutlineDocument &m_document;
    QString m_folder;
    bool m_started = false;
    // The outline the About on disk describes, when the program knows it does.
    std::optional<QString> m_aboutFor;
    void writeSoon();
    QElapsedTimer m_sinceWrite;
    QTimer *m_soon;  // at once (or at the end of the gap), after the current turn of the event loop
    QTimer *m_later; // at the latest 5/6 of the interval after the first change the copy lacks
    QFutureWatcher<QString> m_writing;   // the write on a worker thread: "" or why it failed
    bool m_pending = false;              // a write has started and is not yet handled
    bool m_writeAgain = false;           // the outline changed while it was written
    QString m_writingFor;                // the outline file the write's About names
    bool m_droppingOther = false;        // the write removes an About of another outline first
};
