#pragma once

#include "document/ItemFont.h"
#include "document/ItemPart.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

// A node of the outline tree. It owns its sub-items and carries its data in its parts
// (see ItemPart for the positions) and in three tags.
class OutlineItem
{
public:
    enum PartPosition { StylePos = 0, ContainerPos = 1, IconPos = 2, NamePos = 3, DescriptionPos = 4, PhotoPos = 5,
                        CommentsPos = 6 };

    OutlineItem();
    OutlineItem(const OutlineItem &) = delete;
    OutlineItem &operator=(const OutlineItem &) = delete;

    int Tag = 0;              // record number
    float TagFloat = 0;       // Index of the item it was added under
    QString TagString;        // photo path tag
    QString text;             // always empty: the texts are in the parts
    QDateTime created;        // when the item was made (kept by every save)
    int height = 70;
    bool expanded = false;
    std::shared_ptr<const ItemFont> font;

    std::vector<ItemPart> parts;
    ItemPart &part(int position) { return parts.at(position); }
    const ItemPart &part(int position) const { return parts.at(position); }
    ItemPart &lastPart() { return parts.back(); }
    const ItemPart &lastPart() const { return parts.back(); }
    int partCount() const { return int(parts.size()); }

    // The item it is a sub-item of; nullptr for a top-level item.
    OutlineItem *parent() const { return m_parent && m_parent->m_parent ? m_parent : nullptr; }
    OutlineItem *parentNode() const { return m_parent; }   // the tree's invisible root for a top-level item
    int count() const { return int(m_children.size()); }
    OutlineItem *child(int index) const { return m_children.at(index).get(); }
    int Index() const { return m_index; }               // position among its siblings
    int Level() const;                                  // 1 for a top-level item
    bool isAncestorOf(const OutlineItem *other) const;  // also true for itself

    // Tree structure; used by OutlineModel, which tells the view.
    OutlineItem *appendChild(std::unique_ptr<OutlineItem> item);
    OutlineItem *insertChild(int index, std::unique_ptr<OutlineItem> item);
    std::unique_ptr<OutlineItem> takeChild(int index);
    void clearChildren();

private:
    void renumberFrom(int index);

    OutlineItem *m_parent = nullptr;
    int m_index = 0;
    std::vector<std::unique_ptr<OutlineItem>> m_children;
};
