#pragma once

#include "document/ItemField.h"
#include "document/ItemStyle.h"
#include "document/ItemValue.h"
#include "storage/FileFingerprint.h"
#include "document/OutlineFileRecords.h"
#include "document/RecordNumbers.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QUndoStack>
#include <memory>
#include <vector>

class OutlineItem;
class OutlineModel;
struct OutlineSaveJob;

// One open outline: its item tree (the model the view shows), the file it belongs to and
// whether it has changes a save must keep. The tree is the one copy of the open outline: every
// change to it is one call here, announced once through the model and the signals below, and
// stays in the tree until save() writes the whole outline. Nothing else writes the outline's file.
//
// Undo: every change is a command on the document's undo stack; its clean state is the state of
// the last load or save, so needsSave is true exactly while the stack is away from it (a
// recovered outline is never clean until saved). Every path that empties or replaces the tree
// clears the stack.
//
// The file: a load reads its records straight into the tree, a batch at a time, and a save
// writes them from the tree; no copy of the records is kept beside the tree (fileRecords() says
// which file was last read or written and which record numbers it held). Items read from or
// written to the file carry the number of their record in Tag; an item added since has a
// number that no record and no other item has. The numbers are small integers in the file, which
// bounds an outline at MaxItems items: a change that would pass it is refused, as one that would
// pass MaxLevels is.
//
// Another program's changes: the document keeps the fingerprint of the file it last read or
// wrote, so a save asked for by the user can ask first when another program changed it since.
class OutlineDocument : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxLevels = OutlineSchema::MaxLevels;
    static constexpr int MaxItems = RecordNumbers::Max;
    static constexpr int UndoLimit = 200;

    explicit OutlineDocument(QObject *parent = nullptr);
    ~OutlineDocument() override;

    OutlineModel *model() const { return m_model; }
    // The outline file as last read or written (inactive when there is none).
    const OutlineFileRecords &fileRecords() const { return m_fileRecords; }

    // References, so the window's established names can read them as they change.
    const QString &fileName() const { return m_fileName; }
    const bool &needsSave() const { return m_needsSave; }

    QUndoStack *undoStack() { return &m_undoStack; }
    // Several changes as one undo step (an import, a paste).
    void beginMacro(const QString &text) { m_undoStack.beginMacro(text); }
    void endMacro();

    const ItemStyle &style() const { return m_style; }
    // The style of the items made from now on; the icons are those of every row.
    void setStyle(const ItemStyle &style);

    // ---- Files ----
    // Reads the whole file first: a file that cannot be read, or holds more than MaxItems items,
    // throws RecordTableError naming it and leaves the document as it was. A path without a file
    // gives an empty outline bound to it.
    void load(const QString &path);
    // Writes the tree to path atomically and binds the items to their new records; the document
    // then belongs to path. A failed save leaves the old file and needsSave as they were.
    // A save on a worker thread under way is finished first.
    void save(const QString &path);
    // The same, with the file written on a worker thread: the tree's state is taken now, and
    // the tree can go on changing while the file is written; saveFinished() follows on this
    // thread. The state taken is the saved state from then on: a change made while the file is
    // written stays an unsaved change. A save that fails leaves the old file and the document
    // unsaved. One at a time: a save under way is finished first. A load, New, Refresh or a
    // restore waits for it. When items were added, removed or moved while the file was written,
    // it is written again at once, so the file holds the outline as it stands and each item its
    // own record; saveFinished() follows the last write.
    void saveInBackground(const QString &path);
    bool saving() const { return m_saveJob != nullptr; }
    // Waits for the save on a worker thread, if any, and finishes it: saved() or nothing and
    // then saveFinished() are emitted before this returns.
    void waitForSave();
    // Back to the outline as last saved: its file is read again; with no file (a new outline)
    // the tree is emptied. Writes nothing; the undo stack is cleared. When the file the outline
    // was read from or saved to has gone since (fileGone()), the outline shown is its last copy:
    // it stays, as an unsaved change (keepAfterFileGone()), and revert() returns false.
    bool revert();
    // Whether the outline's file existed when it was last read or written and does not now.
    bool fileGone() const;
    // The outline's file has gone: the tree stays as it is, unsaved, so the next save writes it.
    void keepAfterFileGone();
    // Whether that was done since the file was last read or written.
    bool keptAfterFileGone() const { return m_keptAfterFileGone; }
    // An empty outline with no file (New).
    void clear();
    // Shows the outline kept in a recovery copy as the unsaved state of the outline file
    // `fileName` ("" for an outline never saved). Its items get no records, so nothing reaches
    // any outline file until a save; `known` is that file's fingerprint as the program last
    // read or wrote it, so a save still notices another program's change since. A copy that
    // cannot be read throws RecordTableError naming it and leaves the document as it was.
    void restore(const QString &copyPath, const QString &fileName, const FileFingerprint &known);
    // Fills the closed table `into` with the records a save would write now, without writing
    // any file or touching the items (a report of the outline as shown).
    void writeRecords(RecordTable &into) const;

    // The file last read or written and what it was then (null before the first load or save).
    QString fingerprintPath() const { return m_fingerprintPath; }
    const FileFingerprint &fileFingerprint() const { return m_fingerprint; }
    // Whether path is the file the document last read or wrote and another program has changed
    // or made it since. A file that has gone since is no change: nothing would be replaced.
    bool fileChangedElsewhere(const QString &path,
                              FileFingerprint::Check check = FileFingerprint::Check::Thorough) const;

    // ---- Records ----
    // The number the next new item gets (0 when the outline holds MaxItems items).
    int nextFreeRecNo() const { return m_recNos.next(); }
    // How many items the outline holds, and whether it has room for that many more.
    int itemCount() const { return m_recNos.count(); }
    bool hasRoomFor(int items) const { return itemCount() + items <= MaxItems; }
    // What a change refused for want of room says: "An outline holds at most 32,767 items."
    static QString itemLimitText();
    // Whether the item has a record of its own in the outline file as last read or written.
    bool hasRecord(const OutlineItem *item) const;

    // ---- Changes ----
    // Whether an item can be added under parent (nullptr: the top level) without passing the levels.
    static bool fitsUnder(const OutlineItem *parent, int subtreeDepth = 1);
    // Adds an item built from value as the last sub-item of parent (nullptr: top level). Returns
    // nullptr, changing nothing, when it would lie deeper than MaxLevels or the outline holds
    // MaxItems items already.
    const OutlineItem *addItem(const ItemValue &value, const OutlineItem *parent, int row = -1);
    void removeItem(const OutlineItem *item);
    // Moves item to position row among newParent's sub-items (-1: last). Refused (false) onto
    // itself or below itself, or when the item's branch would pass MaxLevels. A move that leaves
    // the item where it is changes nothing (true, no undo step).
    bool moveItem(const OutlineItem *item, const OutlineItem *newParent, int row = -1);
    void setName(const OutlineItem *item, const QString &name);
    void setDescription(const OutlineItem *item, const QString &description);
    void setComments(const OutlineItem *item, const QString &comments);
    void setPhoto(const OutlineItem *item, const ItemPicture &photo, const QString &photoPath);
    void clearPhoto(const OutlineItem *item);
    void setIconType(const OutlineItem *item, int type);
    void setLink(const OutlineItem *item, const QString &link);

    // The number of levels of the branch that starts at item (1 for a leaf).
    static int branchDepth(const OutlineItem *item);

