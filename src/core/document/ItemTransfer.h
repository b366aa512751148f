#pragma once

#include "document/ItemValue.h"
#include "storage/OutlineSchema.h"

#include <QString>
#include <optional>
#include <vector>

class OutlineDocument;
class OutlineItem;
class QMimeData;

// An item with its sub-items, as a value: what a copy takes from an outline and a paste adds.
struct ItemBranch
{
    ItemValue value;
    std::vector<ItemBranch> children;
};

// Items on the clipboard. A copy carries every field of an item and its sub-items (photos
// included) in the program's own format, and as plain text, one line each, indented by a tab
// per level: the name, the link in angle brackets after it, then " — " and the description. A paste takes the program's format, or else plain text from
// other programs: one item per line, a line indented deeper than the one before it becomes
// its sub-item.
namespace ItemTransfer {

inline const QString MimeType = QStringLiteral("application/x-vantrel-items");
constexpr int NameLength = OutlineSchema::NameWidth;          // the width of a record's Name field
constexpr int DescriptionLength = 250;  // and of its Description field

ItemBranch capture(const OutlineItem &item);
// The number of levels of the deepest branch (0 for none).
int depth(const std::vector<ItemBranch> &branches);
int count(const std::vector<ItemBranch> &branches);

QByteArray encode(const std::vector<ItemBranch> &branches);
// nullopt when the bytes are not a list of items in the program's format.
std::optional<std::vector<ItemBranch>> decode(const QByteArray &bytes);

QString plainText(const std::vector<ItemBranch> &branches);

struct TextItems
{
    std::vector<ItemBranch> branches;
    // Lines longer than a name holds: their names are shortened and their comments keep the line.
    int shortened = 0;
};
TextItems fromPlainText(const QString &text);

// A new mime data object with both formats (the caller owns it).
QMimeData *mimeData(const std::vector<ItemBranch> &branches);
// The items of clipboard data: the program's format first, plain text otherwise.
TextItems fromMimeData(const QMimeData &data);

// Whether the branches fit under parent (nullptr: the top level) within the levels an outline holds.
bool fitsUnder(const OutlineItem *parent, const std::vector<ItemBranch> &branches);
// Adds the branches as the last sub-items of parent, as one undo step. Each new item gets a
// record number of its own. Adds nothing when they do not fit; returns the items added at
// the top of each branch.
std::vector<const OutlineItem *> paste(OutlineDocument &document, const std::vector<ItemBranch> &branches,
                                 const OutlineItem *parent);

} // namespace ItemTransfer
