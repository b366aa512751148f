#include "document/OutlineDocument.h"

#include "document/AddItemCommand.h"
#include "document/ChangeItemCommand.h"
#include "document/ItemParts.h"
#include "document/MoveItemCommand.h"
#include "document/RemoveItemCommand.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "storage/OutlineFieldPos.h"
#include "storage/OutlineFiles.h"
#include "document/OutlineRecordWriter.h"
#include "document/OutlineSnapshot.h"
#include "storage/OutlineSchema.h"
#include "document/OutlineTreeReader.h"
#include "document/OutlineWalk.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <stdexcept>
#include <numeric>
#include <utility>

namespace F = OutlineFieldPos;


// A save: the rows of the tree as they were when it began, and what writing them gave. It holds
// nothing of the document, so it can be written on any thread.
struct OutlineSaveJob
{
    QString path;
    OutlineSnapshot snapshot;
    QDateTime now;
    quint64 structureChanges = 0;   // the document's count when the rows were taken
    std::vector<QString> fullPaths;
    FileFingerprint written;
    QString error;   // why the write failed; "" when it did not

    void run()
    {
        try {
            fullPaths = OutlineRecordWriter(now).writeFile(snapshot, path);
            written = FileFingerprint::of(path);
        } catch (const std::exception &failure) {
            error = QString::fromUtf8(failure.what());
            if (error.isEmpty())
                error = QStringLiteral("Cannot write \"%1\".").arg(path);
        }
    }
};

OutlineDocument::OutlineDocument(QObject *parent) : QObject(parent), m_model(new OutlineModel(this))
{
    m_undoStack.setUndoLimit(UndoLimit);
    m_fonts.push_back(m_style.font);
    connect(&m_undoStack, &QUndoStack::cleanChanged, this, &OutlineDocument::updateNeedsSave);
    connect(&m_saveWatcher, &QFutureWatcherBase::finished, this, &OutlineDocument::finishSave);
}

OutlineDocument::~OutlineDocument()
{
    // A file being written is finished: the program does not quit halfway through it.
    m_saveWatcher.waitForFinished();
    // The commands keep removed branches; they go before the tree they point into.
    m_undoStack.clear();
}

void OutlineDocument::setFileName(const QString &path)
{
    if (m_fileName == path)
        return;
    m_fileName = path;
    emit fileNameChanged(path);
}

void OutlineDocument::updateNeedsSave()
{
    // Inside a macro the stack is not clean; its steps count as changes at once.
    const bool needsSave = !m_undoStack.isClean() || m_unsavedUntilWritten;
    if (m_needsSave == needsSave)
        return;
    m_needsSave = needsSave;
    emit needsSaveChanged(needsSave);
}

void OutlineDocument::forgetSteps()
{
    m_undoStack.clear();
    // An empty stack that was never clean (a recovered outline) does not become clean by clear().
    m_undoStack.setClean();
}

void OutlineDocument::endMacro()
{
    m_undoStack.endMacro();
    updateNeedsSave();
}

void OutlineDocument::setStyle(const ItemStyle &style)
{
    m_style = style;
    // Items point to the font they were made with, in the tree or in an undo step, for as long
    // as the document lives.
    if (style.font && std::find(m_fonts.cbegin(), m_fonts.cend(), style.font) == m_fonts.cend())
        m_fonts.push_back(style.font);
    m_model->setIcons(style.icon1, style.icon2);
}

// ---- Files ----

void OutlineDocument::load(const QString &path)
{
    waitForSave();
    // Taken before the read: a change made while the file is read shows as a change later.
    const FileFingerprint before = FileFingerprint::of(path);
    OutlineTreeReader reader(m_style);
    if (QFileInfo::exists(path))
        reader.read(path);
    forgetSteps();
    showTree(reader.takeRoot());
    m_fileRecords.bind(path, reader.recordNumbers());
    takeFingerprint(path, before);
    setFileName(path);
    updateNeedsSave();
    emit loaded();
}

