/*
 * Writes the unsaved tree to a pair of files from a worker thread, and reads or removes that pair
 * on request. Changes in the model or document start one of two timers, and both end in update(),
 * which removes the pair or lets write() pass a snapshot to writeCopy(). The result comes back to
 * finishWrite(), through the watcher's signal or earlier through waitForWrite(), which the methods
 * that read or delete the pair call first. m_pending admits one write at a time, and m_aboutFor
 * remembers whose copy is on disk. The change handlers do nothing before start().
 */
#include "document/RecoveryCopy.h"

#include "document/OutlineDocument.h"
#include "document/OutlineModel.h"
#include "storage/OutlineFiles.h"
#include "document/OutlineRecordWriter.h"
#include "document/OutlineSnapshot.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace {

const QString kOutline = QStringLiteral("Outline");
const QString kWritten = QStringLiteral("Written");
const QString kFileKnown = QStringLiteral("FileKnown");
const QString kFileExists = QStringLiteral("FileExists");
const QString kFileSize = QStringLiteral("FileSize");
const QString kFileModified = QStringLiteral("FileModified");
const QString kFileHash = QStringLiteral("FileHash");

// Used for writing and for checking: readAbout() refuses a table whose fields differ from this
// list, so changing it makes copies already on disk unreadable.
Schema aboutFields()
{
    return {
        {kOutline, FieldType::Memo, 0},         {kWritten, FieldType::DateTime, 0},
        {kFileKnown, FieldType::Smallint, 0},   {kFileExists, FieldType::Smallint, 0},
        {kFileSize, FieldType::Largeint, 0},    {kFileModified, FieldType::Largeint, 0},
        {kFileHash, FieldType::Blob, 0},
    };
}

struct About
{
    QString outline;
    QDateTime written;
    FileFingerprint fingerprint;
};

// Throws RecordTableError naming the file when it is not an About of a recovery copy.
About readAbout(const QString &path)
{
    RecordTable table;
    table.setFileName(path);
    table.open();
    if (table.fieldDefs() != aboutFields() || table.recordCount() != 1) {
        table.discard();
        throw RecordTableError(QStringLiteral("Cannot read \"%1\": it is not the description of a recovery copy.")
                                   .arg(QDir::toNativeSeparators(path)));
    }
    table.first();
    About about;
    about.outline = table.text(kOutline);
    about.written = table.value(kWritten).toDateTime();
    // Without FileKnown the other file fields were never set, and the fingerprint keeps its
    // default value.
    if (table.value(kFileKnown).toInt() == 1)
        about.fingerprint =
            FileFingerprint::fromValues(table.value(kFileExists).toInt() == 1, table.value(kFileSize).toLongLong(),
                                        table.value(kFileModified).toLongLong(), table.value(kFileHash).toByteArray());
    table.discard();
    return about;
}

// Also removes the temporary file that an interrupted save of the table may have left beside it.
void removeFile(const QString &path)
{
    for (const QString &file : {path, RecordTable::temporaryFileName(path)})
        QFile::remove(file);
}

// What a write puts on disk, taken on the window's thread and written on a worker thread.
struct CopyJob
{
    // A snapshot, so the worker does not read the live items while the window's thread changes
    // them.
    OutlineSnapshot tree;
    QString folder;
    QString treePath;
    QString aboutPath;
    bool dropOtherCopy = false;   // the About on disk may describe another outline
    QString outline;
    bool fingerprintKnown = false;
    FileFingerprint fingerprint;
    QDateTime written;
};

void writeAbout(const CopyJob &job)
{
    RecordTable about;
    about.setFieldDefs(aboutFields());
    about.setFileName(job.aboutPath);
    about.createDataSet();
    about.append();
    // An outline never saved has an empty name, which is stored as a null value.
    about.setValue(kOutline, job.outline.isEmpty() ? QVariant() : QVariant(job.outline));
    about.setValue(kWritten, job.written);
    about.setValue(kFileKnown, job.fingerprintKnown ? 1 : 0);
    if (job.fingerprintKnown) {
        about.setValue(kFileExists, job.fingerprint.exists() ? 1 : 0);
        about.setValue(kFileSize, job.fingerprint.size());
        about.setValue(kFileModified, job.fingerprint.modifiedMs());
        about.setValue(kFileHash, job.fingerprint.hash());
    }
    about.post();
    about.saveToFile();
    about.discard();
}

