/*
 * Presents the outline tree to Qt views and carries out its structural changes. A change of rows
 * is wrapped in the begin and end calls Qt requires, unless a reset is under way, when the tree is
 * changed silently and the view reads it afresh at the end. Each index carries a pointer to its
 * item, so lookups go straight to the tree. Renames and drops are not applied here: a rename goes
 * out as a signal, and a drag only remembers its item.
 */
#include "document/OutlineModel.h"

#include "document/ItemLink.h"
#include "document/ItemParts.h"

#include <QMimeData>
#include <QTextDocument>

namespace {

const char *const kMimeType = "application/x-vantrel-outline-item";

// The item's whole texts, which its row may show shortened: the name in bold, the description,
// the comments with their line breaks, and where the link leads.
QString toolTipOf(const OutlineItem &item)
{
    // Texts are escaped before they go into the markup, so a name such as "a<b" shows as typed.
    // Empty parts add no paragraph, and an item without texts gives an empty string.
    QStringList paragraphs;
    if (const QString name = ItemParts::name(item); !name.isEmpty())
        paragraphs << QStringLiteral("<p><b>%1</b></p>").arg(name.toHtmlEscaped());
    for (const QString &text : {ItemParts::description(item), ItemParts::comments(item)}) {
        if (!text.isEmpty())
            paragraphs << Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
    }
    if (const QString link = ItemParts::link(item); !link.isEmpty())
        paragraphs << QStringLiteral("<p><i>%1</i></p>").arg(ItemLink::shownText(link).toHtmlEscaped());
    return paragraphs.join(QString());
}

} // namespace

OutlineModel::OutlineModel(QObject *parent) : QAbstractItemModel(parent), m_root(std::make_unique<OutlineItem>()) {}

OutlineModel::~OutlineModel() = default;

void OutlineModel::beginUpdate()
{
    ++m_updateDepth;
}

void OutlineModel::endUpdate()
{
    // An endUpdate() without a matching beginUpdate() does nothing. With nested brackets only the
    // outermost one ends the reset, and only if clear() began one.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0 && m_resetting) {
        m_resetting = false;
        endResetModel();
    }
}

// Gets write access by walking, not by casting: it notes the row at each level up to the root,
// then follows those rows down through the owning pointers. The final comparison proves that the
// tree really holds this item at that place. The item must still be alive, since its parent links
// are read; one more than 256 levels deep gives nullptr.
OutlineItem *OutlineModel::writable(const OutlineItem *item) const
{
    if (!item)
        return nullptr;
    if (item == m_root.get())
        return m_root.get();
    int rows[256];
    int depth = 0;
    const OutlineItem *node = item;
    for (; node->parentNode() && depth < 256; node = node->parentNode())
        rows[depth++] = node->Index();
    if (node != m_root.get())
        return nullptr;   // a branch outside the tree
    OutlineItem *found = m_root.get();
    while (depth > 0) {
        const int row = rows[--depth];
        if (row >= found->count())
            return nullptr;
        found = found->writableChild(row);
    }
    return found == item ? found : nullptr;
}

OutlineItem *OutlineModel::appendItem(OutlineItem *parent, std::unique_ptr<OutlineItem> item)
{
    OutlineItem *node = parent ? parent : m_root.get();
    // A null parent stands for the root here, and indexFromItem() turns it into the invalid index
    // by which Qt means the top level.
    if (m_resetting)
        return node->appendChild(std::move(item));
    const int row = node->count();
    beginInsertRows(indexFromItem(parent), row, row);
    OutlineItem *added = node->appendChild(std::move(item));
    endInsertRows();
    return added;
}

OutlineItem *OutlineModel::insertItem(OutlineItem *parent, int row, std::unique_ptr<OutlineItem> item)
{
    OutlineItem *node = parent ? parent : m_root.get();
    // A row equal to the count also goes to appendItem(), so the insertion below always has a
    // sibling to stand before.
    if (row < 0 || row >= node->count())
        return appendItem(parent, std::move(item));
    if (m_resetting)
        return node->insertChild(row, std::move(item));
    beginInsertRows(indexFromItem(parent), row, row);
    OutlineItem *added = node->insertChild(row, std::move(item));
    endInsertRows();
    return added;
}

std::unique_ptr<OutlineItem> OutlineModel::removeItem(OutlineItem *item)
{
    OutlineItem *node = item->writableParentNode();
    const int row = item->Index();
    if (m_resetting)
        return node->takeChild(row);
    // The parent's index and the row are worked out before takeChild(), which clears the item's
    // parent and position. Ownership passes to the caller, who may drop the item or insert it
    // again.
    beginRemoveRows(indexFromItem(item->parent()), row, row);
    std::unique_ptr<OutlineItem> taken = node->takeChild(row);
    endRemoveRows();
    return taken;
}

void OutlineModel::moveItem(OutlineItem *item, OutlineItem *newParent, int row)
{
    OutlineItem *from = item->writableParentNode();
    OutlineItem *to = newParent ? newParent : m_root.get();
    const int source = item->Index();
    // The place among the sub-items before the item is taken out (as the view counts it).
    int destination = (row < 0 || row > to->count()) ? to->count() : row;
    // Both places, right before the item and right after it, leave the order as it is;
    // beginMoveRows() refuses such moves, so they must not reach it. newParent must not be the
    // item itself or lie below it.
    if (from == to && (destination == source || destination == source + 1))
        return;   // already there
    if (!m_resetting)
        beginMoveRows(indexFromItem(item->parent()), source, source, indexFromItem(newParent), destination);
    std::unique_ptr<OutlineItem> taken = from->takeChild(source);
    // Taking the item out moves the later siblings up by one. Moving A in A B C D to row 2 leaves
    // B C D, so it goes in at 1 and gives B A C D; the view was told 2.
    if (from == to && destination > source)
        --destination;
    to->insertChild(destination, std::move(taken));
    if (!m_resetting)
        endMoveRows();
}

