/*
 * Keeps the outlines in a map behind one mutex, held for a single call at a time. Readers get a
 * copy of the map that shares the outlines, so they search without holding the lock.
 */
#include "search/MemoryOutlines.h"

std::map<QString, MemoryOutlines::Entry> MemoryOutlines::entries() const
{
    QMutexLocker locker(&m_mutex);
    return m_entries;
}

void MemoryOutlines::put(const QString &file, const Entry &entry)
{
    QMutexLocker locker(&m_mutex);
    m_entries[file] = entry;
}

void MemoryOutlines::drop(const QString &file)
{
    QMutexLocker locker(&m_mutex);
    m_entries.erase(file);
}

void MemoryOutlines::clear()
{
    QMutexLocker locker(&m_mutex);
    m_entries.clear();
}