void OutlineDocument::showTree(std::unique_ptr<OutlineItem> root)
{
    m_model->replaceRoot(std::move(root));
    claimNumbers(0);
    ++m_structureChanges;
}

void OutlineDocument::claimNumbers(int highest)
{
    m_recNos.reset(highest);
    std::vector<OutlineItem *> unnumbered;
    OutlineWalk::eachWritableUnder(*m_model->writableRoot(), [&](OutlineItem &item) {
        if (!m_recNos.claim(item.m_tag))
            unnumbered.push_back(&item);
    });
    for (OutlineItem *item : unnumbered)
        item->m_tag = m_recNos.take();
}

std::shared_ptr<OutlineSaveJob> OutlineDocument::newSaveJob(const QString &path) const
{
    auto job = std::make_shared<OutlineSaveJob>();
    job->path = path;
    job->snapshot = OutlineSnapshot::of(*m_model->root());
    job->now = QDateTime::currentDateTime();
    job->structureChanges = m_structureChanges;
    return job;
}

void OutlineDocument::save(const QString &path)
{
    waitForSave();
    const std::shared_ptr<OutlineSaveJob> job = newSaveJob(path);
    job->run();
    if (!job->error.isEmpty())
        throw RecordTableError(job->error);
    m_undoStack.setClean();
    takeSaved(*job);
}

void OutlineDocument::saveInBackground(const QString &path)
{
    waitForSave();
    startBackgroundSave(path);
}

void OutlineDocument::startBackgroundSave(const QString &path)
{
    m_saveJob = newSaveJob(path);
    m_cleanBeforeSave = m_undoStack.isClean();
    m_unsavedUntilWritten = !m_cleanBeforeSave;
    m_undoStack.setClean();
    m_saveWatcher.setFuture(QtConcurrent::run([job = m_saveJob] { job->run(); }));
}

void OutlineDocument::waitForSave()
{
    // A write that ends while the tree was restructured is followed by another.
    while (m_saveJob) {
        m_saveWatcher.waitForFinished();
        finishSave();
    }
}

void OutlineDocument::finishSave()
{
    // Already finished by waitForSave(), or the signal of a write before the one under way.
    if (!m_saveJob || !m_saveWatcher.isFinished())
        return;
    const std::shared_ptr<OutlineSaveJob> job = std::exchange(m_saveJob, nullptr);
    m_unsavedUntilWritten = false;
    if (job->error.isEmpty()) {
        const bool restructured = job->structureChanges != m_structureChanges;
        takeSaved(*job);
        if (restructured) {
            // The file's records follow the tree as it was: the outline as it stands is written again.
            startBackgroundSave(job->path);
            return;
        }
    } else {
        // The file holds what it held before the save; which state of the undo stack that is, is
        // known only when it was the clean one (still so). Otherwise none is: nothing reads as saved.
        if (!m_cleanBeforeSave)
            m_undoStack.resetClean();
        updateNeedsSave();
    }
    emit saveFinished(job->path, job->error);
}

void OutlineDocument::takeSaved(const OutlineSaveJob &job)
{
    if (job.structureChanges == m_structureChanges) {
        takeWrittenValues(job);
        // Every written item is bound to its own record in the new file.
        OutlineWalk::renumber(*m_model->writableRoot());
        claimNumbers(0);
    } else {
        takeRecordsOfRows(job);
    }
    std::vector<int> written(job.snapshot.rows().size());
    std::iota(written.begin(), written.end(), 1);
    m_fileRecords.bind(job.path, std::move(written));
    ++m_recordEpoch;
    takeFingerprint(job.path, job.written);
    setFileName(job.path);
    updateNeedsSave();
    emit saved();
}

