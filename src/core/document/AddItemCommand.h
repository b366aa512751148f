#pragma once

#include <QUndoCommand>
#include <memory>

class OutlineDocument;
class OutlineItem;

// Adds a built item as a sub-item of parent (nullptr: top level) at a position; undo takes it
// out again and keeps it for the redo.
class AddItemCommand : public QUndoCommand
{
public:
    AddItemCommand(OutlineDocument &document, std::unique_ptr<OutlineItem> item, const OutlineItem *parent, int row,
                   QUndoCommand *parentCommand = nullptr);
    ~AddItemCommand() override;

    OutlineItem *item() const { return m_item; }
    void redo() override;
    void undo() override;

private:
    OutlineDocument &m_document;
    std::unique_ptr<OutlineItem> m_kept;   // the item while it is not in the tree
    OutlineItem *m_item;
    const OutlineItem *m_parent;
    int m_row;
    int m_takenAtEpoch;
};
