/*
 * Passes ownership of a branch between document and undo command: redo() takes it out, undo()
 * hands it back.
 */
#include "document/RemoveItemCommand.h"

#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"

RemoveItemCommand::RemoveItemCommand(OutlineDocument &document, OutlineItem *item)
    : QUndoCommand(QStringLiteral("Delete \"%1\"").arg(ItemParts::name(*item))), m_document(document), m_item(item),
      m_parent(item->parent()), m_row(item->Index())
{
}

RemoveItemCommand::~RemoveItemCommand() = default;

void RemoveItemCommand::redo()
{
    // Parent and row are read before the item leaves the tree, as undo() needs both.
    m_parent = m_item->parent();
    m_row = m_item->Index();
    m_kept = m_document.takeItem(m_item);
    m_takenAtEpoch = m_document.recordEpoch();
}

void RemoveItemCommand::undo()
{
    m_document.insertItem(std::move(m_kept), m_parent, m_row, m_takenAtEpoch);
}
