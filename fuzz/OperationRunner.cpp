/*
 * Plays a fuzz input as a series of outline edits on a real document and, in parallel, on
 * m_shadow, the model of what the document should hold. run() resets the state, then alternates
 * step(), which decodes one operation and applies it to both sides, with check(), which compares
 * items, files, save state and recovery copy. The first mismatch or exception ends the run with a
 * message and the latest steps. Items are addressed by their position in walk order, so an index
 * means the same item on both sides only while the trees agree. Files prepared once by the
 * constructor are what reset() and the restores go back to.
 */
#include "OperationRunner.h"

#include <QUndoStack>

#include "ByteSource.h"

#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "document/RecoveryCopy.h"
#include "print/OutlineReport.h"
#include "print/RecordingCanvas.h"
#include "settings/BackupRestore.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>

namespace {

using Item = OutlineShadow::Item;
using Field = OutlineShadow::Field;

// From this count on, step() turns Add and Import into Delete. It is not a hard limit: an import
// of 6 items started at 79 ends at 85.
constexpr int kMostItems = 80;
// Bounds the work for one input, however long it is; run() compares it with the length of m_steps.
constexpr int kMostSteps = 1500;
constexpr qint64 kEarliestCreated = 1600000000; // September 2020

QImage filled(int width, int height, Qt::GlobalColor color)
{
    // A new QImage has undefined pixels, so the fill is what makes the picture the same in each
    // run.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The picture as it is compared: pixels only, whatever the format it was decoded to.
QByteArray pixelsOf(const QImage &image)
{
    // No picture gives an empty text, which cannot equal that of a real picture, as those carry a
    // size and a hash.
    if (image.isNull())
        return {};
    // ARGB32 takes four bytes a pixel, so rows have no padding whose stray bytes could enter the
    // hash.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(argb.constBits()), argb.sizeInBytes()));
    // The size has to be part of the text: a 4x3 and a 6x2 picture of one colour both hash the
    // same 48 bytes.
    return QByteArray::number(argb.width()) + 'x' + QByteArray::number(argb.height()) + ':' + hash.result().toHex();
}

// Both overloads below end here, so a document item and a shadow item compare as plain text. A
// field added to one of them must be added to the other at the same place.
QString describe(const QString &name, const QString &description, const QString &comments, const QString &link,
                 int icon, const QImage &photo, qint64 created)
{
    return QStringList{name, description, comments, link, QString::number(icon), QString::fromLatin1(pixelsOf(photo)),
                       QString::number(created)}
        .join(QStringLiteral(" | "));
}

QString describe(const OutlineItem &item)
{
    const ItemValue value = ItemParts::valueOf(item);
    return describe(value.name, value.description, value.comments, value.link, value.iconType, value.photo.image(),
                    value.created.toSecsSinceEpoch());
}

QString describe(const Item &item)
{
    return describe(item.name, item.description, item.comments, item.link, item.iconType, item.photo, item.created);
}

// The whole outline, item by item in walk order with its level, without record numbers.
void contents(const OutlineItem &node, int level, QStringList &out)
{
    for (int i = 0; i < node.count(); ++i) {
        // The level tells apart outlines with the same items in the same order: B inside A gives
        // levels 1 and 2, B beside A gives 1 and 1.
        out << QString::number(level) + QStringLiteral(": ") + describe(*node.child(i));
        contents(*node.child(i), level + 1, out);
    }
}

// A file that is missing or cannot be opened reads as empty, which lets checkFiles() expect empty
// bytes for a slot that has no file yet.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList contents(const OutlineDocument &document)
{
    QStringList out;
    contents(*document.model()->root(), 1, out);
    return out;
}

// Where two outlines first differ.
QString difference(const QStringList &found, const QStringList &expected)
{
    // Runs to the end of the longer list, so an item missing or left over at the end is reported
    // against "(nothing)".
    for (int i = 0; i < std::max(found.size(), expected.size()); ++i) {
        const QString a = i < found.size() ? found[i] : QStringLiteral("(nothing)");
        const QString b = i < expected.size() ? expected[i] : QStringLiteral("(nothing)");
        if (a != b)
            return QStringLiteral("item %1 is\n    %2\n  instead of\n    %3").arg(i).arg(a, b);
    }
    return {};
}

// An outline file written record by record from the shadow's tree, as the file format says.
void writeFile(const QString &path, OutlineShadow::Tree &tree)
{
    RecordTable table;
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(path);
    table.createDataSet();
    int id = 0;
    std::vector<int> positions;
    // positions holds the zero-based place on each open level, and its size is the current level.
    // In the start outline "Garden" is the second child of the first item, so it is written with
    // Level 2, Index1 0 and Index2 1. It is a std::function because it calls itself.
    const std::function<void(OutlineShadow::Tree &)> write = [&](OutlineShadow::Tree &items) {
        positions.push_back(0);
        for (Item &item : items) {
            // Numbers the shadow's items 1, 2, 3 in the order of their records, which is why the
            // tree is passed as non-const. compareWithShadow() later expects the document to show
            // these same numbers.
            item.tag = ++id;
            table.append();
            table.setValue(QStringLiteral("Name"), item.name);
            table.setValue(QStringLiteral("Description"), item.description.isEmpty() ? QVariant() : item.description);
            table.setValue(QStringLiteral("Comments"), item.comments.isEmpty() ? QVariant() : item.comments);
            table.setValue(QStringLiteral("UrlPath"), item.link.isEmpty() ? QVariant() : item.link);
            table.setValue(QStringLiteral("Type"), QString::number(item.iconType));
            table.setPicture(QStringLiteral("Photo"), item.photo);
            table.setValue(QStringLiteral("Level"), int(positions.size()));
            for (int depth = 0; depth < int(positions.size()); ++depth)
                table.setValue(QStringLiteral("Index%1").arg(depth + 1), positions[depth]);
            table.setValue(QStringLiteral("DateCreated"), QDateTime::fromSecsSinceEpoch(item.created));
            table.post();
            write(item.children);
            // Moves on only after the children are written, since their records repeat this item's
            // position as their own Index value for this level.
            ++positions.back();
        }
        positions.pop_back();
    };
    write(tree);
    table.saveToFile();
    table.discard();
}

Item startItem(const QString &name, const QString &description = {}, std::vector<Item> children = {})
{
    Item item;
    item.name = name;
    item.description = description;
    // A fixed time instead of the clock, so the start outline has the same creation times in each
    // run.
    item.created = kEarliestCreated + 3600;
    item.children = std::move(children);
    return item;
}

// The outline each run starts with in its first file: three levels, every field in use.
OutlineShadow::Tree startTree()
{
    Item kitchen = startItem(QStringLiteral("Kitchen"), QStringLiteral("Where we cook"), {startItem("Sink")});
    kitchen.comments = QStringLiteral("Paint it\nin spring");
    kitchen.photo = filled(4, 3, Qt::yellow);
    Item work = startItem(QStringLiteral("Work"), {}, {startItem("Mail"), startItem("Notes ✓")});
    work.link = QStringLiteral("https://example.org/work");
    work.iconType = 2;
    return {startItem(QStringLiteral("Home"), QStringLiteral("The house"), {kitchen, startItem("Garden")}), work,
            startItem(QStringLiteral("Ideas"))};
}

} // namespace

OperationRunner::OperationRunner(const QString &folder) : m_folder(folder)
{
    // The two picture files that addItems() and changeField() choose from. They differ in size and
    // colour, so a mix-up shows in the comparison.
    filled(5, 4, Qt::red).save(m_folder + QStringLiteral("/red.png"));
    filled(3, 6, Qt::blue).save(m_folder + QStringLiteral("/blue.bmp"));
    QDir(m_folder).mkpath(QStringLiteral("Files"));
    m_startTree = startTree();
    // The "Files" folder must exist by now. Writing also numbers the items of m_startTree, so this
    // has to come before the tree is handed to the shadow.
    writeFile(slotPath(0), m_startTree);
    // Keeping the bytes lets reset() put the file back for each input without building the table
    // again.
    m_startFile = bytesOf(slotPath(0));
    // A backup of each outline file as it starts, for the restores.
    for (int slot : {0, 1}) {
        // Slot 1 gets a backup with the same start bytes although reset() leaves that slot without
        // a file, so a restore can bring B.cds into being.
        QDir(m_folder).mkpath(backupFolder(slot));
        QFile backup(backupFolder(slot) + QLatin1Char('/') + QFileInfo(slotPath(slot)).fileName());
        if (backup.open(QIODevice::WriteOnly))
            backup.write(m_startFile);
    }
}

// Defined here because deleting the document and the recovery copy needs their complete types,
// which the includes above provide.
OperationRunner::~OperationRunner() = default;

QString OperationRunner::slotPath(int slot) const
{
    return m_folder + (slot == 0 ? QStringLiteral("/Files/A.cds") : QStringLiteral("/Files/B.cds"));
}

QString OperationRunner::backupFolder(int slot) const
{
    return m_folder + QStringLiteral("/backup%1").arg(slot);
}

void OperationRunner::reset()
{
    // The recovery copy was built on a reference to the document, so it has to go first.
    m_copy.reset();
    m_document.reset();
    for (int slot : {0, 1}) {
        QFile::remove(slotPath(slot));
        QFile::remove(RecordTable::temporaryFileName(slotPath(slot)));
    }
    // Recovery data left by the previous input would otherwise be found by this one, and its
    // result would depend on the order of inputs.
    QDir(m_folder + QStringLiteral("/.recovery")).removeRecursively();
    QFile start(slotPath(0));
    if (start.open(QIODevice::WriteOnly))
        start.write(m_startFile);
    // QFile buffers what is written; closing flushes it before the document or bytesOf() reads the
    // file.
    start.close();
    // From here on m_fileBytes must match the disk: slot 0 holds the start outline, slot 1 has no
    // file and so counts as empty.
    m_fileBytes[0] = m_startFile;
    m_fileBytes[1].clear();
    m_document = std::make_unique<OutlineDocument>();
    m_copy = std::make_unique<RecoveryCopy>(*m_document, m_folder);
    m_shadow = OutlineShadow();
    m_shadow.setFile(0, m_startTree);
    m_steps.clear();
    m_loadedContents.clear();
    m_problem.clear();
    // Generated names start again at "Item 1", so an input replayed alone makes the same items as
    // in a long run.
    m_made = 0;
}

// Returns an empty text when the whole input ran without a mismatch, otherwise the problem and up
// to 25 of the latest steps.
QString OperationRunner::run(const uint8_t *data, size_t size)
{
    reset();
    ByteSource source(data, size);
    // The bytes may run out in the middle of a step; that step is still completed, with zeros for
    // its remaining choices.
    while (!source.empty() && m_steps.size() < kMostSteps) {
        QString problem;
        try {
            step(source);
            problem = check();
        } catch (const std::exception &error) {
            // An exception counts as a finding like a mismatch, so it is reported with the steps
            // that led to it instead of ending the process.
            problem = QStringLiteral("the step failed: ") + QString::fromUtf8(error.what());
        }
        // With fewer than 25 steps the start position is negative, and mid() then gives the whole
        // list.
        if (!problem.isEmpty())
            return problem + QStringLiteral("\nafter %1 steps, the last:\n  ").arg(m_steps.size()) +
                   m_steps.mid(m_steps.size() - 25).join(u"\n  ");
    }
    return {};
}

// Finds an item by its place in walk order, a parent before its children, or returns null past the
// end. In the start outline 0 is "Home", 1 "Kitchen", 2 "Sink", 3 "Garden" and 4 "Work".
OutlineItem *OperationRunner::itemAt(int index) const
{
    std::function<OutlineItem *(OutlineItem *, int &)> find = [&](OutlineItem *node, int &left) -> OutlineItem * {
        for (int i = 0; i < node->count(); ++i) {
            if (left == 0)
                return node->child(i);
            // left is shared by reference through the recursion, so items passed inside a subtree
            // are already counted when the search goes on to the next sibling.
            --left;
            if (OutlineItem *found = find(node->child(i), left))
                return found;
        }
        return nullptr;
    };
    int left = index;
    return find(m_document->model()->root(), left);
}

void OperationRunner::step(ByteSource &source)
{
    const int count = m_shadow.itemCount();
    // The changes in proportions a user might make them; New is rare, as it drops everything.
    enum Kind { Add, Import, Delete, Move, Rename, Describe, Comment, Link, Icon, Photo, Save, Load, Refresh, New,
                Undo, Redo, UndoAll, Restore, Print };
    static const Kind kinds[44] = {Add,     Add,     Add,      Add,     Add,     Import,  Import, Delete,
                                   Delete,  Move,    Move,     Move,    Rename,  Rename,  Describe, Describe,
                                   Comment, Comment, Link,     Icon,    Icon,    Photo,   Photo,  Photo,
                                   Save,    Save,    Load,     Refresh, Refresh, New,     Add,    Move,
                                   Undo,    Undo,    Undo,     Undo,    Redo,    Redo,    Redo,   UndoAll,
                                   Restore, Print,   Refresh,  Describe};
    Kind kind = kinds[source.pick(44)];
    // Without items there is nothing to delete, move or edit. This test and the next compare
    // ranges of the enum, so its order matters: Add and Import come first, and Delete to Photo are
    // the kinds that need an item.
    if (count == 0 && kind >= Delete && kind <= Photo)
        kind = Add;
    if (count >= kMostItems && kind <= Import)
        kind = Delete;
    // The choice is read even for kinds that ignore it, such as Undo. Reading it only where needed
    // would shift the bytes that follow and give existing inputs another meaning.
    const int index = count > 0 ? source.pick(count) : 0;
    switch (kind) {
    case Add:
        addItems(source, 1);
        break;
    case Import:
        addItems(source, 2 + source.pick(5));
        break;
    case Delete:
        // Steps are noted before they are carried out, so one that throws is still the last in the
        // report.
        note(QStringLiteral("delete item %1").arg(index));
        m_document->removeItem(itemAt(index));
        m_shadow.remove(index);
        break;
    case Move: {
        // With 3 items the target runs from -1 to 2, where -1 stands for the top level, and the
        // row from -1 to 3. Targets and rows that make no sense are wanted here, as both sides
        // must also agree on what they refuse.
        const int target = source.pick(count + 1) - 1;
        const int row = source.pick(count + 2) - 1;
        note(QStringLiteral("move item %1 under %2 at row %3").arg(index).arg(target).arg(row));
        // Both pointers are looked up before the move changes the walk order that the indexes
        // refer to.
        const bool moved = m_document->moveItem(itemAt(index), target < 0 ? nullptr : itemAt(target), row);
        if (moved != m_shadow.move(index, target < 0 ? std::nullopt : std::optional<int>(target), row))
            m_problem = moved ? QStringLiteral("a move that must be refused was made")
                              : QStringLiteral("a move that is allowed was refused");
        break;
    }
    case Rename:
        changeField(source, index, Field::Name);
        break;
    case Describe:
        changeField(source, index, Field::Description);
        break;
    case Comment:
        changeField(source, index, Field::Comments);
        break;
    case Link:
        changeField(source, index, Field::Link);
        break;
    case Icon:
        changeField(source, index, Field::Icon);
        break;
    case Photo:
        changeField(source, index, Field::Photo);
        break;
    case Save: {
        const int slot = source.pick(2);
        const int shown = source.pick(count + 1) - 1;
        note(QStringLiteral("save to slot %1 (item %2 shown)").arg(slot).arg(shown));
        m_document->save(slotPath(slot));
        m_shadow.save(slot);
        // The bytes just saved become the expected ones; until the next save or restore of this
        // slot checkFiles() accepts nothing else.
        m_fileBytes[slot] = bytesOf(slotPath(slot));
        break;
    }
    case Load: {
        const int slot = source.pick(2);
        note(QStringLiteral("load slot %1").arg(slot));
        m_document->load(slotPath(slot));
        m_shadow.load(slot);
        break;
    }
    case Refresh:
        note(QStringLiteral("refresh"));
        m_document->revert();
        m_shadow.revert();
        break;
    case Restore:
        restoreFromBackup(source.pick(2));
        break;
    case Print:
        print();
        break;
    case New:
        note(QStringLiteral("new outline"));
        m_document->clear();
        m_shadow.clear();
        break;
    case Undo:
        note(QStringLiteral("undo"));
        undoOrRedo(true);
        break;
    case Redo:
        note(QStringLiteral("redo"));
        undoOrRedo(false);
        break;
    case UndoAll:
        note(QStringLiteral("undo everything"));
        // Stops at the first mismatch or when nothing is left to undo. That last, empty attempt
        // also checks that the shadow has run out of steps at the same point.
        while (m_problem.isEmpty() && undoOrRedo(true)) {
        }
        // Unless the oldest steps were dropped at the limit, that is the outline as it was loaded.
        if (m_problem.isEmpty() && !m_shadow.droppedSteps() && contents(*m_document) != m_loadedContents)
            m_problem = QStringLiteral("undoing everything does not give back the loaded outline: ") +
                        difference(contents(*m_document), m_loadedContents);
        break;
    }
    // These kinds set the outline that undoing everything must lead back to. Save is not among
    // them, so undo is expected to reach back past a save.
    if (kind == Load || kind == New || kind == Refresh)
        m_loadedContents = contents(*m_document);
}

// The backup holds the outline file as it started; the open outline keeps its changes.
void OperationRunner::restoreFromBackup(int slot)
{
    note(QStringLiteral("restore slot %1 from its backup").arg(slot));
    // Answers yes to each question the restore asks, as nobody is there to reply.
    BackupRestore restore(m_folder, QStringLiteral("/"), [](const QString &) { return BackupRestore::Answer::Yes; });
    const BackupRestore::Summary summary = restore.restoreAll(backupFolder(slot));
    // The constructor wrote the backup, so a skipped file is a finding, and the shadow is left as
    // it was.
    if (!summary.skipped.isEmpty()) {
        m_problem = QStringLiteral("the restore skipped ") + summary.skipped.join(u"; ");
        return;
    }
    // The slot's expected outline and expected bytes change together. Without the first a later
    // load would seem wrong, without the second the next checkFiles() would report the restore
    // itself.
    m_shadow.setFile(slot, m_startTree);
    m_fileBytes[slot] = bytesOf(slotPath(slot));
}

void OperationRunner::print()
{
    note(QStringLiteral("print"));
    RecordTable table;
    // The report works from records, not from the document, so this covers both the writing of the
    // records and the walk over them. What is compared is the number of items printed.
    m_document->writeRecords(table);
    RecordingCanvas canvas;
    const int printed = OutlineReport(canvas).PrintReport(table);
    if (printed != m_shadow.itemCount())
        m_problem = QStringLiteral("the report has %1 items instead of %2").arg(printed).arg(m_shadow.itemCount());
}

bool OperationRunner::undoOrRedo(bool undo)
{
    QUndoStack *stack = m_document->undoStack();
    // Asked before the step, because afterwards the stack answers for the next one. With nothing
    // to undo or redo the QUndoStack call does nothing, and the shadow must then refuse as well.
    const bool possible = undo ? stack->canUndo() : stack->canRedo();
    if (undo)
        stack->undo();
    else
        stack->redo();
    if (possible != (undo ? m_shadow.undo() : m_shadow.redo()))
        m_problem = QStringLiteral("the document %1 %2 a step the shadow %3")
                        .arg(possible ? QStringLiteral("had") : QStringLiteral("had no"), undo ? u"undo" : u"redo",
                             possible ? QStringLiteral("lacks") : QStringLiteral("has"));
    // Tells whether the document had a step, not whether the two sides agreed; a disagreement is
    // found in m_problem, so a caller that loops has to test both.
    return possible;
}

void OperationRunner::addItems(ByteSource &source, int count)
{
    // Chosen once, so all items of an import go under the same parent; -1 stands for the top
    // level.
    const int parent = source.pick(m_shadow.itemCount() + 1) - 1;
    note(QStringLiteral("%1 %2 item(s) under %3").arg(count > 1 ? "import" : "add").arg(count).arg(parent));
    for (int i = 0; i < count; ++i) {
        ItemValue value;
        value.name = source.text(50);
        // A text may come out empty or all blanks, and then the item gets a numbered name instead.
        if (value.name.trimmed().isEmpty())
            value.name = QStringLiteral("Item %1").arg(++m_made);
        // Half of the items get a description, a quarter get comments and three in eight a link,
        // so filled and empty fields occur side by side.
        if (source.chance(4))
            value.description = source.text(250);
        // text() has no line break among its pieces, so its semicolons are turned into line breaks
        // to get comments of several lines.
        if (source.chance(2))
            value.comments = source.text(600).replace(QLatin1Char(';'), QLatin1Char('\n'));
        if (source.chance(3))
            value.link = source.text(250);
        value.iconType = source.pick(4);
        // Steps of ten minutes: a pick of 144 lies one day after the earliest time, and the
        // highest, 65535, about 455 days after it.
        value.created = QDateTime::fromSecsSinceEpoch(kEarliestCreated + qint64(source.pick(65536)) * 600);
        Item item;
        item.name = value.name;
        item.description = value.description;
        item.comments = value.comments;
        item.link = value.link;
        // The document is given the raw type from 0 to 3, the shadow the type shownIconType()
        // makes of it, which is the one the document's item is expected to report.
        item.iconType = ItemStyle::shownIconType(value.iconType);
        item.created = value.created.toSecsSinceEpoch();
        switch (source.pick(6)) {
        case 0:
            value.photoPath = m_folder + QStringLiteral("/red.png");
            break;
        case 1:
            value.photoPath = m_folder + QStringLiteral("/blue.bmp");
            break;
        default:
            break;
        }
        if (!value.photoPath.isEmpty()) {
            value.photo = ItemPicture::fromFile(value.photoPath);
            // The shadow takes the picture as ItemPicture decoded it, so the later comparison is
            // about what the document keeps, not about the decoding.
            item.photo = value.photo.image();
        }
        // Looked up by index for each item. The index stays right during an import, because items
        // added under the parent come after it in walk order.
        OutlineItem *under = parent < 0 ? nullptr : itemAt(parent);
        const bool added = m_document->addItem(value, under) != nullptr;
        // An item refused by both sides is fine and the import goes on with the next; if only one
        // side takes it, the trees have parted and the rest is given up.
        if (added != m_shadow.add(parent < 0 ? std::nullopt : std::optional<int>(parent), item)) {
            m_problem = added ? QStringLiteral("an item past the twelfth level was added")
                              : QStringLiteral("an item that fits was refused");
            return;
        }
    }
}

void OperationRunner::changeField(ByteSource &source, int index, Field field)
{
    // There is an item at this index, since step() turns the field changes into Add while the
    // outline is empty.
    OutlineItem *item = itemAt(index);
    Item value;
    switch (field) {
    case Field::Name:
        value.name = source.text(50);
        note(QStringLiteral("rename item %1 to \"%2\"").arg(index).arg(value.name));
        m_document->setName(item, value.name);
        break;
    case Field::Description:
        value.description = source.text(250);
        note(QStringLiteral("describe item %1 as \"%2\"").arg(index).arg(value.description));
        m_document->setDescription(item, value.description);
        break;
    case Field::Comments:
        value.comments = source.text(600).replace(QLatin1Char(';'), QLatin1Char('\n'));
        note(QStringLiteral("comment item %1: \"%2\"").arg(index).arg(value.comments));
        m_document->setComments(item, value.comments);
        break;
    case Field::Link:
        value.link = source.text(250);
        note(QStringLiteral("link item %1 to \"%2\"").arg(index).arg(value.link));
        m_document->setLink(item, value.link);
        break;
    case Field::Icon: {
        const int type = source.pick(4);
        value.iconType = ItemStyle::shownIconType(type);
        note(QStringLiteral("icon %1 for item %2").arg(type).arg(index));
        m_document->setIconType(item, type);
        break;
    }
    case Field::Photo: {
        const int which = source.pick(4);
        if (which == 0) {
            note(QStringLiteral("clear the photo of item %1").arg(index));
            // Leaves value.photo null, so the call after the switch clears the shadow's picture
            // too.
            m_document->clearPhoto(item);
            break;
        }
        // A picture file, or a picture whose file has gone since it was chosen.
        const QString path = which == 1   ? m_folder + QStringLiteral("/red.png")
                             : which == 2 ? m_folder + QStringLiteral("/blue.bmp")
                                          : m_folder + QStringLiteral("/gone.png");
        const ItemPicture picture =
            which == 3 ? ItemPicture::fromImage(filled(2, 2, Qt::magenta)) : ItemPicture::fromFile(path);
        note(QStringLiteral("photo %1 for item %2").arg(QFileInfo(path).fileName()).arg(index));
        m_document->setPhoto(item, picture, path);
        value.photo = picture.image();
        break;
    }
    }
    // One call serves all the cases: value has just the changed field filled in, and field tells
    // the shadow which one to take.
    m_shadow.setField(index, field, value);
}

QString OperationRunner::check()
{
    // A mismatch noted by the step itself goes first, as the comparisons below would mostly show
    // its consequences.
    if (!m_problem.isEmpty())
        return m_problem;
    if (QString problem = compareWithShadow(); !problem.isEmpty())
        return problem;
    if (QString problem = checkFiles(); !problem.isEmpty())
        return problem;
    if (m_document->needsSave() != m_shadow.needsSave())
        return QStringLiteral("needs save is %1").arg(m_document->needsSave());
    const std::optional<int> slot = m_shadow.fileSlot();
    if (m_document->fileName() != (slot ? slotPath(*slot) : QString()))
        return QStringLiteral("the document's file is \"%1\"").arg(m_document->fileName());
    // Comes last because it compares the recovered and reloaded outlines with the document, which
    // by now is known to match the shadow.
    return checkRoundTrip();
}

QString OperationRunner::compareWithShadow() const
{
    // Collected over the whole tree, so a record number used twice is found even when the two
    // items lie in different branches.
    QSet<int> tags;
    QString problem;
    std::function<void(const OutlineItem &, const OutlineShadow::Tree &, const QString &, int)> compare =
        [&](const OutlineItem &node, const OutlineShadow::Tree &expected, const QString &where, int level) {
            // The counts must agree before the loop, which uses the document's count to index the
            // shadow's items.
            if (node.count() != int(expected.size())) {
                problem = QStringLiteral("%1 has %2 sub-items instead of %3").arg(where).arg(node.count()).arg(expected.size());
                return;
            }
            for (int i = 0; i < node.count() && problem.isEmpty(); ++i) {
                const OutlineItem &item = *node.child(i);
                const QString here = QStringLiteral("%1/%2").arg(where).arg(i);
                if (level > OutlineShadow::MaxLevels)
                    problem = here + QStringLiteral(" lies deeper than 12 levels");
                else if (tags.contains(item.Tag) || item.Tag <= 0)
                    problem = here + QStringLiteral(" shares the record number %1").arg(item.Tag);
                else if (describe(item) != describe(expected[i]))
                    problem = QStringLiteral("%1 is \"%2\" instead of \"%3\"").arg(here, describe(item), describe(expected[i]));
                else if (item.Tag != expected[i].tag)
                    problem = QStringLiteral("%1 has record number %2 instead of %3").arg(here).arg(item.Tag).arg(expected[i].tag);
                tags.insert(item.Tag);
                // Goes deeper only while all is well, so the first difference found is the one
                // reported.
                if (problem.isEmpty())
                    compare(item, expected[i].children, here, level + 1);
            }
        };
    // The path in a message counts from zero on each level: "top/0/1" is the second child of the
    // first top item, "Garden" in the start outline.
    compare(*m_document->model()->root(), m_shadow.tree(), QStringLiteral("top"), 1);
    return problem;
}

QString OperationRunner::checkFiles() const
{
    for (int slot : {0, 1}) {
        if (bytesOf(slotPath(slot)) != m_fileBytes[slot])
            return QStringLiteral("%1 changed without a save or a restore").arg(QFileInfo(slotPath(slot)).fileName());
    }
    return {};
}

QString OperationRunner::checkRoundTrip()
{
    m_copy->update();
    // The files must be completely written before the tests below look for them and a second
    // document reads them.
    m_copy->waitForWrite();
    const QStringList shown = contents(*m_document);
    if (m_document->needsSave()) {
        if (!QFileInfo::exists(m_copy->treePath()) || !QFileInfo::exists(m_copy->aboutPath()))
            return QStringLiteral("there are unsaved changes but no recovery copy");
        // Recovers into a second document from the same folder, as after a restart, so the open
        // outline and its undo steps stay untouched.
        OutlineDocument restored;
        RecoveryCopy(restored, m_folder).recover();
        if (restored.fileName() != m_document->fileName())
            return QStringLiteral("the recovery copy belongs to \"%1\"").arg(restored.fileName());
        if (contents(restored) != shown)
            return QStringLiteral("the recovery copy restores another outline: ") +
                   difference(contents(restored), shown);
        // With unsaved changes the outline may rightly differ from its file, so the comparison
        // with the file is left out.
        return {};
    }
    if (QFileInfo::exists(m_copy->treePath()) || QFileInfo::exists(m_copy->aboutPath()))
        return QStringLiteral("a recovery copy is left without unsaved changes");
    // A file restored since it was loaded or saved is another program's change: not compared.
    if (!m_document->fileName().isEmpty() && QFileInfo::exists(m_document->fileName()) &&
        !m_document->fileChangedElsewhere(m_document->fileName())) {
        OutlineDocument loaded;
        // Loaded into a fresh document as well; the saved file alone must give back each item,
        // level and field that is shown.
        loaded.load(m_document->fileName());
        if (contents(loaded) != shown)
            return QStringLiteral("the outline file loads back as another outline: ") +
                   difference(contents(loaded), shown);
    }
    return {};
}