void OutlineModel::clear()
{
    // Inside a bracket the first clear() opens the reset and leaves it open, which silences the
    // row signals of everything added until endUpdate() closes it. A second clear() in the same
    // bracket only empties the tree, as resets must not be nested.
    if (m_updateDepth > 0) {
        if (!m_resetting) {
            beginResetModel();
            m_resetting = true;
        }
        m_root->clearChildren();
        return;
    }
    beginResetModel();
    m_root->clearChildren();
    endResetModel();
}

void OutlineModel::replaceRoot(std::unique_ptr<OutlineItem> root)
{
    if (!m_resetting)
        beginResetModel();
    // The old tree is destroyed here, so pointers to its items end with it. The swap has to lie
    // within a reset, either this method's own or the one clear() opened.
    m_root = std::move(root);
    if (!m_resetting)
        endResetModel();
}

void OutlineModel::itemChanged(OutlineItem *item)
{
    // The closing reset makes the view read every item again, so no signal is needed before it.
    if (m_resetting)
        return;
    const QModelIndex index = indexFromItem(item);
    // Rows may change height: the view lays out again. No row moves, so no index changes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::NoLayoutChangeHint);
    emit dataChanged(index, index);
    emit layoutChanged({}, QAbstractItemModel::NoLayoutChangeHint);
}

void OutlineModel::setIcons(const ItemPicture &icon1, const ItemPicture &icon2)
{
    m_icon1 = icon1;
    m_icon2 = icon2;
}

const OutlineItem *OutlineModel::itemFromIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<const OutlineItem *>(index.constInternalPointer()) : nullptr;
}

QModelIndex OutlineModel::indexFromItem(const OutlineItem *item) const
{
    // The root has no index of its own: it and nullptr both give the invalid one.
    if (!item || item == m_root.get())
        return {};
    // The row comes from the position the item stores, so this is quick but relies on the siblings
    // being numbered correctly.
    return createIndex(item->Index(), 0, item);
}

int OutlineModel::totalCount() const
{
    // Each node adds the number of its sub-items, so the root itself is not counted: two top-level
    // items, one with three sub-items, give 2 + 3 = 5. The explicit stack avoids recursion in deep
    // outlines.
    int total = 0;
    std::vector<const OutlineItem *> stack{m_root.get()};
    while (!stack.empty()) {
        const OutlineItem *node = stack.back();
        stack.pop_back();
        total += node->count();
        for (int i = 0; i < node->count(); ++i)
            stack.push_back(node->child(i));
    }
    return total;
}

QModelIndex OutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    const OutlineItem *node = parent.isValid() ? itemFromIndex(parent) : m_root.get();
    if (column != 0 || row < 0 || row >= node->count())
        return {};
    return createIndex(row, 0, node->child(row));
}

QModelIndex OutlineModel::parent(const QModelIndex &child) const
{
    const OutlineItem *item = itemFromIndex(child);
    return item ? indexFromItem(item->parent()) : QModelIndex();
}

int OutlineModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has rows below it.
    if (parent.column() > 0)
        return 0;
    const OutlineItem *node = parent.isValid() ? itemFromIndex(parent) : m_root.get();
    return node->count();
}

bool OutlineModel::hasChildren(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return false;
    const OutlineItem *node = parent.isValid() ? itemFromIndex(parent) : m_root.get();
    return node->count() > 0;
}

int OutlineModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant OutlineModel::data(const QModelIndex &index, int role) const
{
    const OutlineItem *item = itemFromIndex(index);
    if (!item)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::EditRole) {
        return item->name();
    }
    if (role == Qt::ToolTipRole) {
        const QString tip = toolTipOf(*item);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    return {};
}

bool OutlineModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const OutlineItem *item = itemFromIndex(index);
    if (!item || role != Qt::EditRole)
        return false;
    emit renameRequested(item, value.toString());
    // False because nothing was stored by this call; a changed item is announced through
    // itemChanged().
    return false;
}

Qt::ItemFlags OutlineModel::flags(const QModelIndex &index) const
{
    // The invalid index is the empty area of the view, which accepts drops too.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled |
           Qt::ItemIsEditable;
}

Qt::DropActions OutlineModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList OutlineModel::mimeTypes() const
{
    return {QString::fromLatin1(kMimeType)};
}

QMimeData *OutlineModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    // Only the first index is dragged. The persistent index is what later calls go by; the address
    // written as a number below merely gives the format some content and is not read back here.
    m_dragged = QPersistentModelIndex(indexes.first());
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeType), QByteArray::number(quintptr(draggedItem())));
    return data;
}

const OutlineItem *OutlineModel::takeDraggedItem()
{
    // Read first, since the next line forgets the drag.
    const OutlineItem *dragged = draggedItem();
    m_dragged = QPersistentModelIndex();
    return dragged;
}

bool OutlineModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int, const QModelIndex &) const
{
    // The format alone is not enough: the dragged item must still be in this model, so a drop is
    // refused once it was removed.
    return data && data->hasFormat(QString::fromLatin1(kMimeType)) && draggedItem();
}

bool OutlineModel::dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &)
{
    // The view hands its own drops to the document's owner, which moves the item.
    return false;
}