// Writes the tree, then its About. Returns why it failed, "" when it did not.
QString writeCopy(const CopyJob &job)
{
    try {
        // mkpath() also succeeds when the folder is already there.
        if (!QDir().mkpath(job.folder))
            throw RecordTableError(
                QStringLiteral("Cannot create the folder \"%1\".").arg(QDir::toNativeSeparators(job.folder)));
        // An About that describes another outline goes before the tree beside it changes.
        if (job.dropOtherCopy) {
            // About goes first: if the program stops between the two removals, the tree left alone
            // is ignored by find().
            removeFile(job.aboutPath);
            removeFile(job.treePath);
        }
        OutlineRecordWriter(job.written, OutlineRecordWriter::Photos::AsShown).writeFile(job.tree, job.treePath);
        writeAbout(job);
        return {};
    } catch (const std::exception &error) {
        // The exception ends here as text, which becomes the future's result and reaches
        // finishWrite().
        return QString::fromUtf8(error.what());
    }
}

} // namespace

RecoveryCopy::RecoveryCopy(OutlineDocument &document, const QString &rootPath, QObject *parent)
    : QObject(parent), m_document(document), m_folder(QDir(rootPath).filePath(QStringLiteral(".recovery"))),
      m_soon(new QTimer(this)), m_later(new QTimer(this))
{
    m_soon->setSingleShot(true);
    m_soon->setInterval(0);
    m_later->setSingleShot(true);
    // With the default of 30 seconds this is 25 seconds, which leaves 5 for the write itself.
    m_later->setInterval(interval() * 5 / 6);
    connect(m_soon, &QTimer::timeout, this, &RecoveryCopy::update);
    connect(&m_writing, &QFutureWatcherBase::finished, this, &RecoveryCopy::finishWrite);
    connect(m_later, &QTimer::timeout, this, &RecoveryCopy::update);

    OutlineModel *model = document.model();
    for (auto signal : {&OutlineModel::rowsInserted, &OutlineModel::rowsRemoved})
        connect(model, signal, this, &RecoveryCopy::structureChanged);
    // Connected apart from the two above because rowsMoved has other parameters and does not fit
    // their list.
    connect(model, &OutlineModel::rowsMoved, this, &RecoveryCopy::structureChanged);
    connect(model, &OutlineModel::modelReset, this, &RecoveryCopy::structureChanged);
    connect(model, &OutlineModel::dataChanged, this, &RecoveryCopy::contentChanged);
    for (auto signal : {&OutlineDocument::loaded, &OutlineDocument::saved, &OutlineDocument::cleared})
        connect(&document, signal, this, &RecoveryCopy::stateChanged);
    connect(&document, &OutlineDocument::needsSaveChanged, this, &RecoveryCopy::stateChanged);
}

RecoveryCopy::~RecoveryCopy()
{
    // A copy being written is finished: the program does not quit halfway through a file.
    m_writing.waitForFinished();
}

std::chrono::milliseconds RecoveryCopy::interval()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("VANTREL_RECOVERY_SECONDS", &ok);
    // A value that is unset, not a number, zero or negative gives 30.
    return std::chrono::seconds(ok && seconds >= 1 ? seconds : 30);
}

QString RecoveryCopy::treePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("Outline.recovery"));
}

QString RecoveryCopy::aboutPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("About.recovery"));
}

std::optional<RecoveryCopy::Found> RecoveryCopy::find()
{
    waitForWrite();
    // Half a pair counts as no copy.
    if (!QFileInfo::exists(aboutPath()) || !QFileInfo::exists(treePath()))
        return std::nullopt;
    const About about = readAbout(aboutPath());
    return Found{about.outline, about.written};
}

void RecoveryCopy::recover()
{
    waitForWrite();
    const About about = readAbout(aboutPath());
    m_document.restore(treePath(), about.outline, about.fingerprint);
    // The pair on disk belongs to the outline now shown: it is brought up to date, never dropped first.
    m_aboutFor = about.outline;
}

void RecoveryCopy::discard()
{
    // Stopped first, or a write already planned could bring the copy back after its removal.
    m_soon->stop();
    m_later->stop();
    removeFiles();
}

