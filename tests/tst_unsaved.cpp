// Unsaved changes through the main window, offscreen with scripted dialogs: only Save writes the
// open outline's file (Refresh, Restore, a photo choice, a print and a drop that moves nothing
// do not), Refresh goes back to the last save after asking, the caption carries the mark of
// unsaved changes, and the commands that would drop them offer Save, Discard and Cancel.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/LinkOpener.h"
#include "platform/ScriptedDialogs.h"
#include "print/TPrntOutLne1.h"
#include "settings/TSetOptions1.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>

namespace {

QStringList namesIn(const QString &file)
{
    QStringList names;
    for (const QVariantMap &record : readRecords(file))
        names << record["Name"].toString();
    return names;
}

struct Fixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    QString todo = root.file(QStringLiteral("Files/Todo.cds"));
    TOutline1 window;

    Fixture()
    {
        QDir(root.path()).mkpath(QStringLiteral("Files"));
        writeTopLevelOutline(todo, {QStringLiteral("A"), QStringLiteral("B")});
        window.FormShow();
        window.OpenDataFile(todo);
    }
    const OutlineItem *top(int i) const { return window.TreeView1->outline()->topItem(i); }
    QString tree() const { return shape(window.TreeView1->outline()->root()); }
    void add(const QString &name)
    {
        window.TreeView1->select(nullptr);
        window.TreeView1->select(nullptr);
        window.Edit1->setText(name);
        window.TAddItmBtnClick();
    }
    void describe(const OutlineItem *item, const QString &text)
    {
        window.TreeView1->select(item);
        window.Edit2->setText(text);
        window.Edit2Exit();
    }
    QString picture(const QString &name) const
    {
        QImage image(12, 9, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = root.file(name);
        image.save(path);
        return path;
    }
};

} // namespace

class TestUnsaved : public QObject
{
    Q_OBJECT
private slots:
    void refreshRevertsToTheLastSave_data();
    void refreshRevertsToTheLastSave();
    void restoreLeavesTheOpenOutlinesFile();
    void photoChoiceWritesNoOtherEdit();
    void undoAfterRefreshOfANewOutline();
    void dropOntoItselfChangesNothing();
    void printShowsUnsavedChanges();
    void captionMarksUnsavedChanges();
    void refusedCommandsOfferSaveDiscardCancel_data();
    void refusedCommandsOfferSaveDiscardCancel();
    void openAsksOnlyOnceAFileIsChosen_data();
    void openAsksOnlyOnceAFileIsChosen();
    void goneFileStaysShownForSave_data();
    void goneFileStaysShownForSave();
    void restoreOverTheOpenOutlineOffersReload_data();
    void restoreOverTheOpenOutlineOffersReload();
};

void TestUnsaved::refreshRevertsToTheLastSave_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("reverted");
    QTest::newRow("Discard") << "Discard" << true;
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("Return: the default cancels") << "" << false;
}

// A rename, a description and an add, then Refresh: the file stays as saved, and the tree goes
// back to it with nothing left to undo (or, cancelled, keeps every change).
void TestUnsaved::refreshRevertsToTheLastSave()
{
    QFETCH(QString, answer);
    QFETCH(bool, reverted);
    Fixture f;
    const QByteArray saved = fileBytes(f.todo);
    QVERIFY(f.window.renameItem(f.top(0), QStringLiteral("Renamed")));
    f.describe(f.top(1), QStringLiteral("described"));
    f.add(QStringLiteral("Added"));
    QVERIFY(f.window.NEEDSAVE_FLG);

    if (!answer.isEmpty())
        f.dialogs.answerChoice(answer);
    f.window.RefreshBtnClick();
    QCOMPARE(f.dialogs.choices().size(), 1);
    const ScriptedDialogs::Shown question = f.dialogs.choices().at(0);
    QCOMPARE(question.text, QStringLiteral("Discard the unsaved changes to Todo.cds?"));
    QCOMPARE(question.buttons, (QStringList{QStringLiteral("Discard"), QStringLiteral("Cancel")}));
    QCOMPARE(question.defaultButton, 1);
    QCOMPARE(fileBytes(f.todo), saved);
    if (!reverted) {
        QCOMPARE(f.tree(), QStringLiteral("Renamed,B,Added"));
        QVERIFY(f.window.NEEDSAVE_FLG);
        return;
    }
    QCOMPARE(f.tree(), QStringLiteral("A,B"));
    QVERIFY(ItemParts::description(*f.top(1)).isEmpty());
    QVERIFY(!f.window.NEEDSAVE_FLG);
    QVERIFY(!f.window.document().undoStack()->canUndo());
    QCOMPARE(f.window.CURRFILE_NAME, f.todo);
    // Nothing unsaved: Refresh again asks nothing.
    f.window.RefreshBtnClick();
    QCOMPARE(f.dialogs.choices().size(), 1);
    QCOMPARE(fileBytes(f.todo), saved);
}

