#pragma once

#include <QUndoCommand>
#include <memory>

class OutlineDocument;
class OutlineItem;

// Removes an item with its sub-items and keeps them, so the undo puts the same branch back
// where it was.
class RemoveItemCommand : public QUndoCommand
{
public:
    RemoveItemCommand(OutlineDocument &document, OutlineItem *item);
    ~RemoveItemCommand() override;

    void redo() override;
    void undo() override;

private:
    OutlineDocument &m_document;
    std::unique_ptr<OutlineItem> m_kept;
    OutlineItem *m_item;
    const OutlineItem *m_parent;
    int m_row;
    int m_takenAtEpoch = 0;
};
