#pragma once

#include "document/ItemField.h"
#include "document/ItemStyle.h"
#include "document/ItemValue.h"
#include "storage/FileFingerprint.h"
#include "storage/RecordTable.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <memory>
#include <vector>

class OutlineItem;
class OutlineModel;

// One open outline: its item tree (the model the view shows), its record table, the file it
// belongs to and whether it has changes a save must keep. Every change to an outline is one
// call here; each applies the rules of the item parts, writes through to the item's own record
// where the program keeps one, and is announced once through the model and the signals below.
//
// Undo: every change is a command on the document's undo stack; its clean state is the state of
// the last load or save, so undoing back to it clears needsSave. Load, New and Refresh clear it.
//
// Record binding: items loaded from the file (or written by the last save) carry the number of
// their record in Tag. An item added since has a number that no record and no other item has,
// so its edits change the tree only and never reach another item's record.
//
// Another program's changes: the document keeps the fingerprint of the file it last read or
// wrote. It never writes its table back over that file once another program has changed it
// (the edits stay in the tree, to be saved); a save is asked for by the user, who is asked first.
class OutlineDocument : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxLevels = 12;
    static constexpr int UndoLimit = 200;

    explicit OutlineDocument(QObject *parent = nullptr);
    ~OutlineDocument() override;

    OutlineModel *model() const { return m_model; }
    RecordTable &table() { return m_table; }
    const RecordTable &table() const { return m_table; }

    QString fileName() const { return m_fileName; }
    QString &fileNameRef() { return m_fileName; }
    void setFileName(const QString &path);
    bool needsSave() const { return m_needsSave; }
    bool &needsSaveRef() { return m_needsSave; }
    void setNeedsSave(bool needsSave);

    QUndoStack *undoStack() { return &m_undoStack; }
    // Several changes as one undo step (an import, a paste).
    void beginMacro(const QString &text) { m_undoStack.beginMacro(text); }
    void endMacro() { m_undoStack.endMacro(); }

    const ItemStyle &style() const { return m_style; }
    // The style of the items made from now on; the icons are those of every row.
    void setStyle(const ItemStyle &style);

    // ---- Files ----
    // Reads the whole file first: a file that cannot be read throws RecordTableError naming it
    // and leaves the document as it was. A path without a file gives an empty outline bound to it.
    void load(const QString &path);
    // Writes the tree to path atomically and binds the items to their new records; the document
    // then belongs to path. A failed save leaves the old file, the table and needsSave as they were.
    // `shown` is the item whose record becomes current afterwards (may be nullptr).
    void save(const QString &path, OutlineItem *shown);
    // Writes the open table's unwritten record changes back to its own file.
    void writeBack();
    // An empty outline with no file and no table (New).
    void clear();
    // Shows the outline kept in a recovery copy as the unsaved state of the outline file
    // `fileName` ("" for an outline never saved). Its items get no records, so nothing reaches
    // any outline file until a save; `known` is that file's fingerprint as the program last
    // read or wrote it, so a save still notices another program's change since. A copy that
    // cannot be read throws RecordTableError naming it and leaves the document as it was.
    void restore(const QString &copyPath, const QString &fileName, const FileFingerprint &known);
    // Closes the table, writing its unwritten changes back.
    void close();

    // The file last read or written and what it was then (null before the first load or save).
    QString fingerprintPath() const { return m_fingerprintPath; }
    const FileFingerprint &fileFingerprint() const { return m_fingerprint; }
    // Whether path is the file the document last read or wrote and another program has changed
    // or made it since. A file that has gone since is no change: nothing would be replaced.
    bool fileChangedElsewhere(const QString &path,
                              FileFingerprint::Check check = FileFingerprint::Check::Thorough) const;

    // ---- Record binding ----
    // Makes the record numbered recNo current; false when the table has none (then nothing is bound).
    bool locateRecord(int recNo);
    bool recordBound() const { return m_table.active() && m_recordBound; }
    void setRecordBound(bool bound) { m_recordBound = bound; }
    int nextFreeRecNo() const { return m_highestRecNo + 1; }
    // Whether the item has a record of its own in the open table.
    bool hasRecord(const OutlineItem *item);

    // ---- Changes ----
    // Whether an item can be added under parent (nullptr: the top level) without passing the levels.
    static bool fitsUnder(const OutlineItem *parent, int subtreeDepth = 1);
    // Adds an item built from value as the last sub-item of parent (nullptr: top level). Returns
    // nullptr, changing nothing, when it would lie deeper than MaxLevels.
    OutlineItem *addItem(const ItemValue &value, OutlineItem *parent, int row = -1);
    void removeItem(OutlineItem *item);
    // Moves item to position row among newParent's sub-items (-1: last). Refused (false) onto
    // itself or below itself, or when the item's branch would pass MaxLevels.
    bool moveItem(OutlineItem *item, OutlineItem *newParent, int row = -1);
    void setName(OutlineItem *item, const QString &name);
    void setDescription(OutlineItem *item, const QString &description);
    void setComments(OutlineItem *item, const QString &comments);
    // Also writes the outline's file at once when the item has a record (the record keeps the photo).
    void setPhoto(OutlineItem *item, const ItemPicture &photo, const QString &photoPath);
    void clearPhoto(OutlineItem *item);
    void setIconType(OutlineItem *item, int type);
    void setLink(OutlineItem *item, const QString &link);

    // The number of levels of the branch that starts at item (1 for a leaf).
    static int branchDepth(const OutlineItem *item);

