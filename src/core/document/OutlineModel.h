#pragma once

#include "document/ItemPicture.h"
#include "document/OutlineItem.h"

#include <QAbstractItemModel>
#include <memory>

// The item model over the outline tree. The invisible root holds the top-level items.
//
// Changes are reported to the view item by item, except inside an update bracket that
// begins by clearing the tree (a load): then the view is reset once at the end. Only the
// document (OutlineDocument) changes the tree; views and windows read it.
class OutlineModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit OutlineModel(QObject *parent = nullptr);
    ~OutlineModel() override;

    const OutlineItem *root() const { return m_root.get(); }
    int Count() const { return m_root->count(); }
    const OutlineItem *topItem(int index) const { return m_root->child(index); }

    void beginUpdate();
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }

    // The icon picture a row shows, by the item's icon type (one shared picture each).
    ItemPicture iconOf(const OutlineItem &item) const { return item.iconType() == 2 ? m_icon2 : m_icon1; }

    const OutlineItem *itemFromIndex(const QModelIndex &index) const;
    QModelIndex indexFromItem(const OutlineItem *item) const;
    int totalCount() const;   // every item, expanded or not

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    // Asked of every shown row whenever the view lays its rows out.
    bool hasChildren(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // A new name typed in the view is handed to the owner (renameRequested); the model itself
    // never renames, so the owner's rules and its record apply.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // The item a drag of this model carries (nullptr: none, or it has gone since); taking it ends
    // the drag.
    const OutlineItem *draggedItem() const { return itemFromIndex(m_dragged); }
    const OutlineItem *takeDraggedItem();

signals:
    void renameRequested(const OutlineItem *item, const QString &name);

private:
    // Only the document changes the tree.
    friend class OutlineDocument;
    // The document's own item for one of the tree's (nullptr when it is not in the tree).
    OutlineItem *writable(const OutlineItem *item) const;
    OutlineItem *writableRoot() const { return m_root.get(); }
    // parent == nullptr: top level. Returns the appended item.
    OutlineItem *appendItem(OutlineItem *parent, std::unique_ptr<OutlineItem> item);
    // row -1 (or past the end): the last sub-item.
    OutlineItem *insertItem(OutlineItem *parent, int row, std::unique_ptr<OutlineItem> item);
    std::unique_ptr<OutlineItem> removeItem(OutlineItem *item);
    // Moves item to position row among newParent's sub-items (nullptr: top level; -1: the end).
    void moveItem(OutlineItem *item, OutlineItem *newParent, int row = -1);
    void clear();
    // Shows the tree under `root` (an invisible root like root()) in place of the one shown.
    void replaceRoot(std::unique_ptr<OutlineItem> root);
    // The view must repaint the item (its parts changed) and re-ask its height.
    void itemChanged(OutlineItem *item);
    void setIcons(const ItemPicture &icon1, const ItemPicture &icon2);

    std::unique_ptr<OutlineItem> m_root;
    int m_updateDepth = 0;
    bool m_resetting = false;
    mutable QPersistentModelIndex m_dragged;   // follows the item, and is invalid once it goes
    ItemPicture m_icon1;
    ItemPicture m_icon2;
};
