/*
 * Keeps a plain copy of an outline as a tree of values and applies edits, saves, loads, undo and
 * redo to it, so that a real document can be compared with it. Items are addressed by their place
 * in a depth-first walk, so an edit can shift the index of what follows. An edit that goes through
 * first passes recordStep(), which stores the whole tree; undo() and redo() swap such stored trees
 * through restore(). Ids tell items apart across those swaps, while record numbers (tags) are
 * carried over from the current tree or from m_away.
 */
#include "OutlineShadow.h"

#include <functional>

namespace {

// Compares addresses, not contents: two lists with equal items are still different places to move
// between.
bool sameList(const OutlineShadow::Tree *a, const OutlineShadow::Tree *b)
{
    return a == b;
}

} // namespace

int OutlineShadow::countIn(const Tree &tree)
{
    int count = 0;
    for (const Item &item : tree)
        count += 1 + countIn(item.children);
    return count;
}

int OutlineShadow::itemCount() const
{
    return countIn(m_tree);
}

// The index is shared by the whole recursion and drops by one for each item passed. With two
// children under the first item, index 2 becomes 1 at the parent and 0 after the first child, so
// the second child is returned.
OutlineShadow::Item *OutlineShadow::find(Tree &tree, int &index)
{
    for (Item &item : tree) {
        if (index == 0)
            return &item;
        --index;
        if (Item *found = find(item.children, index))
            return found;
    }
    return nullptr;
}

OutlineShadow::Item *OutlineShadow::itemAt(int index)
{
    return find(m_tree, index);
}

// The index must name an existing item, as the loop has no exit for one past the end. Branches
// before the item are skipped by their size: if the first branch holds 3 items, index 4 leaves 1
// for the second, which is its first child when it has any.
int OutlineShadow::levelOf(int index) const
{
    int level = 0;
    int left = index;
    const Tree *list = &m_tree;
    while (true) {
        ++level;
        for (const Item &item : *list) {
            const int size = 1 + countIn(item.children);
            if (left == 0)
                return level;
            if (left < size) {
                --left;
                list = &item.children;
                break;
            }
            left -= size;
        }
    }
}

// Same walk as levelOf(), with the same demand on the index. The returned pointer leads into the
// tree itself, so it holds only until a list above it changes.
OutlineShadow::Tree *OutlineShadow::parentListOf(int index, int &position)
{
    int left = index;
    Tree *list = &m_tree;
    while (true) {
        for (int i = 0; i < int(list->size()); ++i) {
            Item &item = (*list)[i];
            const int size = 1 + countIn(item.children);
            if (left == 0) {
                position = i;
                return list;
            }
            if (left < size) {
                --left;
                list = &item.children;
                break;
            }
            left -= size;
        }
    }
}

// Counts the item itself, so an item without children has depth 1.
int OutlineShadow::depth(const Item &item)
{
    int deepest = 0;
    for (const Item &child : item.children)
        deepest = std::max(deepest, depth(child));
    return deepest + 1;
}

bool OutlineShadow::add(std::optional<int> parent, Item item)
{
    // A parent on level 12 is refused, since its child would be on level 13.
    if (parent && levelOf(*parent) >= MaxLevels)
        return false;
    // Must come before the tree changes, because the stored copy is what undo brings back.
    recordStep();
    item.tag = ++m_highest;
    item.id = ++m_nextId;
    item.children.clear();
    Tree &list = parent ? itemAt(*parent)->children : m_tree;
    list.push_back(std::move(item));
    m_needsSave = true;
    return true;
}

void OutlineShadow::remove(int index)
{
    recordStep();
    int position = 0;
    Tree *list = parentListOf(index, position);
    // Notes the record numbers while the branch still exists; an undo looks them up by id.
    markAway((*list)[position]);
    list->erase(list->begin() + position);
    m_needsSave = true;
}

bool OutlineShadow::move(int index, std::optional<int> target, int row)
{
    const Item &moved = *itemAt(index);
    const int size = 1 + countIn(moved.children);
    if (target && *target >= index && *target < index + size)
        return false; // onto itself or below itself
    // The whole branch has to fit: a branch 3 deep under a target on level 10 would reach level 13
    // and is refused.
    if ((target ? levelOf(*target) : 0) + depth(moved) > MaxLevels)
        return false;

    int source = 0;
    Tree *from = parentListOf(index, source);
    Tree *to = target ? &itemAt(*target)->children : &m_tree;
    int destination = (row < 0 || row > int(to->size())) ? int(to->size()) : row;
    // Rows count the list with the item still in it, so both its own row and the one after leave
    // it in place. No step is recorded then.
    if (sameList(from, to) && (destination == source || destination == source + 1))
        return true; // already there: nothing changes
    m_needsSave = true;
    recordStep();
    const bool withinOneList = sameList(from, to);
    Item taken = std::move((*from)[source]);
    from->erase(from->begin() + source);
    if (withinOneList) {
        // Taking the item out moved later rows up: from position 1 to row 3, it goes in at 2.
        if (destination > source)
            --destination;
    } else if (target) {
        // The target's place in the walk moves up when the item came before it.
        to = &itemAt(*target > index ? *target - size : *target)->children;
    }
    to->insert(to->begin() + destination, std::move(taken));
    return true;
}