// Restoring from a folder that holds only another outline leaves the open outline's file alone;
// the unsaved edit stays in the window, still unsaved.
void TestUnsaved::restoreLeavesTheOpenOutlinesFile()
{
    Fixture f;
    TSetOptions1 &options = f.window.optionsWindow();
    const QString backup = f.root.file(QStringLiteral("backup"));
    QDir().mkpath(backup);
    writeTopLevelOutline(backup + QStringLiteral("/Other.cds"), {QStringLiteral("X")});
    const QByteArray saved = fileBytes(f.todo);
    f.describe(f.top(0), QStringLiteral("unsaved text"));

    options.show();
    options.TabControl1->setCurrentWidget(options.TabItem3);
    options.RDBACKREST2->setChecked(true);
    f.dialogs.answerFolder(backup);
    QTest::mouseClick(options.BackRestBtn, Qt::LeftButton);

    QCOMPARE(namesIn(f.root.file(QStringLiteral("Files/Other.cds"))), QStringList{QStringLiteral("X")});
    QCOMPARE(fileBytes(f.todo), saved);
    QCOMPARE(ItemParts::description(*f.top(0)), QStringLiteral("unsaved text"));
    QVERIFY(f.window.NEEDSAVE_FLG);
    QVERIFY(!f.window.document().fileChangedElsewhere(f.todo));
}

// A photo chosen for B after A's description changed writes neither into the file.
void TestUnsaved::photoChoiceWritesNoOtherEdit()
{
    Fixture f;
    const QByteArray saved = fileBytes(f.todo);
    f.describe(f.top(0), QStringLiteral("unsaved text"));
    f.window.TreeView1->select(f.top(1));
    f.dialogs.answerFile(f.picture(QStringLiteral("photo.png")));
    f.window.OpnPicBtnClick();
    f.window.finishPhotoChoice();
    QVERIFY(!ItemParts::photo(*f.top(1)).isEmpty());
    QCOMPARE(fileBytes(f.todo), saved);
    QVERIFY(f.window.NEEDSAVE_FLG);
    QCOMPARE(f.window.document().undoStack()->count(), 2);

    f.window.SaveOutlineFile(f.window.CURRFILE_NAME);
    const QList<QVariantMap> records = readRecords(f.todo);
    QCOMPARE(records[0]["Description"].toString(), QStringLiteral("unsaved text"));
    QVERIFY(!records[1]["Photo"].toByteArray().isEmpty());
}

// New, two adds, Refresh, Ctrl+Z: Refresh empties the new outline through the document, so the
// undo stack holds nothing that points at the items it dropped.
void TestUnsaved::undoAfterRefreshOfANewOutline()
{
    Fixture f;
    f.window.NewBtnClick();
    f.add(QStringLiteral("One"));
    f.add(QStringLiteral("Two"));
    f.dialogs.answerChoice(QStringLiteral("Discard"));
    f.window.RefreshBtnClick();
    QCOMPARE(f.dialogs.choices().at(0).text, QStringLiteral("Discard the unsaved changes to the new outline?"));
    QCOMPARE(f.tree(), QString());
    QVERIFY(!f.window.NEEDSAVE_FLG);
    f.window.TreeView1->setFocus();
    QTest::keyClick(f.window.TreeView1, Qt::Key_Z, Qt::ControlModifier);
    f.window.undoAction()->trigger();
    QCOMPARE(f.tree(), QString());
    QVERIFY(!f.window.NEEDSAVE_FLG);
    QVERIFY(f.window.CURRFILE_NAME.isEmpty());
}

