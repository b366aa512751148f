/*
 * Places each item under the item open at that moment, using a stack with one entry per nesting
 * level of the file. Each begin() needs its own end(), even for items placed higher than they were
 * nested, or later items land under the wrong parent.
 */
#include "interchange/EntryTreeBuilder.h"

#include "interchange/InterchangeError.h"

#include <QLocale>

EntryTreeBuilder::EntryTreeBuilder(ImportedOutline &into) : m_into(into) {}

OutlineEntry &EntryTreeBuilder::begin(OutlineEntry entry)
{
    if (++m_count > MaxItems)
        throw InterchangeError(QStringLiteral("it holds more than %1 items, more than an outline can hold")
                                   .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(MaxItems)));
    const int level = depth() + 1;
    if (level > MaxLevels)
        ++m_into.flattened;
    // An item deeper than the deepest level goes where a sub-item of the deepest level's parent goes.
    const int placedLevel = std::min(level, MaxLevels);
    // The item at level n is m_open[n - 1], so the parent of placedLevel is at placedLevel - 2.
    // One level too deep, an item becomes the next sibling of the item it was nested in.
    OutlineEntry *parent = placedLevel == 1 ? &m_into.root : m_open[placedLevel - 2].entry();
    entry.children.clear();
    parent->children.push_back(std::move(entry));
    // The position is kept, not a pointer to the item, because a later push_back may move the
    // siblings in memory. The returned reference has the same limit.
    m_last = {parent, parent->children.size() - 1};
    m_open.push_back(m_last);
    return *m_last.entry();
}

void EntryTreeBuilder::end()
{
    // An end() without an open item is ignored.
    if (!m_open.empty())
        m_open.pop_back();
}

OutlineEntry &EntryTreeBuilder::add(OutlineEntry entry)
{
    OutlineEntry &added = begin(std::move(entry));
    end();
    return added;
}

void EntryTreeBuilder::finish()
{
    m_open.clear();
}

OutlineEntry *EntryTreeBuilder::current()
{
    return m_open.empty() ? nullptr : m_open.back().entry();
}

OutlineEntry *EntryTreeBuilder::last()
{
    return m_last.parent ? m_last.entry() : nullptr;
}
