// Guarding the open outline's file without any window: the fingerprint that notices another
// program's changes, the document never writing over them, the watch that reports them, and
// the recovery copy kept while there are unsaved changes.
#include "TestSupport.h"

#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineFileWatch.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "document/RecoveryCopy.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

namespace {

// The records of a copy that may not be written yet (none then).
QList<QVariantMap> recordsOf(const QString &file)
{
    return QFileInfo::exists(file) ? readRecords(file) : QList<QVariantMap>();
}

ItemValue named(const QString &name)
{
    ItemValue value;
    value.name = name;
    return value;
}

// Changes bytes in the middle of the file, keeping its size and its time.
void changeInPlace(const QString &file)
{
    const QDateTime modified = QFileInfo(file).lastModified();
    QByteArray bytes = fileBytes(file);
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    QFile output(file);
    QVERIFY(output.open(QIODevice::ReadWrite));
    QCOMPARE(output.write(bytes), bytes.size());
    QVERIFY(output.flush());
    QVERIFY(output.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Gives the file another time, keeping its bytes.
void touch(const QString &file)
{
    QFile output(file);
    QVERIFY(output.open(QIODevice::ReadWrite));
    QVERIFY(output.setFileTime(QFileInfo(file).lastModified().addSecs(-3600), QFileDevice::FileModificationTime));
}

struct Fixture
{
    TempRoot root;
    OutlineDocument document;
    QString file = root.file(QStringLiteral("Outline.cds"));

    const OutlineItem *top(int i) const { return document.model()->topItem(i); }
    QString tree() const { return shape(document.model()->root()); }
};

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT
private slots:
    void fingerprintNoticesOtherPrograms_data();
    void fingerprintNoticesOtherPrograms();
    void ownWritesAreNoChange();
    void noCommandButSaveWritesTheFile_data();
    void noCommandButSaveWritesTheFile();
    void watchReportsOtherProgramsOnce();
    void copyFollowsUnsavedChanges();
    void fieldEditsWrittenWithinTheInterval();
    void copyHoldsTheTreeAsTaken();
    void recoverShowsUnsavedStateAndWritesNothing();
    void recoverKeepsTheFingerprint();
    void recoverNeverSavedOutline();
    void leftoverNotRecoveredIsRemoved();
    void damagedCopyRefused();
};

void TestRecovery::fingerprintNoticesOtherPrograms_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("quick");      // what a change notice sees
    QTest::addColumn<bool>("thorough");   // what a save sees
    QTest::newRow("rewritten") << "rewrite" << true << true;
    QTest::newRow("same size and time, other bytes") << "in place" << false << true;
    QTest::newRow("new time, same bytes") << "touch" << false << false;
    QTest::newRow("removed: nothing to replace") << "remove" << false << false;
    QTest::newRow("made where none was") << "create" << true << true;
}

void TestRecovery::fingerprintNoticesOtherPrograms()
{
    QFETCH(QString, change);
    QFETCH(bool, quick);
    QFETCH(bool, thorough);
    Fixture f;
    if (change != QLatin1String("create"))
        writeTopLevelOutline(f.file, {QStringLiteral("A"), QStringLiteral("B")});
    f.document.load(f.file);
    QVERIFY(!f.document.fileChangedElsewhere(f.file));

    if (change == QLatin1String("rewrite") || change == QLatin1String("create"))
        writeTopLevelOutline(f.file, {QStringLiteral("Theirs")});
    else if (change == QLatin1String("in place"))
        changeInPlace(f.file);
    else if (change == QLatin1String("touch"))
        touch(f.file);
    else
        QVERIFY(QFile::remove(f.file));

    QCOMPARE(f.document.fileChangedElsewhere(f.file, FileFingerprint::Check::Quick), quick);
    QCOMPARE(f.document.fileChangedElsewhere(f.file, FileFingerprint::Check::Thorough), thorough);
    // Only the file the document read counts: another path is not its business.
    QVERIFY(!f.document.fileChangedElsewhere(f.root.file(QStringLiteral("Other.cds"))));
}

void TestRecovery::ownWritesAreNoChange()
{
    Fixture f;
    writeTopLevelOutline(f.file, {QStringLiteral("A")});
    f.document.load(f.file);
    f.document.addItem(named(QStringLiteral("B")), nullptr);
    f.document.save(f.file);
    QVERIFY(!f.document.fileChangedElsewhere(f.file));
    // A photo chosen for an item stays in the tree until a save.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    f.document.setPhoto(f.top(1), ItemPicture::fromImage(image), QString());
    QVERIFY(!f.document.fileChangedElsewhere(f.file));
    QCOMPARE(readRecords(f.file).at(1)["Photo"].isValid(), false);
    // A save to another file: that one is the document's file from now on.
    const QString other = f.root.file(QStringLiteral("Other.cds"));
    f.document.save(other);
    writeTopLevelOutline(f.file, {QStringLiteral("Theirs")});
    QVERIFY(!f.document.fileChangedElsewhere(f.file));
    QVERIFY(!f.document.fileChangedElsewhere(other));
}

void TestRecovery::noCommandButSaveWritesTheFile_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("otherProgram");
    QTest::newRow("document goes, file unchanged") << "close" << false;
    QTest::newRow("document goes, file changed") << "close" << true;
    QTest::newRow("load another, file unchanged") << "load" << false;
    QTest::newRow("load another, file changed") << "load" << true;
    QTest::newRow("photo, file unchanged") << "photo" << false;
    QTest::newRow("photo, file changed") << "photo" << true;
}