void TestUnsaved::dropOntoItselfChangesNothing()
{
    Fixture f;
    const OutlineItem *a = f.top(0);
    f.window.TreeView1MouseDown(Qt::LeftButton, QPoint());
    emit f.window.TreeView1->itemDropped(a, a, OutlineTreeView::DropZone::On);
    // Onto its own place among its siblings: nothing moves either.
    f.window.TreeView1MouseDown(Qt::LeftButton, QPoint());
    emit f.window.TreeView1->itemDropped(a, f.top(1), OutlineTreeView::DropZone::Before);
    QCOMPARE(f.tree(), QStringLiteral("A,B"));
    QVERIFY(!f.window.NEEDSAVE_FLG);
    QVERIFY(!f.window.isWindowModified());
    QCOMPARE(f.window.document().undoStack()->count(), 0);
}

// The report is made from the window's outline: unsaved items and moves are in it.
void TestUnsaved::printShowsUnsavedChanges()
{
    Fixture f;
    TPrntOutLne1 &print = f.window.printWindow();
    TPrntOutLne1::setPrintersIgnored(true);
    LinkOpener::setRecorder([](const QUrl &) {});
    const QByteArray saved = fileBytes(f.todo);
    f.add(QStringLiteral("Unsaved"));
    QVERIFY(f.window.document().moveItem(f.top(2), nullptr, 1));
    QCOMPARE(f.tree(), QStringLiteral("A,Unsaved,B"));
    print.show();
    QTest::mouseClick(print.OKBtn, Qt::LeftButton);
    LinkOpener::setRecorder(nullptr);
    QCOMPARE(fileBytes(f.todo), saved);
    QVERIFY(f.window.NEEDSAVE_FLG);
    const QString pdf = f.root.file(QStringLiteral("Todo Report.pdf"));
    QVERIFY(QFile::exists(pdf));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(60000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QLatin1String("Unsaved")), qPrintable(text));
}

void TestUnsaved::captionMarksUnsavedChanges()
{
    Fixture f;
    QVERIFY(f.window.windowTitle().endsWith(QLatin1String("[*]")));
    QVERIFY(!f.window.isWindowModified());
    f.add(QStringLiteral("C"));
    QVERIFY(f.window.isWindowModified());
    f.window.undoAction()->trigger();
    QVERIFY(!f.window.isWindowModified());
    f.window.document().undoStack()->redo();
    QVERIFY(f.window.isWindowModified());
    f.window.SaveOutlineFile(f.window.CURRFILE_NAME);
    QVERIFY(!f.window.isWindowModified());
    f.add(QStringLiteral("D"));
    f.dialogs.answerChoice(QStringLiteral("Discard"));
    f.window.NewBtnClick();
    QVERIFY(!f.window.isWindowModified());
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Vantrel Organizer[*]"));
}

void TestUnsaved::refusedCommandsOfferSaveDiscardCancel_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    const QString kinds[] = {QStringLiteral("New"), QStringLiteral("Open"), QStringLiteral("title"),
                             QStringLiteral("Quit")};
    for (const QString &command : kinds) {
        for (const char *answer : {"Save", "Discard", "Cancel"})
            QTest::newRow(qPrintable(command + QLatin1Char(' ') + QLatin1String(answer)))
                << command << QString::fromLatin1(answer);
    }
}