// Each item still in the tree that a row was written from takes that row's record number (the
// record holds the item as it was then; what changed since is unsaved). An item added since takes
// a number above every record of the file, or, near the outline's largest size, any number no
// item carries. Either way every number stays in the range of the field it is written to.
void OutlineDocument::takeRecordsOfRows(const OutlineSaveJob &job)
{
    const std::vector<OutlineSnapshot::Row> &rows = job.snapshot.rows();
    std::vector<int> recordOf(RecordNumbers::Max + 1, 0);   // the item's number then → its record now
    for (size_t row = 0; row < rows.size(); ++row) {
        const int number = rows[row].recNo;
        if (RecordNumbers::valid(number) && recordOf[number] == 0)
            recordOf[number] = int(row) + 1;
    }
    OutlineWalk::eachWritableUnder(*m_model->writableRoot(), [&recordOf](OutlineItem &item) {
        item.m_tag = RecordNumbers::valid(item.m_tag) ? recordOf[item.m_tag] : 0;
    });
    claimNumbers(int(rows.size()));
}

// The items take what a load of the written file would give them: the photo file as their photo
// path (a FullPath that is the item's name path says nothing the tree does not: it is not kept;
// a photo chosen while the file was written stays) and, when they had none, the time of the save
// as their creation time.
void OutlineDocument::takeWrittenValues(const OutlineSaveJob &job)
{
    const std::vector<OutlineSnapshot::Row> &rows = job.snapshot.rows();
    size_t next = 0;
    OutlineWalk::visitWritable(*m_model->writableRoot(), [&](OutlineItem &item, int, const OutlineWalk::Path &) {
        // The rows are the items in walk order (the structure has not changed since they were
        // taken); an item past them would be one the rows do not stand for.
        const size_t row = next++;
        if (row >= rows.size() || row >= job.fullPaths.size())
            return;
        if (item.m_photoPath == rows[row].photoPath && job.fullPaths[row] != item.m_photoPath)
            item.m_photoPath.clear();
        if (!item.m_created.isValid())
            item.m_created = job.now;
    });
}

void OutlineDocument::writeRecords(RecordTable &into) const
{
    into.setFieldDefs(OutlineSchema::fields());
    into.createDataSet();
    OutlineRecordWriter writer(QDateTime::currentDateTime(), OutlineRecordWriter::Photos::AsShown);
    writer.writeTable(OutlineSnapshot::of(*m_model->root()), into);
}

bool OutlineDocument::revert()
{
    waitForSave();
    if (fileGone()) {
        keepAfterFileGone();
        return false;
    }
    if (!m_fileName.isEmpty() && QFileInfo(m_fileName).isFile()) {
        load(m_fileName);
        return true;
    }
    emptyTree();
    m_fileRecords.release();
    updateNeedsSave();
    emit cleared();
    return true;
}

bool OutlineDocument::fileGone() const
{
    return !m_fileName.isEmpty() && OutlineFiles::samePath(m_fileName, m_fingerprintPath) && m_fingerprint.exists()
           && !QFileInfo::exists(m_fileName);
}

void OutlineDocument::keepAfterFileGone()
{
    m_keptAfterFileGone = true;
    m_fileRecords.release();
    // No state of the undo stack is saved anywhere now.
    m_undoStack.resetClean();
    updateNeedsSave();
}

void OutlineDocument::emptyTree()
{
    // The commands keep removed branches and point into the tree: they go first.
    forgetSteps();
    m_model->beginUpdate();
    m_model->clear();
    m_model->endUpdate();
    ++m_structureChanges;
    m_recNos.reset();
}

void OutlineDocument::restore(const QString &copyPath, const QString &fileName, const FileFingerprint &known)
{
    waitForSave();
    OutlineTreeReader reader(m_style);
    reader.read(copyPath);
    forgetSteps();
    showTree(reader.takeRoot());
    m_fileRecords.release();
    takeFingerprint(fileName, known);
    setFileName(fileName);
    // Nothing of it is saved: no undo brings the outline back to a saved state.
    m_undoStack.resetClean();
    updateNeedsSave();
    emit loaded();
}

void OutlineDocument::takeFingerprint(const QString &path)
{
    takeFingerprint(path, FileFingerprint::of(path));
}

void OutlineDocument::takeFingerprint(const QString &path, const FileFingerprint &fingerprint)
{
    m_keptAfterFileGone = false;
    m_fingerprintPath = path;
    m_fingerprint = fingerprint;
}

