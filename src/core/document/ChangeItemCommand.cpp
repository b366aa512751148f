/*
 * Keeps the old and the new value of one field, so that redo() and undo() are the same
 * applyField() call with a different value. The item is not owned here.
 */
#include "document/ChangeItemCommand.h"

#include "document/OutlineDocument.h"

ChangeItemCommand::ChangeItemCommand(OutlineDocument &document, OutlineItem *item, ItemField field,
                                     const ItemValue &before, const ItemValue &after)
    : QUndoCommand(describe(field)), m_document(document), m_item(item), m_field(field), m_before(before),
      m_after(after)
{
    // An empty new photo is a removal, so the "Choose Photo" text from describe() is replaced.
    if (field == ItemField::Photo && after.photo.isEmpty())
        setText(QStringLiteral("Remove Photo"));
}

void ChangeItemCommand::redo()
{
    m_document.applyField(m_item, m_field, m_after);
}

void ChangeItemCommand::undo()
{
    m_document.applyField(m_item, m_field, m_before);
}

QString ChangeItemCommand::describe(ItemField field)
{
    switch (field) {
    case ItemField::Name:
        return QStringLiteral("Rename");
    case ItemField::Description:
        return QStringLiteral("Edit Description");
    case ItemField::Comments:
        return QStringLiteral("Edit Comments");
    case ItemField::Photo:
        return QStringLiteral("Choose Photo");
    case ItemField::Icon:
        return QStringLiteral("Change Icon");
    case ItemField::Link:
        return QStringLiteral("Edit Link");
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when a
    // new field has no text here.
    return {};
}
