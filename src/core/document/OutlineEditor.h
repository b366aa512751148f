#pragma once

#include "document/ItemValue.h"

#include <QObject>
#include <QString>

class OutlineDocument;
class OutlineItem;

// The rules of editing an outline, without a window: which item is current (the one the tree
// shows selected), where the next new item goes, and adding, deleting, moving, dropping and
// renaming items. Every change goes through the document as one undo step; a change the rules
// refuse changes nothing and says why, and the window turns that into its message.
class OutlineEditor : public QObject
{
    Q_OBJECT
public:
    // Why a change was refused.
    enum class Refusal {
        None,          // done
        NoItem,        // nothing to change
        TooDeep,       // it would pass the levels an outline holds
        OntoItself,    // onto the item itself or below it
        EmptyName,
        NameTooLong,
        Unchanged,     // it would leave everything as it is
    };
    enum class Step { Up, Down, In, Out };
    // Where a drop lands on a row: before it, on it (as its last sub-item) or after it.
    enum class Place { Before, On, After };

    // A name holds at most this many characters (the width of a record's Name field).
    static const int NameLength;
    // Save writes an outline of this many items or more on a worker thread.
    static constexpr int BackgroundSaveItems = 5000;

    explicit OutlineEditor(OutlineDocument &document, QObject *parent = nullptr);

    // ---- The current item and where the next item goes ----
    const OutlineItem *current() const { return m_current; }
    // The item selected in the tree (nullptr: none); the next item goes under it.
    void setCurrent(const OutlineItem *item);
    // The next item goes at the top level; nothing is current.
    void clearCurrent();
    // Whether the next item goes under the current one (otherwise at the top level).
    bool nextGoesUnderCurrent() const { return m_current && m_underCurrent; }
    const OutlineItem *nextParent() const { return nextGoesUnderCurrent() ? m_current : nullptr; }

    // ---- Changes ----
    // Adds an item built from value where the next item goes. *added is the new item.
    Refusal add(const ItemValue &value, const OutlineItem **added = nullptr);
    Refusal addUnder(const ItemValue &value, const OutlineItem *parent, const OutlineItem **added = nullptr);
    // Deletes the current item with its sub-items; returns the item to show in its place (the
    // next one below the same parent, else the one before, else the parent; nullptr: none).
    const OutlineItem *removeCurrent();
    static const OutlineItem *itemAfterDelete(const OutlineItem *item);
    // Moves item to position row among parent's sub-items (parent nullptr: the top level).
    Refusal moveTo(const OutlineItem *item, const OutlineItem *parent, int row);
    // Up and Down among its siblings; In: the last sub-item of the item before it; Out: after its parent.
    Refusal move(const OutlineItem *item, Step step);
    // Drops dragged onto target (nullptr: the empty space below the items: the last top-level item).
    Refusal drop(const OutlineItem *dragged, const OutlineItem *target, Place place);
    // Renames item to typed without blanks at either end.
    Refusal rename(const OutlineItem *item, const QString &typed);
    static Refusal checkName(const QString &name);

    // ---- Importing entries as items: one undo step ----
    void beginImport();
    // Adds an imported entry where the next imported entry goes; nullptr when too deep.
    const OutlineItem *addImported(const ItemValue &value);
    // The entries after one that counts go under the current item.
    void advanceImportPlace() { m_underCurrent = true; }
    void endImport();
    bool importing() const { return m_importing; }

    // ---- Saving ----
    // Whether a save of the outline runs on a worker thread.
    bool savesInBackground() const;

signals:
    // The current item has gone (deleted, or the whole tree replaced).
    void currentLost();

private:
    void forgetIfRemoved(const OutlineItem *removed);

    OutlineDocument &m_document;
    const OutlineItem *m_current = nullptr;
    bool m_underCurrent = false;
    bool m_importing = false;
};
