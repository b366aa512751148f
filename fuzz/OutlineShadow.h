#pragma once

#include <QImage>
#include <QString>
#include <map>
#include <optional>
#include <vector>

// The operation fuzzer's own plain model of what an outline document must hold after each
// change: the tree of items, the outline files as a load would show them (which change only when
// the outline is saved, or a restore writes one), and the needs-save state. It is
// written from the rules the program promises, not from the document's code, so the two
// disagree where the document breaks a promise.
class OutlineShadow
{
public:
    struct Item
    {
        QString name;
        QString description;
        QString comments;
        QString link;
        int iconType = 1;
        QImage photo; // what the item shows; null without a photo
        qint64 created = 0; // seconds since the epoch
        int tag = 0;        // record number
        int id = 0;         // which item this is, across undo and redo
        std::vector<Item> children;
    };
    using Tree = std::vector<Item>;
    enum class Field { Name, Description, Comments, Link, Icon, Photo };

    static constexpr int MaxLevels = 12;
    static constexpr int UndoLimit = 200;

    const Tree &tree() const { return m_tree; }
    bool needsSave() const { return m_needsSave; }
    std::optional<int> fileSlot() const { return m_fileSlot; }
    int itemCount() const;
    // The item at this place of the depth-first walk (0 = the first top-level item).
    Item *itemAt(int index);
    int levelOf(int index) const;

    // Each returns whether the change was made, as the document's own operation does.
    bool add(std::optional<int> parent, Item item);
    void remove(int index);
    bool move(int index, std::optional<int> target, int row);
    // A field change; `photo` applies to Photo (a null image clears). No change, no save needed.
    bool setField(int index, Field field, const Item &value);
    // Undo and redo step through the changes made since the last load, New or Refresh (at most
    // UndoLimit of them); each returns whether there was a step to take.
    bool undo();
    bool redo();
    // Whether steps were dropped at the limit since the last load, New or Refresh.
    bool droppedSteps() const { return m_dropped; }
    void save(int slot);
    void load(int slot);
    void clear();
    // Refresh: the outline file loaded again, or an empty outline when there is none.
    void revert();
    void setFile(int slot, const Tree &tree) { m_files[slot] = tree; }

private:
    static Item *find(Tree &tree, int &index);
    static int depth(const Item &item);
    static int countIn(const Tree &tree);
    static void collectTags(const Tree &tree, int &highest);
    static void renumber(Tree &tree, int &next);
    // Called before each change that is made: the tree as it was becomes the step to undo.
    void recordStep();
    void forgetSteps();
    // The tree becomes `target` (a state before or after the current one): items that stay
    // keep their record numbers; items that come back keep theirs unless a save has numbered the records afresh since they went.
    void restore(Tree target);
    void giveIds(Tree &tree);
    void markAway(const Item &branch);
    Tree *parentListOf(int index, int &position);

    Tree m_tree;
    std::map<int, Tree> m_files;    // slot -> the outline a load of the file shows
    std::optional<int> m_fileSlot;
    int m_highest = 0;
    bool m_needsSave = false;
    std::vector<Tree> m_undo;  // the states before each change, the latest last
    std::vector<Tree> m_redo;  // the states undone, the latest undone last
    int m_cleanIndex = 0;      // m_undo's size at the last load or save; -1 when it cannot come back
    int m_epoch = 0;           // how many times the records were numbered afresh
    struct Away { int tag; int epoch; };
    std::map<int, Away> m_away; // items out of the tree: their record number and when they left
    int m_nextId = 0;
    bool m_dropped = false;
};
