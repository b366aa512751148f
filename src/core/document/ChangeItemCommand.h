#pragma once

#include "document/ItemField.h"
#include "document/ItemValue.h"

#include <QUndoCommand>

class OutlineDocument;
class OutlineItem;

// Changes one part of an item (and its record); undo gives it back the value it had.
class ChangeItemCommand : public QUndoCommand
{
public:
    ChangeItemCommand(OutlineDocument &document, OutlineItem *item, ItemField field, const ItemValue &before,
                      const ItemValue &after);

    void redo() override;
    void undo() override;

    static QString describe(ItemField field);

private:
    OutlineDocument &m_document;
    OutlineItem *m_item;
    ItemField m_field;
    ItemValue m_before;
    ItemValue m_after;
};