bool OutlineShadow::setField(int index, Field field, const Item &value)
{
    Item &item = *itemAt(index);
    const auto apply = [&](Item &to) {
        switch (field) {
        case Field::Name: to.name = value.name; break;
        case Field::Description: to.description = value.description; break;
        case Field::Comments: to.comments = value.comments; break;
        case Field::Link: to.link = value.link; break;
        case Field::Icon: to.iconType = value.iconType; break;
        case Field::Photo: to.photo = value.photo; break;
        }
    };
    // Photos are not compared, so setting one records a step each time.
    const bool same = (field == Field::Name && item.name == value.name) ||
                      (field == Field::Description && item.description == value.description) ||
                      (field == Field::Comments && item.comments == value.comments) ||
                      (field == Field::Link && item.link == value.link) ||
                      (field == Field::Icon && item.iconType == value.iconType);
    if (same)
        return false;
    recordStep();
    apply(item);
    m_needsSave = true;
    return true;
}

void OutlineShadow::renumber(Tree &tree, int &next)
{
    for (Item &item : tree) {
        item.tag = ++next;
        renumber(item.children, next);
    }
}

void OutlineShadow::collectTags(const Tree &tree, int &highest)
{
    for (const Item &item : tree) {
        highest = std::max(highest, item.tag);
        collectTags(item.children, highest);
    }
}

void OutlineShadow::save(int slot)
{
    // Records are numbered from 1 in walk order. The new epoch makes the numbers in m_away stale,
    // while the undo steps stay usable.
    m_highest = 0;
    renumber(m_tree, m_highest);
    m_files[slot] = m_tree;
    m_fileSlot = slot;
    m_needsSave = false;
    m_cleanIndex = int(m_undo.size());
    ++m_epoch;
}

void OutlineShadow::load(int slot)
{
    const auto file = m_files.find(slot);
    // A slot with no file loads as an empty outline, yet still becomes the current file.
    m_tree = file != m_files.end() ? file->second : Tree();
    m_fileSlot = slot;
    m_highest = 0;
    // New items must be numbered above the highest number in the file.
    collectTags(m_tree, m_highest);
    m_needsSave = false;
    giveIds(m_tree);
    forgetSteps();
}

void OutlineShadow::clear()
{
    m_tree.clear();
    m_fileSlot.reset();
    m_highest = 0;
    m_needsSave = false;
    forgetSteps();
}

void OutlineShadow::revert()
{
    if (!m_fileSlot) {
        clear();
        return;
    }
    load(*m_fileSlot);
}

// m_nextId is not reset by a load or clear, so ids are not used twice.
void OutlineShadow::giveIds(Tree &tree)
{
    for (Item &item : tree) {
        item.id = ++m_nextId;
        giveIds(item.children);
    }
}

void OutlineShadow::forgetSteps()
{
    m_undo.clear();
    m_redo.clear();
    m_away.clear();
    m_cleanIndex = 0;
    m_dropped = false;
    ++m_epoch;
}

void OutlineShadow::recordStep()
{
    m_redo.clear();
    // Saved after 5 steps, then undone to 3, a new change clears the redo steps that led back to
    // the saved state.
    if (m_cleanIndex > int(m_undo.size()))
        m_cleanIndex = -1; // the saved state was undone and is now replaced
    m_undo.push_back(m_tree);
    if (int(m_undo.size()) > UndoLimit) {
        m_undo.erase(m_undo.begin());
        m_dropped = true;
        // Dropping the oldest step moves the others down one, the clean index too; at 0 the clean
        // state itself was dropped.
        m_cleanIndex = m_cleanIndex > 0 ? m_cleanIndex - 1 : -1;
    }
}

bool OutlineShadow::undo()
{
    if (m_undo.empty())
        return false;
    Tree target = std::move(m_undo.back());
    m_undo.pop_back();
    // Both stacks must be settled before restore(), which compares the size of m_undo with the
    // clean index.
    m_redo.push_back(m_tree);
    restore(std::move(target));
    return true;
}

bool OutlineShadow::redo()
{
    if (m_redo.empty())
        return false;
    Tree target = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(m_tree);
    restore(std::move(target));
    return true;
}

// Stored trees can hold outdated record numbers, so each item is numbered afresh by id: from the
// current tree, else from m_away if no renumbering came since, else with the next free number. If
// an item is deleted and a save then numbers the remaining three 1 to 3, undo gives it 4.
void OutlineShadow::restore(Tree target)
{
    std::map<int, const Item *> current;
    const std::function<void(const Tree &)> collect = [&](const Tree &tree) {
        for (const Item &item : tree) {
            current[item.id] = &item;
            collect(item.children);
        }
    };
    collect(m_tree);

    std::map<int, bool> kept;
    const std::function<void(Tree &)> settle = [&](Tree &tree) {
        for (Item &item : tree) {
            kept[item.id] = true;
            if (const auto now = current.find(item.id); now != current.end()) {
                item.tag = now->second->tag;
            } else if (const auto away = m_away.find(item.id); away != m_away.end() && away->second.epoch == m_epoch) {
                item.tag = away->second.tag;
            } else {
                item.tag = ++m_highest;
            }
            settle(item.children);
        }
    };
    settle(target);
    // These entries point into m_tree, so it is replaced only after this loop.
    for (const auto &[id, item] : current) {
        if (!kept.count(id))
            m_away[id] = {item->tag, m_epoch};
    }
    m_tree = std::move(target);
    // Saved at 5 steps, an undo leaves 4 and needs a save; a redo makes it 5 and clean again. A
    // clean index of -1 matches no size.
    m_needsSave = int(m_undo.size()) != m_cleanIndex;
}

void OutlineShadow::markAway(const Item &branch)
{
    m_away[branch.id] = {branch.tag, m_epoch};
    for (const Item &child : branch.children)
        markAway(child);
}