signals:
    void loaded();
    void saved();
    void cleared();
    void itemAdded(OutlineItem *item);
    // Before item and its sub-items go: a view or panel that holds one of them lets go.
    void aboutToRemoveItem(OutlineItem *item);
    void itemChanged(OutlineItem *item);
    void itemMoved(OutlineItem *item);
    void fileNameChanged(const QString &fileName);
    void needsSaveChanged(bool needsSave);

private:
    friend class AddItemCommand;
    friend class RemoveItemCommand;
    friend class MoveItemCommand;
    friend class ChangeItemCommand;
    // What the commands do and undo.
    // A save numbers the records afresh; a branch taken out before it has lost its records, so it
    // comes back with new numbers instead of numbers that now belong to other items.
    int recordEpoch() const { return m_recordEpoch; }
    OutlineItem *insertItem(std::unique_ptr<OutlineItem> item, OutlineItem *parent, int row, int takenAtEpoch);
    void numberAfresh(OutlineItem &branch);
    std::unique_ptr<OutlineItem> takeItem(OutlineItem *item);
    void relocate(OutlineItem *item, OutlineItem *parent, int row);
    void relocateToIndex(OutlineItem *item, OutlineItem *parent, int index);
    void applyField(OutlineItem *item, ItemField field, const ItemValue &value);
    void change(OutlineItem *item, ItemField field, const ItemValue &after);
    void writePhoto(const OutlineItem *item, const ItemPicture &photo, const QString &photoPath);

    void takeFingerprint(const QString &path);
    void takeFingerprint(const QString &path, const FileFingerprint &fingerprint);
    // Whether writing the open table to its file now would replace another program's change.
    bool writeBackWouldReplaceOthers() const;
    void writeBackOwnFile();
    void writeBackAtCleanState();
    void buildTreeFromTable();
    void takeWrittenValues(const std::vector<QString> &fullPaths, const QDateTime &now);
    OutlineItem *parentOfCurrentRecord() const;
    std::unique_ptr<OutlineItem> itemOfCurrentRecord() const;
    // Makes the item's own record current for a write; false when it has none.
    bool editRecordOf(const OutlineItem *item);
    void writeField(const OutlineItem *item, const QString &field, const QString &text);
    void changed(OutlineItem *item);

    OutlineModel *m_model;
    RecordTable m_table;
    QString m_fileName;
    bool m_needsSave = false;
    bool m_recordBound = false;
    int m_highestRecNo = 0;
    int m_recordEpoch = 0;
    ItemStyle m_style;
    QUndoStack m_undoStack;
    QString m_fingerprintPath;
    FileFingerprint m_fingerprint;
};
