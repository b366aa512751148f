// The main window guarding the open outline's file, offscreen with scripted dialogs: the
// recovery offer at the start after a run that did not end properly, the question before a
// save replaces a file another program changed, and the reload offered when that happens
// while the outline is open.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "document/OutlineModel.h"
#include "document/RecoveryCopy.h"
#include "outline/OutlineTreeView.h"
#include "platform/Clock.h"
#include "platform/ScriptedDialogs.h"
#include "storage/OutlineSchema.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {

// Reads the file back from disk, so a check with it proves what was written and not what the
// window shows. The names come in record order.
QStringList namesIn(const QString &file)
{
    QStringList names;
    for (const QVariantMap &record : readRecords(file))
        names << record["Name"].toString();
    return names;
}

// Takes the top level alone. An empty outline gives an empty list, which the Discard case compares
// with.
QStringList topNames(const TOutline1 &window)
{
    QStringList names;
    const OutlineModel *model = window.TreeView1->outline();
    for (int i = 0; i < model->Count(); ++i)
        names << ItemParts::name(*model->topItem(i));
    return names;
}

// The window is held by pointer so that a test can end one run and start the next over the same
// files. It is declared last and so destroyed first, while the dialogs and the folder still exist.
struct Fixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    QString todo = root.file(QStringLiteral("Files/Todo.cds"));
    std::unique_ptr<TOutline1> window;

    Fixture()
    {
        QDir(root.path()).mkpath(QStringLiteral("Files"));
        writeTopLevelOutline(todo, {QStringLiteral("A"), QStringLiteral("B")});
    }
    // Answers a start may ask for must be queued before this call. Assigning builds the new window
    // before an old one is destroyed, so crashAfterAdding resets the pointer first and two runs
    // never overlap.
    void start()
    {
        window = std::make_unique<TOutline1>();
        window->FormShow();
    }
    // The file is queued before the click, because the click asks for it at once.
    void open(const QString &file)
    {
        dialogs.answerFile(file);
        window->OpenBtnClick();
    }
    // With nothing selected the name becomes a new top-level item at the end: A, B and then "Mine"
    // gives A, B, Mine.
    void add(const QString &name)
    {
        window->TreeView1->select(nullptr);
        window->TreeView1->select(nullptr);
        window->Edit1->setText(name);
        window->TAddItmBtnClick();
    }
    // A run that changes Todo and then dies without saving or closing.
    void crashAfterAdding(const QString &name)
    {
        start();
        open(todo);
        add(name);
        // The copy may appear some time after the change, so the run must not end before it is
        // there. Otherwise the next start would have nothing to offer.
        QTRY_VERIFY(window->recoveryCopy().find().has_value());
        // Destroying the window without close() skips the question about unsaved changes and
        // leaves the copy for the next start.
        window.reset();
    }
};

} // namespace

class TestFileGuards : public QObject
{
    Q_OBJECT
private slots:
    void recoveryOffered_data();
    void recoveryOffered();
    void refreshDropsRecoveredChanges();
    void saveOverChangedFileAsks_data();
    void saveOverChangedFileAsks();
    void reloadOffered_data();
    void reloadOffered();
    void ownSaveRaisesNoOffer();
};

// An empty answer means that none is queued, so the dialog takes its default button.
void TestFileGuards::recoveryOffered_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("recovered");
    QTest::newRow("Recover") << "Recover" << true;
    QTest::newRow("Discard") << "Discard" << false;
    QTest::newRow("Return: the default recovers") << "" << true;
}

