/*
 * Passes ownership of one item back and forth: redo() moves it into the document, undo() takes it
 * back into m_kept. m_item points to it in both states.
 */
#include "document/AddItemCommand.h"

#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"

AddItemCommand::AddItemCommand(OutlineDocument &document, std::unique_ptr<OutlineItem> item, const OutlineItem *parent,
                               int row, QUndoCommand *parentCommand)
    : QUndoCommand(QStringLiteral("Add Item"), parentCommand), m_document(document), m_kept(std::move(item)),
      m_item(m_kept.get()), m_parent(parent), m_row(row),
      m_takenAtEpoch(document.recordEpoch())
{
}

AddItemCommand::~AddItemCommand() = default;

void AddItemCommand::redo()
{
    m_document.insertItem(std::move(m_kept), m_parent, m_row, m_takenAtEpoch);
}

void AddItemCommand::undo()
{
    // Read while the item is still in the tree, so the next redo() puts it back at the row it last
    // had.
    m_row = m_item->Index();
    m_kept = m_document.takeItem(m_item);
    m_takenAtEpoch = m_document.recordEpoch();
}
