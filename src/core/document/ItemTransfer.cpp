/*
 * Carries branches of items between outlines and the clipboard. A copy goes from capture to
 * mimeData, which stores the branches both as a binary stream and as indented text. fromMimeData
 * turns either form back into branches, and paste adds them to a document through addItem, parents
 * before children. Branches are plain values throughout, so they stay usable after the outline
 * they came from changes.
 */
#include "document/ItemTransfer.h"

#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "storage/FieldText.h"

#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>

namespace {

constexpr quint32 kMagic = 0x56544931;   // "VTI1"
constexpr quint16 kVersion = 1;
constexpr int kTabWidth = 4;

QByteArray photoBytes(const ItemPicture &photo)
{
    // An empty photo becomes an empty byte array, which fromEncoded turns back into an empty
    // picture.
    return ItemParts::storedBytes(photo);
}

// Writes an item before its sub-items, with their number last, so read knows how many follow. The
// field order and integer sizes must match read; a change to them needs a new kVersion.
void write(QDataStream &out, const ItemBranch &branch)
{
    const ItemValue &v = branch.value;
    out << v.name << v.description << v.comments << v.link << v.photoPath << photoBytes(v.photo)
        << qint32(v.iconType) << v.created << quint32(branch.children.size());
    for (const ItemBranch &child : branch.children)
        write(out, child);
}

// Reads count branches at level into branches; false when the data are not well formed.
bool read(QDataStream &in, quint32 count, int level, std::vector<ItemBranch> &branches)
{
    // Checked before anything is read at this level, which bounds the recursion. A count of 0
    // passes, since items on the deepest level still have an empty child list.
    if (count > 0 && level > OutlineDocument::MaxLevels)
        return false;
    for (quint32 i = 0; i < count; ++i) {
        ItemBranch branch;
        ItemValue &v = branch.value;
        QByteArray photo;
        qint32 iconType = 1;
        quint32 children = 0;
        in >> v.name >> v.description >> v.comments >> v.link >> v.photoPath >> photo >> iconType >> v.created >>
            children;
        // Checked after each item, so a count larger than the data ends at the first item that
        // cannot be read.
        if (in.status() != QDataStream::Ok)
            return false;
        v.name = FieldText::cut(v.name, ItemTransfer::NameLength);
        v.description = FieldText::cut(v.description, ItemTransfer::DescriptionLength);
        v.photo = ItemPicture::fromEncoded(photo);
        v.iconType = iconType;
        if (!read(in, children, level + 1, branch.children))
            return false;
        branches.push_back(std::move(branch));
    }
    return true;
}

// "Name <link> — description": the parts an item has, on one line.
QString textLine(const ItemValue &value)
{
    // simplified() turns line breaks and tabs inside a field into single spaces, so an item stays
    // on one line and only the leading tabs tell its level.
    QString line = value.name.simplified();
    const QString link = value.link.simplified();
    if (!link.isEmpty())
        line += QStringLiteral(" <") + link + QLatin1Char('>');
    const QString description = value.description.simplified();
    if (!description.isEmpty())
        line += QStringLiteral(" — ") + description;
    return line;
}

void writeText(QString &text, const std::vector<ItemBranch> &branches, int level)
{
    for (const ItemBranch &branch : branches) {
        text += QString(level, QLatin1Char('\t')) + textLine(branch.value) + QLatin1Char('\n');
        writeText(text, branch.children, level + 1);
    }
}

int indentOf(const QString &line)
{
    int width = 0;
    for (QChar c : line) {
        // A tab goes to the next multiple of kTabWidth: after two spaces it adds 2, giving 4, the
        // same as a tab alone.
        if (c == QLatin1Char('\t'))
            width += kTabWidth - width % kTabWidth;
        else if (c.isSpace())
            ++width;
        else
            break;
    }
    return width;
}

// The line without list marks ("- ", "* ", "+ ", "• ") and with single spaces.
QString lineText(const QString &line)
{
    static const QRegularExpression mark(QStringLiteral("^[-*+\u2022]\\s+"));
    // The indent goes first because the mark is matched at the start of the text. A mark needs a
    // space after it, so "-5" keeps its sign.
    QString text = line.simplified();
    text.remove(mark);
    return text;
}

// A name that fits the field, cut after a word where one ends late enough, marked as cut.
QString shortName(const QString &text)
{
    // One place is left for the ellipsis. The cut moves back to a space only in the second half of
    // the name, so a long last word cannot leave just a short stub.
    QString name = FieldText::cut(text, ItemTransfer::NameLength - 1);
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
    if (space >= ItemTransfer::NameLength / 2)
        name.truncate(space);
    return name.trimmed() + QChar(0x2026);
}

// Walks down the last item of each level: level 1 appends to top, level 3 to the children of the
// last child of the last top item. Every level above must already have an item, or back() is
// called on an empty list.
void appendAtLevel(std::vector<ItemBranch> &top, int level, ItemBranch branch)
{
    std::vector<ItemBranch> *siblings = &top;
    for (int l = 1; l < level; ++l)
        siblings = &siblings->back().children;
    siblings->push_back(std::move(branch));
}

// Changes made while it lives are one undo step, however they end.
class UndoStep
{
public:
    UndoStep(OutlineDocument &document, const QString &text) : m_document(document) { m_document.beginMacro(text); }
    ~UndoStep() { m_document.endMacro(); }
    // A copy would end the macro a second time.
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

private:
    OutlineDocument &m_document;
};

QString pasteText(const std::vector<ItemBranch> &branches)
{
    // Counts only the top branches: one item with five sub-items is still named as a single item.
    if (branches.size() == 1)
        return QStringLiteral("Paste \"%1\"").arg(branches.front().value.name);
    return QStringLiteral("Paste %1 Items").arg(branches.size());
}

const OutlineItem *addBranch(OutlineDocument &document, const ItemBranch &branch, const OutlineItem *parent)
{
    ItemValue value = branch.value;
    value.recNo = 0;   // a number of its own in this outline
    const OutlineItem *item = document.addItem(value, parent);
    // The document refuses an item when the outline is full or too deep; its sub-items then have
    // no parent and are left out too.
    if (!item)
        return nullptr;
    for (const ItemBranch &child : branch.children)
        addBranch(document, child, item);
    return item;
}

} // namespace