bool OutlineDocument::fileChangedElsewhere(const QString &path, FileFingerprint::Check check) const
{
    if (m_fingerprintPath.isEmpty() || !OutlineFiles::samePath(path, m_fingerprintPath) || !QFileInfo::exists(path))
        return false;
    // The program's own save is replacing it: that is no other program's change.
    if (m_saveJob && OutlineFiles::samePath(path, m_saveJob->path))
        return false;
    return !m_fingerprint.matches(path, check);
}

void OutlineDocument::clear()
{
    waitForSave();
    emptyTree();
    m_fileRecords.release();
    takeFingerprint(QString(), FileFingerprint());
    setFileName(QString());
    updateNeedsSave();
    emit cleared();
}

// ---- Records ----

bool OutlineDocument::hasRecord(const OutlineItem *item) const
{
    return item && item->Tag() > 0 && m_fileRecords.holds(item->Tag());
}

void OutlineDocument::changed(OutlineItem *item)
{
    m_model->itemChanged(item);
    emit itemChanged(item);
}

// ---- Changes ----

QString OutlineDocument::itemLimitText()
{
    return QStringLiteral("An outline holds at most %1 items.").arg(QLocale(QLocale::English).toString(MaxItems));
}

int OutlineDocument::branchDepth(const OutlineItem *item)
{
    int deepest = 0;
    for (int i = 0; i < item->count(); ++i)
        deepest = qMax(deepest, branchDepth(item->child(i)));
    return deepest + 1;
}

bool OutlineDocument::fitsUnder(const OutlineItem *parent, int subtreeDepth)
{
    const int parentLevel = parent ? parent->Level() : 0;
    return parentLevel + subtreeDepth <= MaxLevels;
}

OutlineItem *OutlineDocument::writable(const OutlineItem *item) const
{
    OutlineItem *own = m_model->writable(item);
    if (!own)
        throw std::logic_error("An item that is not in the outline was to be changed.");
    return own;
}

const OutlineItem *OutlineDocument::addItem(const ItemValue &value, const OutlineItem *parent, int row)
{
    if (parent)
        writable(parent);   // only under an item of the tree
    if (!fitsUnder(parent) || !hasRoomFor(1))
        return nullptr;
    ItemValue fixed = value;
    if (fixed.recNo <= 0)
        fixed.recNo = nextFreeRecNo();
    if (!fixed.created.isValid())
        fixed.created = QDateTime::currentDateTime();
    auto *command = new AddItemCommand(*this, ItemParts::build(fixed, m_style), parent, row);
    OutlineItem *added = command->item();
    m_undoStack.push(command);
    return added;
}

void OutlineDocument::removeItem(const OutlineItem *item)
{
    if (item)
        m_undoStack.push(new RemoveItemCommand(*this, writable(item)));
}

bool OutlineDocument::moveItem(const OutlineItem *item, const OutlineItem *newParent, int row)
{
    if (!item || (newParent && item->isAncestorOf(newParent)))
        return false;
    if (!fitsUnder(newParent, branchDepth(item)))
        return false;
    const OutlineItem *from = item->parentNode();
    const OutlineItem *to = newParent ? newParent : m_model->root();
    const int destination = (row < 0 || row > to->count()) ? to->count() : row;
    if (from == to && (destination == item->Index() || destination == item->Index() + 1))
        return true;   // already there: nothing to do
    if (newParent)
        writable(newParent);
    m_undoStack.push(new MoveItemCommand(*this, writable(item), newParent, row));
    return true;
}

void OutlineDocument::change(const OutlineItem *item, ItemField field, const ItemValue &after)
{
    m_undoStack.push(new ChangeItemCommand(*this, writable(item), field, ItemParts::valueOf(*item), after));
}

void OutlineDocument::setName(const OutlineItem *item, const QString &name)
{
    if (!item || ItemParts::name(*item) == name)
        return;
    ItemValue after;
    after.name = name;
    change(item, ItemField::Name, after);
}