void TestFileGuards::recoveryOffered()
{
    QFETCH(QString, answer);
    QFETCH(bool, recovered);
    Fixture f;
    f.crashAfterAdding(QStringLiteral("Mine"));
    // Taken after the crash and before the next start, to prove that neither answer to the offer
    // touches the outline file.
    const QByteArray saved = fileBytes(f.todo);
    OutlineDocument reader;
    // The offer names the time of the copy, so that time is read before the new run can remove or
    // rewrite it. The result of find() is used unchecked because crashAfterAdding has waited for a
    // copy.
    const QDateTime written = RecoveryCopy(reader, f.root.path()).find()->written;

    if (!answer.isEmpty())
        f.dialogs.answerChoice(answer);
    f.start();
    QCOMPARE(f.dialogs.choices().size(), 1);
    const ScriptedDialogs::Shown offer = f.dialogs.choices().at(0);
    QCOMPARE(offer.text, QStringLiteral("Vantrel Organizer was not closed properly. Recover the unsaved changes to "
                                        "Todo.cds from %1?")
                             .arg(Clock::dateTimeText(written)));
    QCOMPARE(offer.buttons, (QStringList{QStringLiteral("Recover"), QStringLiteral("Discard")}));
    QCOMPARE(offer.defaultButton, 0);

    TOutline1 &window = *f.window;
    QCOMPARE(fileBytes(f.todo), saved);
    if (!recovered) {
        QCOMPARE(topNames(window), QStringList());
        QVERIFY(!window.NEEDSAVE_FLG);
        QVERIFY(!window.recoveryCopy().find());
        return;
    }
    // After Recover the window holds three names while the file still holds two, so it counts as
    // unsaved under the old file name. The copy has to stay until a save, as nothing else on disk
    // has "Mine".
    QCOMPARE(topNames(window), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Mine")}));
    QVERIFY(window.NEEDSAVE_FLG);
    QCOMPARE(window.CURRFILE_NAME, f.todo);
    QCOMPARE(window.CMBTITLE->currentText(), QStringLiteral("Todo.cds"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Vantrel Organizer - ") + f.todo + "[*]");
    QVERIFY(window.recoveryCopy().find().has_value());
    // Leaving asks first, as for any unsaved change.
    f.dialogs.answerChoice(QStringLiteral("Cancel"));
    // close() returns false when the window refuses to go. This question is the second choice
    // shown after the offer, which is why the count after the save is expected to be 2.
    QVERIFY(!window.close());

    f.dialogs.answerFile(f.todo);
    window.TSaveBtnClick();
    QCOMPARE(f.dialogs.choices().size(), 2);   // the file is still the one the crashed run read
    QCOMPARE(namesIn(f.todo), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Mine")}));
    QVERIFY(!window.NEEDSAVE_FLG);
    QVERIFY(!window.recoveryCopy().find());
    // With nothing unsaved the window closes without a further answer being queued.
    QVERIFY(window.close());
}

void TestFileGuards::refreshDropsRecoveredChanges()
{
    Fixture f;
    f.crashAfterAdding(QStringLiteral("Mine"));
    // No answer is queued here, so the default button recovers the changes.
    f.start();
    QVERIFY(f.window->NEEDSAVE_FLG);
    // Queued after the start, so it goes to the question Refresh asks and not to the recovery
    // offer.
    f.dialogs.answerChoice(QStringLiteral("Discard"));
    f.window->RefreshBtnClick();
    QCOMPARE(topNames(*f.window), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QVERIFY(!f.window->NEEDSAVE_FLG);
    QVERIFY(!f.window->recoveryCopy().find());
    // The file behind the copy must be gone as well, not just no longer found.
    QVERIFY(!QFileInfo::exists(f.window->recoveryCopy().treePath()));
    QCOMPARE(namesIn(f.todo), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void TestFileGuards::saveOverChangedFileAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("todoAfter");
    QTest::addColumn<bool>("savedElsewhere");
    const QStringList mine{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Mine")};
    const QStringList theirs{QStringLiteral("Theirs")};
    QTest::newRow("Replace") << "Replace" << mine << false;
    QTest::newRow("Save As…") << "Save As…" << theirs << true;
    QTest::newRow("Cancel") << "Cancel" << theirs << false;
    QTest::newRow("Return: the default cancels") << "" << theirs << false;
}

void TestFileGuards::saveOverChangedFileAsks()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, todoAfter);
    QFETCH(bool, savedElsewhere);
    Fixture f;
    f.start();
    f.open(f.todo);
    f.add(QStringLiteral("Mine"));
    // The test runs no event loop of its own between this write and the save, so the single choice
    // expected below is the save's question and not the reload offer.
    writeTopLevelOutline(f.todo, {QStringLiteral("Theirs")});   // another program, meanwhile

    const QString other = f.root.file(QStringLiteral("Files/Mine.cds"));
    // Answers are queued in the order they are asked for: the file to save to, the choice, and for
    // Save As a second file.
    f.dialogs.answerFile(f.todo);
    if (!answer.isEmpty())
        f.dialogs.answerChoice(answer);
    if (savedElsewhere)
        f.dialogs.answerFile(other);
    f.window->TSaveBtnClick();

    QCOMPARE(f.dialogs.choices().size(), 1);
    const ScriptedDialogs::Shown question = f.dialogs.choices().at(0);
    QCOMPARE(question.text, QDir::toNativeSeparators(f.todo) + " was changed by another program since it was opened.");
    QCOMPARE(question.buttons,
             (QStringList{QStringLiteral("Replace"), QStringLiteral("Save As…"), QStringLiteral("Cancel")}));
    // Index 2 is Cancel, so a plain Return does not overwrite the other program's work.
    QCOMPARE(question.defaultButton, 2);
    QCOMPARE(namesIn(f.todo), todoAfter);
    const bool saved = todoAfter.size() == 3 || savedElsewhere;
    QCOMPARE(f.window->NEEDSAVE_FLG, !saved);
    if (savedElsewhere) {
        QCOMPARE(namesIn(other), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Mine")}));
        QCOMPARE(f.window->CURRFILE_NAME, other);
    } else {
        QCOMPARE(f.window->CURRFILE_NAME, f.todo);
    }
}

// The default depends on what would be lost: Return reloads when nothing is unsaved and keeps the
// window's content when something is.
void TestFileGuards::reloadOffered_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("nothing unsaved, Reload") << false << "Reload" << true;
    QTest::newRow("nothing unsaved, Return reloads") << false << "" << true;
    QTest::newRow("nothing unsaved, Keep") << false << "Keep" << false;
    QTest::newRow("unsaved, Reload drops them") << true << "Reload" << true;
    QTest::newRow("unsaved, Return keeps them") << true << "" << false;
}

void TestFileGuards::reloadOffered()
{
    QFETCH(bool, unsaved);
    QFETCH(QString, answer);
    QFETCH(bool, reloaded);
    Fixture f;
    f.start();
    f.open(f.todo);
    if (unsaved)
        f.add(QStringLiteral("Mine"));
    // Taken before the file changes, to compare with when the answer is to keep: A, B, or A, B,
    // Mine with the unsaved item.
    const QStringList before = topNames(*f.window);
    if (!answer.isEmpty())
        f.dialogs.answerChoice(answer);
    writeTopLevelOutline(f.todo, {QStringLiteral("Theirs")});

    // Nothing is clicked here. The offer comes by itself while the event loop runs, so its answer
    // had to be queued before the write.
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.choices().size(), 1, 5000);
    const ScriptedDialogs::Shown offer = f.dialogs.choices().at(0);
    const QString file = QDir::toNativeSeparators(f.todo);
    QCOMPARE(offer.text, unsaved ? file + " was changed by another program. Reload it and drop the unsaved changes "
                                          "shown here?"
                                 : file + " was changed by another program. Reload it?");
    QCOMPARE(offer.buttons, (QStringList{QStringLiteral("Reload"), QStringLiteral("Keep")}));
    QCOMPARE(offer.defaultButton, unsaved ? 1 : 0);
    QCOMPARE(topNames(*f.window), reloaded ? QStringList{QStringLiteral("Theirs")} : before);
    // True in one row alone, where changes were unsaved and kept. Keeping with nothing unsaved
    // leaves the flag false although window and file now differ.
    QCOMPARE(f.window->NEEDSAVE_FLG, unsaved && !reloaded);
    // Asked once for this change of the file.
    QTest::qWait(700);
    QCOMPARE(f.dialogs.choices().size(), 1);
    if (reloaded)
        return;
    // What was kept is not saved over their file without the question.
    f.dialogs.answerFile(f.todo);
    // No choice is queued, so the save question falls to its default, Cancel, and "Theirs" stays.
    // This holds for both kept rows, also the one with nothing unsaved.
    f.window->TSaveBtnClick();
    QCOMPARE(f.dialogs.choices().size(), 2);
    QCOMPARE(namesIn(f.todo), QStringList{QStringLiteral("Theirs")});
}

// Saves twice in a row. The second save shows that the first one's writing is not taken for
// another program's change.
void TestFileGuards::ownSaveRaisesNoOffer()
{
    Fixture f;
    f.start();
    f.open(f.todo);
    f.add(QStringLiteral("Mine"));
    f.dialogs.answerFile(f.todo);
    f.window->TSaveBtnClick();
    f.add(QStringLiteral("More"));
    f.dialogs.answerFile(f.todo);
    f.window->TSaveBtnClick();
    // Leaves time for a late notice about the file to arrive. The zero below covers the save
    // question and the reload offer alike.
    QTest::qWait(1000);
    QCOMPARE(f.dialogs.choices().size(), 0);
    // A, B, Mine and More.
    QCOMPARE(namesIn(f.todo).size(), 4);
}

// Supplies a main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(TestFileGuards)
#include "tst_fileguards.moc"
