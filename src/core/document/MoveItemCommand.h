#pragma once

#include <QUndoCommand>

class OutlineDocument;
class OutlineItem;

// Moves an item (with its sub-items) to another place; undo puts it back at its old place.
class MoveItemCommand : public QUndoCommand
{
public:
    // row: the place among newParent's sub-items before the item is taken out (-1: last).
    MoveItemCommand(OutlineDocument &document, OutlineItem *item, const OutlineItem *newParent, int row);

    void redo() override;
    void undo() override;

private:
    OutlineDocument &m_document;
    OutlineItem *m_item;
    const OutlineItem *m_oldParent;
    int m_oldIndex;
    const OutlineItem *m_newParent;
    int m_row;
    int m_newIndex = -1;
};
