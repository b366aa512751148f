#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class MemoryOutlines;
class SearchIndex;

// Keeps the search of a root folder up to date with its outline files: outlines added or changed
// since they were indexed are indexed again (read as the program loads them, never written), and
// outlines that have gone are dropped. The index file is used while it can be: a damaged index is
// deleted and built again; an index that cannot be made, read or written (a read-only folder, a
// full disk) gives way to the outlines read into memory, for the rest of the session.
//
// Runs on whatever thread calls it: the index's worker thread, or the command line's.
class IndexMaintainer
{
public:
    struct Progress
    {
        int done = 0;    // outlines read so far
        int total = 0;   // outlines to read in this update
        QString file;    // the one being read now
    };
    using ProgressReport = std::function<void(const Progress &)>;
    using Cancelled = std::function<bool()>;

    struct Outcome
    {
        bool cancelled = false;
        bool usesIndex = true;
        // What the search window says about it: why the outline files are searched instead of
        // the index, or that a damaged index was built again; "" when all went well.
        QString message;
    };

    IndexMaintainer(const QString &rootFolder, std::shared_ptr<MemoryOutlines> memory);

    Outcome update(const ProgressReport &progress = {}, const Cancelled &cancelled = {});
    bool usesIndex() const { return m_usesIndex; }
    QString message() const { return m_message; }

    // The outline files of the root folder's Files folder, by name.
    static QStringList outlineFiles(const QString &rootFolder);
    static QString filesFolder(const QString &rootFolder);

private:
    bool updateIndex(const ProgressReport &progress, const Cancelled &cancelled);
    bool updateMemory(const ProgressReport &progress, const Cancelled &cancelled);
    void fallBack(const QString &reason);

    QString m_root;
    std::shared_ptr<MemoryOutlines> m_memory;
    bool m_usesIndex = true;
    QString m_message;
};