void OutlineDocument::setDescription(const OutlineItem *item, const QString &description)
{
    if (!item || ItemParts::description(*item) == description)
        return;
    ItemValue after;
    after.description = description;
    change(item, ItemField::Description, after);
}

void OutlineDocument::setComments(const OutlineItem *item, const QString &comments)
{
    if (!item || ItemParts::comments(*item) == comments)
        return;
    ItemValue after;
    after.comments = comments;
    change(item, ItemField::Comments, after);
}

void OutlineDocument::setPhoto(const OutlineItem *item, const ItemPicture &photo, const QString &photoPath)
{
    if (!item)
        return;
    ItemValue after;
    after.photo = photo;
    after.photoPath = photoPath;
    change(item, ItemField::Photo, after);
}

void OutlineDocument::clearPhoto(const OutlineItem *item)
{
    if (item)
        change(item, ItemField::Photo, ItemValue());
}

void OutlineDocument::setIconType(const OutlineItem *item, int type)
{
    if (!item || ItemParts::iconType(*item) == ItemStyle::shownIconType(type))
        return;
    ItemValue after;
    after.iconType = ItemStyle::shownIconType(type);
    change(item, ItemField::Icon, after);
}

void OutlineDocument::setLink(const OutlineItem *item, const QString &link)
{
    if (!item || ItemParts::link(*item) == link)
        return;
    ItemValue after;
    after.link = link;
    change(item, ItemField::Link, after);
}

// ---- What the commands do ----

OutlineItem *OutlineDocument::insertItem(std::unique_ptr<OutlineItem> item, const OutlineItem *parent, int row,
                                         int takenAtEpoch)
{
    numberBranch(*item, takenAtEpoch != m_recordEpoch);
    item->m_tagFloat = parent ? float(parent->Index()) : 0;
    OutlineItem *added = m_model->insertItem(parent ? writable(parent) : nullptr, row, std::move(item));
    ++m_structureChanges;
    updateNeedsSave();
    emit itemAdded(added);
    return added;
}

void OutlineDocument::numberBranch(OutlineItem &branch, bool afresh)
{
    OutlineWalk::eachWritable(branch, [this, afresh](OutlineItem &item) {
        if (afresh || !m_recNos.claim(item.m_tag))
            item.m_tag = m_recNos.take();
    });
}

void OutlineDocument::releaseNumbers(OutlineItem &branch)
{
    OutlineWalk::eachWritable(branch, [this](OutlineItem &item) { m_recNos.release(item.Tag()); });
}

std::unique_ptr<OutlineItem> OutlineDocument::takeItem(OutlineItem *item)
{
    emit aboutToRemoveItem(item);
    std::unique_ptr<OutlineItem> taken = m_model->removeItem(item);
    releaseNumbers(*taken);
    ++m_structureChanges;
    updateNeedsSave();
    return taken;
}

void OutlineDocument::relocate(OutlineItem *item, const OutlineItem *parent, int row)
{
    m_model->moveItem(item, parent ? writable(parent) : nullptr, row);
    ++m_structureChanges;
    updateNeedsSave();
    emit itemMoved(item);
}

void OutlineDocument::relocateToIndex(OutlineItem *item, const OutlineItem *parent, int index)
{
    // The model counts the place before the item is taken out of its old place.
    const bool sameParent = item->parent() == parent;
    relocate(item, parent, sameParent && index > item->Index() ? index + 1 : index);
}

void OutlineDocument::applyField(OutlineItem *item, ItemField field, const ItemValue &value)
{
    switch (field) {
    case ItemField::Name:
        item->m_name = value.name;
        break;
    case ItemField::Description:
        item->m_description = value.description;
        break;
    case ItemField::Comments:
        item->m_comments = value.comments;
        break;
    case ItemField::Photo:
        item->m_photo = ItemParts::storedBytes(value.photo);
        item->m_photoPath = value.photoPath;
        break;
    case ItemField::Icon:
        item->m_iconType = ItemStyle::shownIconType(value.iconType);
        break;
    case ItemField::Link:
        item->m_link = value.link;
        break;
    }
    updateNeedsSave();
    changed(item);
}
