#pragma once

#include "search/SearchableOutline.h"
#include "storage/FileFingerprint.h"

#include <QMutex>
#include <QString>
#include <map>
#include <memory>

// The outlines of the root folder read into memory, for searching them without the index (when
// the index file cannot be made, read or written). Filled by the index's worker, read by the
// searches; safe to use from both threads.
class MemoryOutlines
{
public:
    struct Entry
    {
        FileFingerprint fingerprint;                        // the file as it was read
        std::shared_ptr<const SearchableOutline> outline;   // nullptr when it could not be read
        QString error;
    };

    std::map<QString, Entry> entries() const;
    void put(const QString &file, const Entry &entry);
    void drop(const QString &file);
    void clear();

private:
    mutable QMutex m_mutex;
    std::map<QString, Entry> m_entries;
};
