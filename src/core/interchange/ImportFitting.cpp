#include "interchange/ImportFitting.h"

#include "interchange/CommentFields.h"
#include "interchange/EntryTreeBuilder.h"
#include "interchange/InterchangeError.h"
#include "interchange/OutlineEntry.h"
#include "storage/FieldText.h"

#include <QLocale>

namespace ImportFitting {

namespace {

QString number(int n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

// Appends the entry and then everything below it, in document order, each without sub-items.
void appendFlat(OutlineEntry entry, std::vector<OutlineEntry> &into)
{
    std::vector<OutlineEntry> children = std::move(entry.children);
    entry.children.clear();
    into.push_back(std::move(entry));
    for (OutlineEntry &child : children)
        appendFlat(std::move(child), into);
}

// Places every item below `levels` at that level, after the item it was under. `parent` lies at
// `depth` (0 for the root). Returns how many items moved.
int flattenBelow(OutlineEntry &parent, int levels, int depth)
{
    if (depth + 1 == levels) {
        std::vector<OutlineEntry> placed;
        for (OutlineEntry &child : parent.children)
            appendFlat(std::move(child), placed);
        const int moved = int(placed.size() - parent.children.size());
        parent.children = std::move(placed);
        return moved;
    }
    int moved = 0;
    for (OutlineEntry &child : parent.children)
        moved += flattenBelow(child, levels, depth + 1);
    return moved;
}

// Shortens a text to width between two graphemes, marking the cut, and keeps it whole as a field
// of the comments; returns whether it was cut.
bool keepWhole(QString &field, int width, const QString &label, QList<CommentFields::Field> &kept,
               bool emptyWhenCut = false)
{
    if (FieldText::fits(field, width))
        return false;
    kept.append({label, field});
    field = emptyWhenCut ? QString() : FieldText::shortened(field, width);
    return true;
}

// Moves overlong texts into the comments; returns how many texts were too long.
int keepLongTexts(OutlineEntry &entry)
{
    QList<CommentFields::Field> kept;
    int count = 0;
    count += keepWhole(entry.name, NameWidth, CommentFields::Name, kept);
    // A cut address would open another page: the link is left empty instead.
    count += keepWhole(entry.link, LinkWidth, CommentFields::Link, kept, true);
    count += keepWhole(entry.description, DescriptionWidth, CommentFields::Description, kept);
    entry.comments = CommentFields::prepended(kept, entry.comments);
    for (OutlineEntry &child : entry.children)
        count += keepLongTexts(child);
    return count;
}

} // namespace

QStringList fit(ImportedOutline &outline, int levels, int room)
{
    const int items = outline.root.descendantCount();
    if (items > room)
        throw InterchangeError(QStringLiteral("The file holds %1 items and the outline can take only %2 more (an "
                                              "outline holds at most %3 items).")
                                   .arg(number(items), number(std::max(room, 0)),
                                        number(EntryTreeBuilder::MaxItems)));
    if (levels < 1)
        throw InterchangeError(QStringLiteral("An outline holds at most 12 levels."));

    QStringList messages;
    const int moved = flattenBelow(outline.root, levels, 0);
    const int deeper = levels < EntryTreeBuilder::MaxLevels ? moved : outline.flattened;
    if (deeper > 0)
        messages.append(deeper == 1 ? QStringLiteral("1 item nested deeper than an outline holds (12 levels) was placed "
                                                     "at level 12.")
                                    : QStringLiteral("%1 items nested deeper than an outline holds (12 levels) were "
                                                     "placed at level 12.")
                                          .arg(number(deeper)));
    outline.flattened = 0;

    int longTexts = 0;
    for (OutlineEntry &entry : outline.root.children)
        longTexts += keepLongTexts(entry);
    if (longTexts > 0)
        messages.append(QStringLiteral("%1 longer than its field (names %2, descriptions %3, links %4 characters): "
                                       "kept whole in the item's comments.")
                            .arg(longTexts == 1 ? QStringLiteral("1 text was") : number(longTexts) + QStringLiteral(" texts were"))
                            .arg(NameWidth)
                            .arg(DescriptionWidth)
                            .arg(LinkWidth));
    messages += outline.notes;
    return messages;
}

} // namespace ImportFitting
