/*
 * Decides whether an edit of the outline is allowed and passes the allowed ones to
 * OutlineDocument, which changes the tree. Steps and drops both work out a parent and a row and
 * end in moveTo(), while add() and imported entries go through addUnder(). The current item is a
 * bare pointer into the document's tree, so the document's signals clear it when its item goes.
 * Adding does not make the new item current; that takes a setCurrent() call.
 */
#include "document/OutlineEditor.h"

#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "storage/FieldText.h"
#include "storage/OutlineSchema.h"

const int OutlineEditor::NameLength = OutlineSchema::NameWidth;

OutlineEditor::OutlineEditor(OutlineDocument &document, QObject *parent) : QObject(parent), m_document(document)
{
    connect(&document, &OutlineDocument::aboutToRemoveItem, this, &OutlineEditor::forgetIfRemoved);
    // After either signal the old tree is gone, so a kept pointer would dangle. It is cleared
    // before currentLost goes out, so a slot that asks for the current item gets nullptr.
    for (auto signal : {&OutlineDocument::loaded, &OutlineDocument::cleared}) {
        connect(&document, signal, this, [this] {
            if (m_current) {
                clearCurrent();
                emit currentLost();
            }
        });
    }
}

void OutlineEditor::setCurrent(const OutlineItem *item)
{
    m_current = item;
    m_underCurrent = item != nullptr;
}

void OutlineEditor::clearCurrent()
{
    m_current = nullptr;
    m_underCurrent = false;
}

void OutlineEditor::forgetIfRemoved(const OutlineItem *removed)
{
    if (m_current && removed->isAncestorOf(m_current)) {
        clearCurrent();
        emit currentLost();
    }
}

OutlineEditor::Refusal OutlineEditor::add(const ItemValue &value, const OutlineItem **added)
{
    return addUnder(value, nextParent(), added);
}

OutlineEditor::Refusal OutlineEditor::addUnder(const ItemValue &value, const OutlineItem *parent,
                                               const OutlineItem **added)
{
    if (!OutlineDocument::fitsUnder(parent))
        return Refusal::TooDeep;
    const OutlineItem *item = m_document.addItem(value, parent);
    if (added)
        *added = item;
    return item ? Refusal::None : Refusal::TooDeep;
}

const OutlineItem *OutlineEditor::itemAfterDelete(const OutlineItem *item)
{
    // parentNode() serves top-level items too, where parent() is nullptr. With three siblings,
    // deleting row 0 or 1 gives the row after it, and deleting row 2 gives row 1.
    const OutlineItem *siblings = item->parentNode();
    const int row = item->Index();
    if (row + 1 < siblings->count())
        return siblings->child(row + 1);
    if (row > 0)
        return siblings->child(row - 1);
    return item->parent();
}

const OutlineItem *OutlineEditor::removeCurrent()
{
    const OutlineItem *item = nextGoesUnderCurrent() ? m_current : nullptr;
    if (!item)
        return nullptr;
    // Worked out before the removal, while the item still has its row and siblings.
    const OutlineItem *next = itemAfterDelete(item);
    m_document.removeItem(item);   // the current item goes with it
    return next;
}

OutlineEditor::Refusal OutlineEditor::moveTo(const OutlineItem *item, const OutlineItem *parent, int row)
{
    if (!item)
        return Refusal::NoItem;
    if (parent && item->isAncestorOf(parent))
        return Refusal::OntoItself;
    // The whole branch has to fit, so an item with one level of sub-items asks for two levels.
    if (!OutlineDocument::fitsUnder(parent, OutlineDocument::branchDepth(item)))
        return Refusal::TooDeep;
    return m_document.moveItem(item, parent, row) ? Refusal::None : Refusal::Unchanged;
}

OutlineEditor::Refusal OutlineEditor::move(const OutlineItem *item, Step step)
{
    if (!item)
        return Refusal::NoItem;
    const OutlineItem *parent = item->parent();
    const int row = item->Index();
    switch (step) {
    case Step::Up:
        return row > 0 ? moveTo(item, parent, row - 1) : Refusal::Unchanged;
    case Step::Down:
        // Rows count with the item still in its place, so row + 1 is the gap just after it. An
        // item at row 1 goes to 3, the gap behind its next sibling, and ends at row 2.
        return row + 1 < item->parentNode()->count() ? moveTo(item, parent, row + 2) : Refusal::Unchanged;
    case Step::In:
        return row > 0 ? moveTo(item, item->parentNode()->child(row - 1), -1) : Refusal::Unchanged;
    case Step::Out:
        return parent ? moveTo(item, parent->parent(), parent->Index() + 1) : Refusal::Unchanged;
    }
    return Refusal::Unchanged;
}

OutlineEditor::Refusal OutlineEditor::drop(const OutlineItem *dragged, const OutlineItem *target, Place place)
{
    if (!dragged)
        return Refusal::NoItem;
    if (target && dragged->isAncestorOf(target))
        return Refusal::OntoItself;
    if (!target || place == Place::On)
        return moveTo(dragged, target, -1);
    // Before a target at row 2 gives 2, after it gives 3.
    const int row = target->Index() + (place == Place::After ? 1 : 0);
    return moveTo(dragged, target->parent(), row);
}

OutlineEditor::Refusal OutlineEditor::checkName(const QString &name)
{
    if (name.isEmpty())
        return Refusal::EmptyName;
    if (FieldText::length(name) > NameLength)   // characters, a surrogate pair counted once
        return Refusal::NameTooLong;
    return Refusal::None;
}

OutlineEditor::Refusal OutlineEditor::rename(const OutlineItem *item, const QString &typed)
{
    // Blanks at either end are never part of a name.
    const QString name = typed.trimmed();
    if (!item)
        return Refusal::NoItem;
    // Tested ahead of checkName(), so typing the present name again is Unchanged whatever its
    // length.
    if (name == item->name())
        return Refusal::Unchanged;
    if (const Refusal refusal = checkName(name); refusal != Refusal::None)
        return refusal;
    m_document.setName(item, name);
    return Refusal::None;
}

void OutlineEditor::beginImport()
{
    m_importing = true;
    m_document.beginMacro(QStringLiteral("Import"));   // one import, one undo step
    m_document.model()->beginUpdate();
}

const OutlineItem *OutlineEditor::addImported(const ItemValue &value)
{
    // addUnder() leaves the pointer untouched when it refuses for depth, so it has to start as
    // nullptr.
    const OutlineItem *added = nullptr;
    add(value, &added);
    return added;
}

void OutlineEditor::endImport()
{
    // Closed in the reverse order of beginImport(), so the model update ends inside the macro.
    m_document.model()->endUpdate();
    m_document.endMacro();
    m_importing = false;
}

bool OutlineEditor::savesInBackground() const
{
    return m_document.model()->totalCount() >= BackgroundSaveItems;
}