signals:
    void loaded();
    void saved();
    // A save on a worker thread has ended: error is "" when path was written, otherwise why not.
    void saveFinished(const QString &path, const QString &error);
    void cleared();
    void itemAdded(const OutlineItem *item);
    // Before item and its sub-items go: a view or panel that holds one of them lets go.
    void aboutToRemoveItem(const OutlineItem *item);
    void itemChanged(const OutlineItem *item);
    void itemMoved(const OutlineItem *item);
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
    OutlineItem *insertItem(std::unique_ptr<OutlineItem> item, const OutlineItem *parent, int row, int takenAtEpoch);
    // The numbers of a branch that enters the tree: each item keeps its own unless it is taken,
    // or the branch comes back from before a save (afresh); then it gets a new one.
    void numberBranch(OutlineItem &branch, bool afresh);
    void releaseNumbers(OutlineItem &branch);
    // Every item of the tree claims its number; an item whose number is out of range or taken
    // already gets a new one.
    void claimNumbers(int highest);
    std::unique_ptr<OutlineItem> takeItem(OutlineItem *item);
    void relocate(OutlineItem *item, const OutlineItem *parent, int row);
    void relocateToIndex(OutlineItem *item, const OutlineItem *parent, int index);
    void applyField(OutlineItem *item, ItemField field, const ItemValue &value);
    void change(const OutlineItem *item, ItemField field, const ItemValue &after);
    // The document's own item for one of the tree's; throws when it is not in the tree.
    OutlineItem *writable(const OutlineItem *item) const;

    void takeFingerprint(const QString &path);
    void takeFingerprint(const QString &path, const FileFingerprint &fingerprint);
    // Shows the tree read from a file in place of the one shown.
    void showTree(std::unique_ptr<OutlineItem> root);
    // Empties the tree and the undo stack (the commands hold items of the tree).
    void emptyTree();
    // Clears the undo stack, which is then clean.
    void forgetSteps();
    std::shared_ptr<OutlineSaveJob> newSaveJob(const QString &path) const;
    void startBackgroundSave(const QString &path);
    void finishSave();
    // After a save: the items take what a load of the written file gives them, or, when items
    // were added, removed or moved while the file was written, the numbers of the records written
    // for them (numbers of no record for items added meanwhile).
    void takeSaved(const OutlineSaveJob &job);
    void takeRecordsOfRows(const OutlineSaveJob &job);
    void takeWrittenValues(const OutlineSaveJob &job);
    void changed(OutlineItem *item);
    void setFileName(const QString &path);
    // needsSave follows the undo stack: true while it is away from its clean state (or in a macro).
    void updateNeedsSave();

    OutlineModel *m_model;
    OutlineFileRecords m_fileRecords;
    QString m_fileName;
    bool m_needsSave = false;
    RecordNumbers m_recNos;
    int m_recordEpoch = 0;
    ItemStyle m_style;
    std::vector<std::shared_ptr<const ItemFont>> m_fonts;   // every font items were made with
    QUndoStack m_undoStack;
    QString m_fingerprintPath;
    FileFingerprint m_fingerprint;
    // Counts the items added, removed and moved, so a save can tell whether its rows still
    // stand for the items in the same order.
    quint64 m_structureChanges = 0;
    // The save on a worker thread, while one is under way.
    std::shared_ptr<OutlineSaveJob> m_saveJob;
    QFutureWatcher<void> m_saveWatcher;
    // While it is written, the state being saved counts as unsaved when it was so before.
    bool m_unsavedUntilWritten = false;
    bool m_cleanBeforeSave = false;
    bool m_keptAfterFileGone = false;
};