void TestRecovery::noCommandButSaveWritesTheFile()
{
    QFETCH(QString, write);
    QFETCH(bool, otherProgram);
    Fixture f;
    writeTopLevelOutline(f.file, {QStringLiteral("A"), QStringLiteral("B")});
    const QString other = f.root.file(QStringLiteral("Other.cds"));
    writeTopLevelOutline(other, {QStringLiteral("X")});
    f.document.load(f.file);
    // The edit stays in the tree: nothing writes it but a save.
    f.document.setDescription(f.top(1), QStringLiteral("mine"));
    if (otherProgram)
        writeTopLevelOutline(f.file, {QStringLiteral("Theirs")});
    const QByteArray before = fileBytes(f.file);

    if (write == QLatin1String("close")) {
        f.document.clear();
    } else if (write == QLatin1String("load")) {
        f.document.load(other);
    } else {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        f.document.setPhoto(f.top(1), ItemPicture::fromImage(image), QString());
        QCOMPARE(ItemParts::description(*f.top(1)), QStringLiteral("mine"));
    }
    QCOMPARE(fileBytes(f.file), before);
}

void TestRecovery::watchReportsOtherProgramsOnce()
{
    Fixture f;
    writeTopLevelOutline(f.file, {QStringLiteral("A")});
    f.document.load(f.file);
    OutlineFileWatch watch(f.document);
    QSignalSpy reported(&watch, &OutlineFileWatch::changedElsewhere);
    QCOMPARE(watch.watchedPath(), f.file);

    // The program's own saves are no news.
    f.document.addItem(named(QStringLiteral("B")), nullptr);
    f.document.save(f.file);
    f.document.addItem(named(QStringLiteral("C")), nullptr);
    f.document.save(f.file);
    QTest::qWait(800);
    QCOMPARE(reported.count(), 0);

    writeTopLevelOutline(f.file, {QStringLiteral("Theirs")});
    QVERIFY(reported.wait(3000));
    QCOMPARE(reported.count(), 1);
    QCOMPARE(reported[0][0].toString(), f.file);
    // The same state is reported once, a further change again.
    watch.check();
    QCOMPARE(reported.count(), 1);
    writeTopLevelOutline(f.file, {QStringLiteral("Theirs"), QStringLiteral("Again")});
    QTRY_COMPARE_WITH_TIMEOUT(reported.count(), 2, 3000);
    // Once the outline is loaded again, its file is what the document read.
    f.document.load(f.file);
    watch.check();
    QCOMPARE(reported.count(), 2);
}

