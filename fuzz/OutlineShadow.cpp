#include "OutlineShadow.h"

namespace {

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

OutlineShadow::Item *OutlineShadow::findTag(Tree &tree, int tag)
{
    for (Item &item : tree) {
        if (item.tag == tag)
            return &item;
        if (Item *found = findTag(item.children, tag))
            return found;
    }
    return nullptr;
}

int OutlineShadow::depth(const Item &item)
{
    int deepest = 0;
    for (const Item &child : item.children)
        deepest = std::max(deepest, depth(child));
    return deepest + 1;
}

bool OutlineShadow::add(std::optional<int> parent, Item item)
{
    if (parent && levelOf(*parent) >= MaxLevels)
        return false;
    item.tag = ++m_highest;
    item.children.clear();
    Tree &list = parent ? itemAt(*parent)->children : m_tree;
    list.push_back(std::move(item));
    m_needsSave = true;
    return true;
}

void OutlineShadow::remove(int index)
{
    int position = 0;
    Tree *list = parentListOf(index, position);
    list->erase(list->begin() + position);
    m_needsSave = true;
}

bool OutlineShadow::move(int index, std::optional<int> target, int row)
{
    const Item &moved = *itemAt(index);
    const int size = 1 + countIn(moved.children);
    if (target && *target >= index && *target < index + size)
        return false; // onto itself or below itself
    if ((target ? levelOf(*target) : 0) + depth(moved) > MaxLevels)
        return false;
    m_needsSave = true;

    int source = 0;
    Tree *from = parentListOf(index, source);
    Tree *to = target ? &itemAt(*target)->children : &m_tree;
    int destination = (row < 0 || row > int(to->size())) ? int(to->size()) : row;
    if (sameList(from, to) && (destination == source || destination == source + 1))
        return true; // already there
    const bool withinOneList = sameList(from, to);
    Item taken = std::move((*from)[source]);
    from->erase(from->begin() + source);
    if (withinOneList) {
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
    const bool same = (field == Field::Name && item.name == value.name) ||
                      (field == Field::Description && item.description == value.description) ||
                      (field == Field::Comments && item.comments == value.comments) ||
                      (field == Field::Link && item.link == value.link) ||
                      (field == Field::Icon && item.iconType == value.iconType);
    if (same)
        return false;
    apply(item);
    // An item with a record of the open table changes its record at once.
    if (m_tableSlot) {
        if (Item *record = findTag(m_records, item.tag))
            apply(*record);
    }
    m_needsSave = true;
    return true;
}

void OutlineShadow::writeBack()
{
    if (m_tableSlot)
        m_files[*m_tableSlot] = m_records;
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
    if (m_tableSlot && *m_tableSlot != slot)
        writeBack();
    m_highest = 0;
    renumber(m_tree, m_highest);
    m_files[slot] = m_tree;
    m_records = m_tree;
    m_tableSlot = slot;
    m_fileSlot = slot;
    m_needsSave = false;
}

void OutlineShadow::load(int slot)
{
    writeBack();
    const auto file = m_files.find(slot);
    m_tree = file != m_files.end() ? file->second : Tree();
    m_records = m_tree;
    m_tableSlot = slot;
    m_fileSlot = slot;
    m_highest = 0;
    collectTags(m_tree, m_highest);
    m_needsSave = false;
}

void OutlineShadow::clear()
{
    writeBack();
    m_tree.clear();
    m_records.clear();
    m_tableSlot.reset();
    m_fileSlot.reset();
    m_highest = 0;
    m_needsSave = false;
}