void RecoveryCopy::removeFiles()
{
    // A worker still running could otherwise put the files back after they are removed.
    waitForWrite();
    removeFile(aboutPath());
    m_aboutFor.reset();
    removeFile(treePath());
}

void RecoveryCopy::start()
{
    m_started = true;
    // Writes a recovered outline at once, or removes a copy left on disk when the document has
    // nothing unsaved.
    update();
}

void RecoveryCopy::writeSoon()
{
    // A running timer is not restarted, so a stream of changes cannot keep pushing the write back.
    if (m_soon->isActive())
        return;
    // If the last write began 300 ms ago, the timer waits 700 ms; after 1500 ms, or before the
    // first write, it waits 0.
    const qint64 since = m_sinceWrite.isValid() ? m_sinceWrite.elapsed() : MinGapMs;
    m_soon->start(int(qMax<qint64>(0, MinGapMs - since)));
}

void RecoveryCopy::structureChanged()
{
    if (m_started)
        writeSoon();
}

void RecoveryCopy::contentChanged()
{
    // The first change sets the deadline and later ones leave it alone. When m_soon is running,
    // its earlier write will include this change too.
    if (m_started && !m_later->isActive() && !m_soon->isActive())
        m_later->start();
}

void RecoveryCopy::stateChanged()
{
    if (!m_started)
        return;
    // A save, a load or New leaves nothing unsaved: the copy goes at once. Unsaved changes
    // (a recovered outline, the first change) are written at once.
    if (m_document.needsSave())
        writeSoon();
    else
        discard();
}

void RecoveryCopy::update()
{
    // One write covers whatever either timer was waiting for.
    m_soon->stop();
    m_later->stop();
    if (!m_document.needsSave()) {
        removeFiles();
        return;
    }
    m_sinceWrite.start();
    write();
}

void RecoveryCopy::write()
{
    if (m_pending) {
        m_writeAgain = true;   // the tree changed while it was written: once more when it is done
        return;
    }
    const QString outline = m_document.fileName();
    CopyJob job;
    job.tree = OutlineSnapshot::of(*m_document.model()->root());
    job.folder = m_folder;
    job.treePath = treePath();
    job.aboutPath = aboutPath();
    // An empty m_aboutFor differs from every name, even the empty one of an outline never saved,
    // so an About of unknown origin is dropped as well.
    job.dropOtherCopy = m_aboutFor != outline;
    job.outline = outline;
    // The fingerprint counts only when it was taken from the very file the About will name.
    job.fingerprintKnown = !outline.isEmpty() && OutlineFiles::samePath(outline, m_document.fingerprintPath()) &&
                           !m_document.fileFingerprint().isNull();
    job.fingerprint = m_document.fileFingerprint();
    job.written = QDateTime::currentDateTime();
    m_pending = true;
    // Kept because the document's file name may change before the write ends.
    m_writingFor = outline;
    m_droppingOther = job.dropOtherCopy;
    m_writing.setFuture(QtConcurrent::run(&writeCopy, std::move(job)));
}

void RecoveryCopy::waitForWrite()
{
    while (m_pending) {
        m_writing.waitForFinished();
        // Cleared before finishWrite() sees it, which would otherwise start a timer; the newer
        // tree is written here instead, and write() sets m_pending so the loop waits for it too.
        const bool again = std::exchange(m_writeAgain, false);
        finishWrite();
        // The outline changed while the copy was written: the copy on disk is brought up to date.
        if (again && m_started && m_document.needsSave())
            write();
    }
}

void RecoveryCopy::finishWrite()
{
    if (!m_pending)
        return;   // already handled by waitForWrite()
    m_pending = false;
    const QString error = m_writing.result();
    // On success the About names m_writingFor. A failure after dropping another outline's copy
    // leaves the state on disk unknown, so the next write drops again. After any other failure the
    // old value still holds.
    if (error.isEmpty())
        m_aboutFor = m_writingFor;
    else if (m_droppingOther)
        m_aboutFor.reset();
    if (!error.isEmpty())
        emit writeFailed(error);
    // Goes through writeSoon() so that the minimum gap is kept.
    if (m_writeAgain) {
        m_writeAgain = false;
        if (m_started && m_document.needsSave())
            writeSoon();
    }
}