void TestRecovery::copyFollowsUnsavedChanges()
{
    Fixture f;
    writeTopLevelOutline(f.file, {QStringLiteral("A")});
    f.document.load(f.file);
    RecoveryCopy copy(f.document, f.root.path());
    copy.start();
    QVERIFY(!QFileInfo::exists(copy.treePath()));
    QVERIFY(!copy.find());
    // The folder lies outside the Files folder.
    QCOMPARE(QFileInfo(copy.folder()).fileName(), QStringLiteral(".recovery"));

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    f.document.addItem(named(QStringLiteral("B")), nullptr);
    QTRY_VERIFY(copy.find().has_value());
    const RecoveryCopy::Found found = *copy.find();
    QCOMPARE(found.outline, f.file);
    QVERIFY(found.written >= before && found.written <= QDateTime::currentDateTime());
    QCOMPARE(readRecords(copy.treePath()).size(), 2);

    // Structural changes right after a write are written together once the gap between two
    // writes has passed; one after a quiet spell is written within the same turn of the event loop.
    const OutlineItem *c = f.document.addItem(named(QStringLiteral("C")), nullptr);
    f.document.addItem(named(QStringLiteral("D")), c);
    QCoreApplication::processEvents();
    QCOMPARE(readRecords(copy.treePath()).size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(readRecords(copy.treePath()).size(), 4, RecoveryCopy::MinGapMs + 500);
    QTest::qWait(RecoveryCopy::MinGapMs);
    f.document.addItem(named(QStringLiteral("F")), c);
    QCoreApplication::processEvents();
    copy.waitForWrite();
    QCOMPARE(readRecords(copy.treePath()).size(), 5);

    f.document.save(f.file);
    QVERIFY(!QFileInfo::exists(copy.treePath()));
    QVERIFY(!QFileInfo::exists(copy.aboutPath()));
    f.document.removeItem(f.top(0));
    QTRY_VERIFY(copy.find().has_value());
    f.document.load(f.file);   // Refresh
    QVERIFY(!copy.find());
    f.document.addItem(named(QStringLiteral("E")), nullptr);
    QTRY_VERIFY(copy.find().has_value());
    f.document.clear();   // New
    QVERIFY(!copy.find());
    // Nothing is left beside the copy's files.
    QCOMPARE(QDir(copy.folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestRecovery::fieldEditsWrittenWithinTheInterval()
{
    qputenv("VANTREL_RECOVERY_SECONDS", "1");
    Fixture f;
    writeTopLevelOutline(f.file, {QStringLiteral("A")});
    f.document.load(f.file);
    RecoveryCopy copy(f.document, f.root.path());
    qunsetenv("VANTREL_RECOVERY_SECONDS");
    QCOMPARE(RecoveryCopy::interval(), std::chrono::seconds(30));
    copy.start();
    f.document.setDescription(f.top(0), QStringLiteral("first"));
    QTRY_VERIFY(copy.find().has_value());   // the first unsaved change starts the copy at once
    // Later field edits wait for the interval, together.
    f.document.setDescription(f.top(0), QStringLiteral("second"));
    f.document.setComments(f.top(0), QStringLiteral("notes"));
    QCoreApplication::processEvents();
    QCOMPARE(readRecords(copy.treePath()).at(0)["Description"].toString(), QStringLiteral("first"));
    QTRY_COMPARE_WITH_TIMEOUT(readRecords(copy.treePath()).at(0)["Comments"].toString(), QStringLiteral("notes"), 3000);
    QCOMPARE(readRecords(copy.treePath()).at(0)["Description"].toString(), QStringLiteral("second"));
}

// The copy is written on a worker thread from the items as they were when it was taken: what
// changes meanwhile goes into the next copy.
void TestRecovery::copyHoldsTheTreeAsTaken()
{
    Fixture f;
    writeTopLevelOutline(f.file, {QStringLiteral("A")});
    f.document.load(f.file);
    RecoveryCopy copy(f.document, f.root.path());
    copy.start();
    f.document.setDescription(f.top(0), QStringLiteral("taken"));
    copy.update();
    f.document.setDescription(f.top(0), QStringLiteral("later"));
    f.document.addItem(named(QStringLiteral("B")), nullptr);
    copy.waitForWrite();
    const QList<QVariantMap> records = readRecords(copy.treePath());
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.at(0)["Description"].toString(), QStringLiteral("taken"));
    QTRY_COMPARE_WITH_TIMEOUT(readRecords(copy.treePath()).size(), 2, RecoveryCopy::MinGapMs + 2000);
    QCOMPARE(readRecords(copy.treePath()).at(0)["Description"].toString(), QStringLiteral("later"));
}

void TestRecovery::recoverShowsUnsavedStateAndWritesNothing()
{
    TempRoot root;
    const QString file = root.file(QStringLiteral("Outline.cds"));
    writeTopLevelOutline(file, {QStringLiteral("A"), QStringLiteral("B")});
    const QByteArray saved = fileBytes(file);
    QImage image(12, 9, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        // A run that ends without saving.
        OutlineDocument document;
        document.load(file);
        RecoveryCopy copy(document, root.path());
        copy.start();
        document.setDescription(document.model()->topItem(0), QStringLiteral("edited"));
        const OutlineItem *c = document.addItem(named(QStringLiteral("C")), document.model()->topItem(1));
        document.setComments(c, QStringLiteral("notes"));
        document.setPhoto(c, ItemPicture::fromImage(image), QString());
        document.setIconType(c, 2);
        document.setLink(c, QStringLiteral("https://example.org"));
        QTRY_COMPARE(recordsOf(copy.treePath()).size(), 3);
        QCoreApplication::processEvents();
    }
    QCOMPARE(fileBytes(file), saved);

    OutlineDocument document;
    RecoveryCopy copy(document, root.path());
    QVERIFY(copy.find().has_value());
    copy.recover();
    QCOMPARE(shape(document.model()->root()), QStringLiteral("A,B(C)"));
    QCOMPARE(document.fileName(), file);
    QVERIFY(document.needsSave());
    QCOMPARE(ItemParts::description(*document.model()->topItem(0)), QStringLiteral("edited"));
    const ItemValue c = ItemParts::valueOf(*document.model()->topItem(1)->child(0));
    QCOMPARE(c.comments, QStringLiteral("notes"));
    QCOMPARE(c.photo.image().convertToFormat(QImage::Format_RGB32), image);
    QCOMPARE(c.iconType, 2);
    QCOMPARE(c.link, QStringLiteral("https://example.org"));

    // Edits of the recovered items, even of a photo, and closing reach no file.
    copy.start();
    document.setDescription(document.model()->topItem(1), QStringLiteral("more"));
    document.setPhoto(document.model()->topItem(0), ItemPicture::fromImage(image), QString());
    QCOMPARE(fileBytes(file), saved);
    // The copy is kept up to date, never dropped first.
    copy.update();
    copy.waitForWrite();
    QCOMPARE(readRecords(copy.treePath()).at(1)["Description"].toString(), QStringLiteral("more"));

    document.save(file);
    QVERIFY(!copy.find());
    QCOMPARE(readRecords(file).size(), 3);
    QCOMPARE(readRecords(file).at(1)["Description"].toString(), QStringLiteral("more"));
}

void TestRecovery::recoverKeepsTheFingerprint()
{
    TempRoot root;
    const QString file = root.file(QStringLiteral("Outline.cds"));
    writeTopLevelOutline(file, {QStringLiteral("A")});
    {
        OutlineDocument document;
        document.load(file);
        RecoveryCopy copy(document, root.path());
        copy.start();
        document.addItem(named(QStringLiteral("Mine")), nullptr);
        QTRY_VERIFY(copy.find().has_value());
    }
    OutlineDocument document;
    RecoveryCopy copy(document, root.path());
    copy.recover();
    // The file is still the one the crashed run had read: no change.
    QVERIFY(!document.fileChangedElsewhere(file));
    OutlineDocument again;
    again.load(file);
    writeTopLevelOutline(file, {QStringLiteral("Theirs")});
    // Another program changed it since: a save will ask.
    QVERIFY(document.fileChangedElsewhere(file));
}

void TestRecovery::recoverNeverSavedOutline()
{
    TempRoot root;
    {
        OutlineDocument document;
        RecoveryCopy copy(document, root.path());
        copy.start();
        document.addItem(named(QStringLiteral("Draft")), nullptr);
        QTRY_VERIFY(copy.find().has_value());
        QVERIFY(copy.find()->outline.isEmpty());
    }
    OutlineDocument document;
    RecoveryCopy copy(document, root.path());
    copy.recover();
    QCOMPARE(shape(document.model()->root()), QStringLiteral("Draft"));
    QVERIFY(document.fileName().isEmpty());
    QVERIFY(document.needsSave());
}

void TestRecovery::leftoverNotRecoveredIsRemoved()
{
    TempRoot root;
    {
        OutlineDocument document;
        RecoveryCopy copy(document, root.path());
        copy.start();
        document.addItem(named(QStringLiteral("Lost")), nullptr);
        QTRY_VERIFY(copy.find().has_value());
    }
    OutlineDocument document;
    RecoveryCopy copy(document, root.path());
    // Before start() the copy left behind is only read.
    document.addItem(named(QStringLiteral("New")), nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(readRecords(copy.treePath()).at(0)["Name"].toString(), QStringLiteral("Lost"));
    // Not recovered: the copy of this run replaces it.
    copy.start();
    copy.waitForWrite();
    QCOMPARE(readRecords(copy.treePath()).at(0)["Name"].toString(), QStringLiteral("New"));
    document.undoStack()->undo();   // back to the state as loaded: nothing unsaved
    copy.update();
    QVERIFY(!QFileInfo::exists(copy.treePath()));
    QVERIFY(!QFileInfo::exists(copy.aboutPath()));
}

void TestRecovery::damagedCopyRefused()
{
    TempRoot root;
    OutlineDocument document;
    RecoveryCopy copy(document, root.path());
    QVERIFY(QDir().mkpath(copy.folder()));
    writeTopLevelOutline(copy.treePath(), {QStringLiteral("A")});
    writeBytes(copy.aboutPath(), "not a database");
    QVERIFY_THROWS_EXCEPTION(RecordTableError, copy.find());
    try {
        copy.find();
    } catch (const RecordTableError &error) {
        QVERIFY(QString::fromUtf8(error.what()).contains(QDir::toNativeSeparators(copy.aboutPath())));
    }
    // A record table of other fields is no About either.
    writeTopLevelOutline(copy.aboutPath(), {QStringLiteral("A")});
    QVERIFY_THROWS_EXCEPTION(RecordTableError, copy.find());
    // An About without its tree is never offered.
    QVERIFY(QFile::remove(copy.treePath()));
    QVERIFY(!copy.find());
}

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
