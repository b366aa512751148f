#pragma once

#include "document/ItemFont.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

// A node of the outline tree: plain data and its sub-items. Where the parts of its row stand on
// screen is worked out by RowLayout when a view asks; nothing of the screen is kept here. The
// photo is kept as the bytes an outline file stores (JPEG or PNG) and decoded only to be shown.
class OutlineItem
{
public:
    OutlineItem() = default;
    OutlineItem(const OutlineItem &) = delete;
    OutlineItem &operator=(const OutlineItem &) = delete;

    QString name;
    QString description;
    QString comments;         // empty: the row has no comments box
    QString link;             // UrlPath: the web address or file the item opens
    QString photoPath;        // the file the photo was chosen from (or the record's FullPath)
    QByteArray photo;         // the photo's stored bytes; empty without a photo
    QDateTime created;        // when the item was made (kept by every save)
    int Tag = 0;              // record number
    int iconType = 1;         // 1 or 2: which of the two icons the row shows
    float TagFloat = 0;       // Index of the item it was added under
    int height = 70;
    // The font of the style the item was made with, shared by its items; the document keeps it.
    const ItemFont *font = nullptr;
    bool expanded = false;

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
    // Room for `count` sub-items (a load knows how many an item gets only at the end).
    void reserveChildren(int count) { m_children.reserve(count); }

private:
    void renumberFrom(int index);

    // Ordered so the item packs without gaps: a loaded outline holds tens of thousands.
    int m_index = 0;
    OutlineItem *m_parent = nullptr;
    std::vector<std::unique_ptr<OutlineItem>> m_children;
};
