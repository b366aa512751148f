#pragma once

#include "document/ItemFont.h"
#include "document/ItemParts.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class OutlineDocument;
class OutlineModel;
class OutlineTreeReader;
class OutlineWalk;

// A node of the outline tree: plain data and its sub-items. Where the parts of its row stand on
// screen is worked out by RowLayout when a view asks; nothing of the screen is kept here, nor
// whether a view shows it expanded. The photo is kept as the bytes an outline file stores (JPEG
// or PNG) and decoded only to be shown.
//
// Read-only to everyone but the document and what builds the tree for it: every change is a
// document operation (and one undo step), so nothing else can write an item.
class OutlineItem
{
public:
    OutlineItem() = default;
    OutlineItem(const OutlineItem &) = delete;
    OutlineItem &operator=(const OutlineItem &) = delete;

    const QString &name() const { return m_name; }
    const QString &description() const { return m_description; }
    const QString &comments() const { return m_comments; }   // empty: the row has no comments box
    const QString &link() const { return m_link; }           // UrlPath: the web address or file it opens
    const QString &photoPath() const { return m_photoPath; } // the file the photo was chosen from
    const QByteArray &photo() const { return m_photo; }      // the photo's stored bytes; empty without one
    const QDateTime &created() const { return m_created; }   // when the item was made (kept by every save)
    int Tag() const { return m_tag; }                        // record number
    int iconType() const { return m_iconType; }              // 1 or 2: which of the two icons the row shows
    float TagFloat() const { return m_tagFloat; }            // Index of the item it was added under
    int height() const { return m_height; }
    // The font of the style the item was made with, shared by its items; the document keeps it.
    const ItemFont *font() const { return m_font; }

    // The item it is a sub-item of; nullptr for a top-level item.
    const OutlineItem *parent() const { return m_parent && m_parent->m_parent ? m_parent : nullptr; }
    const OutlineItem *parentNode() const { return m_parent; }   // the invisible root for a top-level item
    int count() const { return int(m_children.size()); }
    const OutlineItem *child(int index) const { return m_children.at(index).get(); }
    int Index() const { return m_index; }               // position among its siblings
    int Level() const;                                  // 1 for a top-level item
    bool isAncestorOf(const OutlineItem *other) const;  // also true for itself

private:
    friend class OutlineDocument;
    friend class OutlineModel;
    friend class OutlineTreeReader;
    friend class OutlineWalk;
    friend std::unique_ptr<OutlineItem> ItemParts::build(const ItemValue &value, const ItemStyle &style);

    OutlineItem *writableChild(int index) const { return m_children.at(index).get(); }
    OutlineItem *writableParentNode() const { return m_parent; }
    // Tree structure; used by OutlineModel, which tells the view.
    OutlineItem *appendChild(std::unique_ptr<OutlineItem> item);
    OutlineItem *insertChild(int index, std::unique_ptr<OutlineItem> item);
    std::unique_ptr<OutlineItem> takeChild(int index);
    void clearChildren();
    // Room for `count` sub-items (a load knows how many an item gets only at the end).
    void reserveChildren(int count) { m_children.reserve(count); }
    void renumberFrom(int index);

    // Ordered so the item packs without gaps: a loaded outline holds tens of thousands.
    QString m_name;
    QString m_description;
    QString m_comments;
    QString m_link;
    QString m_photoPath;
    QByteArray m_photo;
    QDateTime m_created;
    int m_tag = 0;
    int m_iconType = 1;
    float m_tagFloat = 0;
    int m_height = 70;
    const ItemFont *m_font = nullptr;
    int m_index = 0;
    OutlineItem *m_parent = nullptr;
    std::vector<std::unique_ptr<OutlineItem>> m_children;
};
