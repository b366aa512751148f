/*
 * Keeps the outline tree linked both ways: a parent owns its sub-items, and each sub-item holds a
 * plain pointer back and its own position. Adding or taking out an item updates both, so Index()
 * needs no search among the siblings.
 */
#include "document/OutlineItem.h"

int OutlineItem::Level() const
{
    int level = 1;
    // The invisible root has no parent and is not counted: a top-level item stays at 1, its
    // sub-item gets 2.
    for (const OutlineItem *p = m_parent; p && p->m_parent; p = p->m_parent)
        ++level;
    return level;
}

bool OutlineItem::isAncestorOf(const OutlineItem *other) const
{
    for (const OutlineItem *p = other; p; p = p->m_parent) {
        if (p == this)
            return true;
    }
    return false;
}

OutlineItem *OutlineItem::appendChild(std::unique_ptr<OutlineItem> item)
{
    item->m_parent = this;
    item->m_index = count();
    m_children.push_back(std::move(item));
    return m_children.back().get();
}

OutlineItem *OutlineItem::insertChild(int index, std::unique_ptr<OutlineItem> item)
{
    item->m_parent = this;
    OutlineItem *inserted = item.get();
    m_children.insert(m_children.begin() + index, std::move(item));
    renumberFrom(index);
    return inserted;
}

std::unique_ptr<OutlineItem> OutlineItem::takeChild(int index)
{
    std::unique_ptr<OutlineItem> item = std::move(m_children.at(index));
    // The move left an empty pointer in this slot; erasing it shifts the later siblings down by
    // one.
    m_children.erase(m_children.begin() + index);
    item->m_parent = nullptr;
    item->m_index = 0;
    renumberFrom(index);
    return item;
}

void OutlineItem::clearChildren()
{
    m_children.clear();
}

void OutlineItem::renumberFrom(int index)
{
    for (int i = index; i < count(); ++i)
        m_children[i]->m_index = i;
}