// The message keeps its text and offers the ways out: Save keeps the change in the file and goes
// on, Discard drops it (the file as saved) and goes on, Cancel changes nothing.
void TestUnsaved::refusedCommandsOfferSaveDiscardCancel()
{
    QFETCH(QString, command);
    QFETCH(QString, answer);
    Fixture f;
    const QString other = f.root.file(QStringLiteral("Files/Other.cds"));
    writeTopLevelOutline(other, {QStringLiteral("X")});
    f.window.LoadOutlineTitles();
    const QByteArray saved = fileBytes(f.todo);
    f.add(QStringLiteral("C"));

    f.dialogs.answerChoice(answer);
    bool closed = false;
    if (command == "New") {
        f.window.NewBtnClick();
    } else if (command == "Open") {
        f.dialogs.answerFile(other);
        f.window.OpenBtnClick();
    } else if (command == "title") {
        f.window.CMBTITLE->setCurrentIndex(f.window.CMBTITLE->findText(QStringLiteral("Other.cds")));
    } else {
        closed = f.window.close();
    }

    QCOMPARE(f.dialogs.choices().size(), 1);
    const ScriptedDialogs::Shown question = f.dialogs.choices().at(0);
    QCOMPARE(question.text,
             command == "Quit"
                 ? QStringLiteral("You must Click Save button to keep additions to the current Outline.")
                 : QStringLiteral("You must Click Save button to keep additions to the current Outline, Discard to drop "
                                                   "them, or Cancel to go back."));
    QCOMPARE(question.buttons,
             (QStringList{QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")}));
    QCOMPARE(question.defaultButton, 0);

    if (answer == "Save")
        QCOMPARE(namesIn(f.todo), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    else
        QCOMPARE(fileBytes(f.todo), saved);
    if (answer == "Cancel") {
        QCOMPARE(f.tree(), QStringLiteral("A,B,C"));
        QVERIFY(f.window.NEEDSAVE_FLG);
        QCOMPARE(f.window.CURRFILE_NAME, f.todo);
        QVERIFY(!closed);
        if (command == "title")
            QCOMPARE(f.window.CMBTITLE->currentText(), QStringLiteral("Todo.cds"));
        return;
    }
    if (command == "Quit") {
        QVERIFY(closed);   // discarded with the window, or saved
        return;
    }
    QVERIFY(!f.window.NEEDSAVE_FLG);
    if (command == "New") {
        QCOMPARE(f.tree(), QString());
        QVERIFY(f.window.CURRFILE_NAME.isEmpty());
    } else if (command == "Quit") {
        QVERIFY(closed);
    } else {
        QCOMPARE(f.tree(), QStringLiteral("X"));
        QCOMPARE(f.window.CURRFILE_NAME, other);
    }
}

void TestUnsaved::openAsksOnlyOnceAFileIsChosen_data()
{
    QTest::addColumn<bool>("chosen");      // whether a file is chosen in the open dialog
    QTest::addColumn<QString>("answer");   // to the question about the unsaved changes
    QTest::addColumn<QString>("shown");    // the outline shown afterwards
    QTest::newRow("dialog cancelled") << false << "" << "A,B,C";
    QTest::newRow("chosen, then Cancel") << true << "Cancel" << "A,B,C";
    QTest::newRow("chosen, then Discard") << true << "Discard" << "X";
    QTest::newRow("chosen, then Save") << true << "Save" << "X";
}

// Open shows its dialog first: cancelling it asks nothing and keeps the unsaved changes; only
// with a file chosen is the question asked, and its Cancel keeps everything too.
void TestUnsaved::openAsksOnlyOnceAFileIsChosen()
{
    QFETCH(bool, chosen);
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    Fixture f;
    const QString other = f.root.file(QStringLiteral("Files/Other.cds"));
    writeTopLevelOutline(other, {QStringLiteral("X")});
    const QByteArray saved = fileBytes(f.todo);
    f.add(QStringLiteral("C"));
    if (chosen) {
        f.dialogs.answerFile(other);
        f.dialogs.answerChoice(answer);
    } else {
        f.dialogs.cancelFile();
    }
    f.window.OpenBtnClick();

    QCOMPARE(f.dialogs.shown.at(0).kind, ScriptedDialogs::Shown::OpenFile);
    QCOMPARE(f.dialogs.shown.size(), chosen ? 2 : 1);
    if (chosen)
        QCOMPARE(f.dialogs.shown.at(1).kind, ScriptedDialogs::Shown::Choice);
    QCOMPARE(f.tree(), shown);
    QCOMPARE(f.window.CURRFILE_NAME, shown == QStringLiteral("X") ? other : f.todo);
    QCOMPARE(f.window.NEEDSAVE_FLG, shown != QStringLiteral("X"));
    if (answer == QStringLiteral("Save"))
        QCOMPARE(namesIn(f.todo), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    else
        QCOMPARE(fileBytes(f.todo), saved);
}

void TestUnsaved::goneFileStaysShownForSave_data()
{
    QTest::addColumn<QString>("how");     // how the program finds out: "Refresh", or noticed by itself
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Refresh, nothing unsaved") << "Refresh" << false << "A,B";
    QTest::newRow("Refresh, with unsaved changes") << "Refresh" << true << "A,B,C";
    QTest::newRow("noticed, nothing unsaved") << "noticed" << false << "A,B";
    QTest::newRow("noticed, with unsaved changes") << "noticed" << true << "A,B,C";
}

// Another program deletes the open outline's file. The outline shown is its last copy: the user
// is told, the outline stays, marked unsaved, and Save writes the file again.
void TestUnsaved::goneFileStaysShownForSave()
{
    QFETCH(QString, how);
    QFETCH(bool, unsaved);
    QFETCH(QString, shown);
    Fixture f;
    if (unsaved)
        f.add(QStringLiteral("C"));
    QVERIFY(QFile::remove(f.todo));
    const QString told = QDir::toNativeSeparators(f.todo) + QStringLiteral(" no longer exists on disk.");
    if (how == QStringLiteral("Refresh"))
        f.window.RefreshBtnClick();
    else
        QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.warnings().size(), 1, 5000);

    QCOMPARE(f.dialogs.warnings(), QStringList{told});
    QVERIFY(f.dialogs.choices().isEmpty());   // nothing to discard: it is the last copy
    QCOMPARE(f.tree(), shown);
    QVERIFY(f.window.NEEDSAVE_FLG);
    QVERIFY(f.window.isWindowModified());
    QCOMPARE(f.window.CURRFILE_NAME, f.todo);
    QVERIFY(!QFileInfo::exists(f.todo));
    // Told once, however often the file is looked at.
    QTest::qWait(700);
    QCOMPARE(f.dialogs.warnings().size(), 1);

    f.dialogs.answerFile(f.todo);
    f.window.TSaveBtnClick();
    QCOMPARE(namesIn(f.todo).join(QLatin1Char(',')), shown);
    QVERIFY(!f.window.NEEDSAVE_FLG);
    QVERIFY(f.dialogs.choices().isEmpty());
    QCOMPARE(f.dialogs.warnings().size(), 1);
}

void TestUnsaved::restoreOverTheOpenOutlineOffersReload_data()
{
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing unsaved, Reload") << false << "Reload" << "Restored";
    QTest::newRow("nothing unsaved, Keep") << false << "Keep" << "A,B";
    QTest::newRow("unsaved, Reload drops them") << true << "Reload" << "Restored";
    QTest::newRow("unsaved, Keep") << true << "Keep" << "A,B,C";
}

// A restore that replaces the open outline's file is a change made outside the outline shown:
// the same offer follows as for another program's change, once the summary has been shown.
void TestUnsaved::restoreOverTheOpenOutlineOffersReload()
{
    QFETCH(bool, unsaved);
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    Fixture f;
    TSetOptions1 &options = f.window.optionsWindow();
    QTemporaryDir outside;
    writeTopLevelOutline(outside.filePath(QStringLiteral("Todo.cds")), {QStringLiteral("Restored")});
    if (unsaved)
        f.add(QStringLiteral("C"));

    options.show();
    options.TabControl1->setCurrentWidget(options.TabItem3);
    options.RDBACKREST2->setChecked(true);
    f.dialogs.answerFolder(outside.path());
    f.dialogs.answerChoice(QStringLiteral("Yes"));   // replace Todo.cds
    f.dialogs.answerChoice(answer);
    QTest::mouseClick(options.BackRestBtn, Qt::LeftButton);

    QCOMPARE(namesIn(f.todo), QStringList{QStringLiteral("Restored")});
    const QList<ScriptedDialogs::Shown> choices = f.dialogs.choices();
    QCOMPARE(choices.size(), 2);
    const QString file = QDir::toNativeSeparators(f.todo);
    QCOMPARE(choices.at(1).text, unsaved ? file + " was changed by another program. Reload it and drop the unsaved "
                                                  "changes shown here?"
                                         : file + " was changed by another program. Reload it?");
    // The offer comes after the summary of the restore.
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Shown::Choice);
    QCOMPARE(f.dialogs.informations().size(), 1);
    QCOMPARE(f.tree(), shown);
    QCOMPARE(f.window.NEEDSAVE_FLG, unsaved && answer == QStringLiteral("Keep"));
    // Asked once for this state of the file.
    QTest::qWait(700);
    QCOMPARE(f.dialogs.choices().size(), 2);
}

QTEST_MAIN(TestUnsaved)
#include "tst_unsaved.moc"