namespace ItemTransfer {

ItemBranch capture(const OutlineItem &item)
{
    ItemBranch branch;
    branch.value = ItemParts::valueOf(item);
    // The number belongs to the source outline; 0 makes the document choose one when the value is
    // added.
    branch.value.recNo = 0;
    branch.children.reserve(item.count());
    for (int i = 0; i < item.count(); ++i)
        branch.children.push_back(capture(*item.child(i)));
    return branch;
}

int depth(const std::vector<ItemBranch> &branches)
{
    int deepest = 0;
    // An empty list gives 0, which ends the recursion; an item with one child gives 1 + 1 = 2.
    for (const ItemBranch &branch : branches)
        deepest = qMax(deepest, 1 + depth(branch.children));
    return deepest;
}

int count(const std::vector<ItemBranch> &branches)
{
    int total = 0;
    for (const ItemBranch &branch : branches)
        total += 1 + count(branch.children);
    return total;
}

QByteArray encode(const std::vector<ItemBranch> &branches)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed, and the same in decode, so both sides lay out strings and dates
    // alike whatever Qt they run on.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << quint32(branches.size());
    for (const ItemBranch &branch : branches)
        write(out, branch);
    return bytes;
}

std::optional<std::vector<ItemBranch>> decode(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    quint32 count = 0;
    in >> magic >> version >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        return std::nullopt;
    std::vector<ItemBranch> branches;
    // Bytes left over after the last item also make the data invalid.
    if (!read(in, count, 1, branches) || !in.atEnd())
        return std::nullopt;
    return branches;
}

QString plainText(const std::vector<ItemBranch> &branches)
{
    QString text;
    writeText(text, branches, 0);
    return text;
}

TextItems fromPlainText(const QString &text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    TextItems items;
    std::vector<int> indents;   // of the lines the next line may go under, outermost first
    for (const QString &line : text.split(lineEnd)) {
        const QString name = lineText(line);
        // Blank lines leave indents untouched, so a gap does not break the nesting.
        if (name.isEmpty())
            continue;
        const int indent = indentOf(line);
        // Drops lines that are not shallower than this one; what stays are its ancestors. Indents
        // 0, 4, 8, 4 give levels 1, 2, 3, 2. The stack grows by at most one per line, as
        // appendAtLevel requires.
        while (!indents.empty() && indents.back() >= indent)
            indents.pop_back();
        indents.push_back(indent);
        ItemBranch branch;
        branch.value.name = name;
        if (!FieldText::fits(name, NameLength)) {
            branch.value.name = shortName(name);
            branch.value.comments = name;
            ++items.shortened;
        }
        appendAtLevel(items.branches, int(indents.size()), std::move(branch));
    }
    return items;
}

QMimeData *mimeData(const std::vector<ItemBranch> &branches)
{
    auto *data = new QMimeData;
    data->setData(MimeType, encode(branches));
    data->setText(plainText(branches));
    return data;
}

TextItems fromMimeData(const QMimeData &data)
{
    if (data.hasFormat(MimeType)) {
        // Data in the program's format that does not decode falls through to the plain text.
        if (auto branches = decode(data.data(MimeType)))
            return {std::move(*branches), 0};
    }
    if (data.hasText())
        return fromPlainText(data.text());
    return {};
}

bool fitsUnder(const OutlineItem *parent, const std::vector<ItemBranch> &branches)
{
    // An empty list is tested as one level, so the answer is whether a single item would fit.
    return OutlineDocument::fitsUnder(parent, qMax(1, depth(branches)));
}

std::vector<const OutlineItem *> paste(OutlineDocument &document, const std::vector<ItemBranch> &branches,
                                 const OutlineItem *parent)
{
    std::vector<const OutlineItem *> added;
    // Tested before the macro begins, so a refused paste leaves no empty undo step.
    if (branches.empty() || !fitsUnder(parent, branches))
        return added;
    const UndoStep step(document, pasteText(branches));
    for (const ItemBranch &branch : branches) {
        if (const OutlineItem *item = addBranch(document, branch, parent))
            added.push_back(item);
    }
    return added;
}

} // namespace ItemTransfer
