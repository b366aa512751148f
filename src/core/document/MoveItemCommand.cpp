/*
 * Moves an item through the document's relocate functions, remembering its old parent and index
 * before the first redo.
 */
#include "document/MoveItemCommand.h"

#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"

MoveItemCommand::MoveItemCommand(OutlineDocument &document, OutlineItem *item, const OutlineItem *newParent, int row)
    : QUndoCommand(QStringLiteral("Move Item")), m_document(document), m_item(item), m_oldParent(item->parent()),
      m_oldIndex(item->Index()), m_newParent(newParent), m_row(row)
{
}

void MoveItemCommand::redo()
{
    // m_row counts the item itself: from index 1, row 3 under the same parent ends at index 2.
    // Later redos use that final index.
    if (m_newIndex < 0) {
        m_document.relocate(m_item, m_newParent, m_row);
        m_newIndex = m_item->Index();
    } else {
        m_document.relocateToIndex(m_item, m_newParent, m_newIndex);
    }
}

void MoveItemCommand::undo()
{
    m_document.relocateToIndex(m_item, m_oldParent, m_oldIndex);
}
