// Editing the selected item, deleting, moving by drag and drop, and opening links.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/LinkOpener.h"
#include "platform/ScriptedDialogs.h"
#include "storage/OutlineSchema.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

struct Fixture
{
    // Members are built from top to bottom and destroyed in reverse, so the temporary folder and
    // the scripted dialogs exist before the window and outlive it. Keep the window below them.
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    QList<QUrl> opened;

    // The recorder is installed once for the whole program and captures this fixture, so opened
    // links land in the list instead of reaching the desktop.
    Fixture()
    {
        window.FormShow();
        LinkOpener::setRecorder([this](const QUrl &url) { opened.append(url); });
    }
    // The recorder is static and would otherwise keep a pointer to a fixture that is gone. The
    // destructor body runs before the members are destroyed, so the list still exists when the
    // recorder is removed.
    ~Fixture() { LinkOpener::setRecorder({}); }

    OutlineTreeView *tree() const { return window.TreeView1; }
    const OutlineItem *top(int i) const { return tree()->outline()->topItem(i); }

    // An outline table with records 1..n and one top-level item per record, built as a load does.
    void openOutline(const QStringList &names, const QStringList &urls = {}, const QStringList &comments = {})
    {
        // The records are written to a real file and loaded from it, so the tests start from a
        // document with a file behind it and no unsaved changes. The two optional lists are
        // matched to the names by position and may be shorter.
        RecordTable table;
        table.setFieldDefs(OutlineSchema::fields());
        table.setFileName(root.file(QStringLiteral("Files/Test.cds")));
        table.createDataSet();
        for (int i = 0; i < names.size(); ++i) {
            table.append();
            table.setValue(QStringLiteral("Name"), names[i]);
            table.setValue(QStringLiteral("Level"), 1);
            table.setValue(QStringLiteral("Type"), QStringLiteral("1"));
            // An empty link is skipped, which leaves the field unset. An empty comments entry in
            // the list below is still handed to the table.
            if (i < urls.size() && !urls[i].isEmpty())
                table.setValue(QStringLiteral("UrlPath"), urls[i]);
            if (i < comments.size())
                table.setValue(QStringLiteral("Comments"), comments[i]);
            table.post();
        }
        // The file must be written before the load, because the load is given nothing but its
        // path.
        table.saveToFile();
        table.discard();
        window.document().load(root.file(QStringLiteral("Files/Test.cds")));
    }
    // Edits stay in the tree until Save: saves the outline and reads back its records.
    QList<QVariantMap> savedRecords()
    {
        // This overwrites the outline file, so any check that the file is still unchanged has to
        // come first.
        window.SaveOutlineFile(window.CURRFILE_NAME);
        return readRecords(window.CURRFILE_NAME);
    }

    const OutlineItem *addTyped(const QString &name)
    {
        // Setting the text and calling the click handler takes the same route as typing a name and
        // pressing the button, without needing focus or real events.
        window.Edit1->setText(name);
        window.TAddItmBtnClick();
        // The lookup repeats the editor's own rule for where a new item goes: with a current item
        // it is the last child of the selection, otherwise the last top-level item. For example,
        // with A selected, adding "A1" returns the last child of A. It relies on the add leaving
        // the selection where it was.
        const OutlineItem *parent = window.editor().nextGoesUnderCurrent() ? tree()->Selected() : nullptr;
        return parent ? parent->child(parent->count() - 1) : top(tree()->Count() - 1);
    }

    QString photoFile(const QString &name, const QColor &color = Qt::blue)
    {
        // A new QImage has undefined pixels, so it is filled before saving. The format follows
        // from the suffix of the name, and a subfolder in the name must already exist, since
        // saving does not create it.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(color);
        const QString path = root.file(name);
        image.save(path);
        return path;
    }
};

} // namespace

// Qt Test runs the private slots as test functions, and one ending in _data supplies the rows for
// the function of the same name. The tests build their own Fixture, so none depends on what
// another left behind.
class TestEditing : public QObject
{
    Q_OBJECT
private slots:
    void descriptionReplacedAtPosition4();
    void commentsEditsKeepPositions();
    void photoReplacesThumbnailBeforeComments();
    void photoDialogRemembersFolderAndFilter();
    void unreadablePhotoChangesNothing();
    void unselectPhotoClearsTagAndThumbnail();
    void editsWithTableClosedLeaveTree();
    void emptyNameIsReplaced();
    void nameFieldNeverRenames();
    void newItemEditsTouchNoRecord();
    void iconChoiceWritesTypeButNotDuringSelection();
    void deleteRemovesSubtree();
    void deleteAnsweredNoKeepsEverything();
    void dropRules_data();
    void dropRules();
    void rightButtonDoesNotEnableDrag();
    void goPrefersRecordLinkThenIconLink();
    void linksThatCannotBeOpenedAreReported_data();
    void linksThatCannotBeOpenedAreReported();
};

void TestEditing::descriptionReplacedAtPosition4()
{
    Fixture f;
    f.openOutline({QStringLiteral("A"), QStringLiteral("B")});
    // These bytes are taken before the edit, so the later comparison shows that leaving the field
    // changed the document in memory and not the file.
    const QByteArray saved = fileBytes(f.window.CURRFILE_NAME);
    f.tree()->select(f.top(1));
    f.window.Edit2->setText(QStringLiteral("new description"));
    // Setting text from code does not move the focus, so the handler for leaving the field is
    // called by hand. Without it the text would stay in the box and the item would not change.
    f.window.Edit2Exit();
    const OutlineItem *item = f.top(1);
    QCOMPARE(item->description(), QStringLiteral("new description"));
    QCOMPARE(item->name(), QStringLiteral("B"));
    QVERIFY(item->comments().isEmpty());
    QVERIFY(f.window.NEEDSAVE_FLG);
    QCOMPARE(fileBytes(f.window.CURRFILE_NAME), saved);   // an unsaved change until Save
    // Saving comes last because it rewrites the file that was just compared. Index 1 is B, the
    // edited item, and index 0 is A, which must not have gained a description.
    const QList<QVariantMap> records = f.savedRecords();
    QCOMPARE(records[1]["Description"].toString(), QStringLiteral("new description"));
    QVERIFY(!records[0]["Description"].isValid());   // A untouched
}

void TestEditing::commentsEditsKeepPositions()
{
    Fixture f;
    // A gets an empty comments entry and B gets "old", which covers both starting points: comments
    // that appear for the first time and comments that are replaced.
    f.openOutline({QStringLiteral("A"), QStringLiteral("B")}, {}, {QString(), QStringLiteral("old")});
    // A: no comments; the first comments edit gives it some.
    f.tree()->select(f.top(0));
    f.window.Memo1->setPlainText(QStringLiteral("first"));
    f.window.Memo1Exit();
    const OutlineItem *a = f.top(0);
    QCOMPARE(a->comments(), QStringLiteral("first"));
    // Emptying the comments removes them: an item without comments shows no box.
    f.window.Memo1->setPlainText(QString());
    f.window.Memo1Exit();
    QVERIFY(a->comments().isEmpty());

    // B: its comments are replaced.
    f.tree()->select(f.top(1));
    // The old text has to be in the memo before it is edited. This shows that selecting B replaced
    // what the panel held for A, whose memo was last emptied.
    QCOMPARE(f.window.Memo1->toPlainText(), QStringLiteral("old"));
    f.window.Memo1->setPlainText(QStringLiteral("newer"));
    f.window.Memo1Exit();
    const OutlineItem *b = f.top(1);
    QCOMPARE(b->comments(), QStringLiteral("newer"));
    QCOMPARE(f.savedRecords()[1]["Comments"].toString(), QStringLiteral("newer"));
}

void TestEditing::photoReplacesThumbnailBeforeComments()
{
    Fixture f;
    // The item starts with comments so that the test can tell whether setting a photo disturbs
    // them.
    f.openOutline({QStringLiteral("A")}, {}, {QStringLiteral("keep me")});
    const QByteArray saved = fileBytes(f.window.CURRFILE_NAME);
    f.tree()->select(f.top(0));
    const QString path = f.photoFile(QStringLiteral("cat.png"));
    // The answer is queued before the click, since the dialog is answered from the script while
    // the handler runs. The second argument is the index of the chosen filter.
    f.dialogs.answerFile(path, 5);
    f.window.OpnPicBtnClick();
    // The click does not complete the choice by itself. The tests here call this after pressing
    // the photo button and before looking at the result.
    f.window.finishPhotoChoice();
    const OutlineItem *a = f.top(0);
    // The file holds a 40 by 30 picture, and the item must give back the same size, so a picture
    // this small is not scaled.
    QCOMPARE(ItemParts::photo(*a).image().size(), QSize(40, 30));
    QCOMPARE(a->comments(), QStringLiteral("keep me"));
    QCOMPARE(a->photoPath(), path);
    // An unsaved change: the file gets the photo and its path at the next save.
    QVERIFY(f.window.NEEDSAVE_FLG);
    QCOMPARE(fileBytes(f.window.CURRFILE_NAME), saved);
    const QList<QVariantMap> records = f.savedRecords();
    QCOMPARE(records[0]["FullPath"].toString(), path);
    QVERIFY(!records[0]["Photo"].toByteArray().isEmpty());
}

void TestEditing::photoDialogRemembersFolderAndFilter()
{
    Fixture f;
    QCOMPARE(f.window.settings().HLDFILTER_INDEX, 9);   // all pictures
    // A cancelled dialog still leaves its request in the list of shown dialogs, so the starting
    // folder and filter can be read without choosing a file.
    f.dialogs.cancelFile();
    f.window.OpnPicBtnClick();
    f.window.finishPhotoChoice();
    // This is a copy, so it does not depend on the list staying as it is while later dialogs are
    // added.
    const Dialogs::FileRequest first = f.dialogs.shown.last().request;
    QCOMPARE(first.title, QStringLiteral("Select Photo or Icon."));
    QCOMPARE(first.filterIndex, 9);
    // Labels and patterns alternate between the bars, and the filter index counts pairs from 1.
    // Pair n has its pattern in field 2n - 1 counted from 0, so index 9 gives field 17, which is
    // the last one.
    QVERIFY(first.filter.section(QLatin1Char('|'), 17).contains(QStringLiteral("*.png")));
    QCOMPARE(first.folder, f.window.settings().ROOTPATH + f.window.settings().FILE_DELIM + "Files");
    // Seventeen bars separate eighteen fields, which makes nine pairs. Adding or removing a filter
    // changes this count, the field number above and possibly the default index.
    QCOMPARE(first.filter.count(QLatin1Char('|')), 17);   // nine label and pattern pairs

    // The picture goes into a folder other than the default one, so a remembered folder can be
    // told apart from the starting folder.
    QDir(f.root.path()).mkdir(QStringLiteral("pics"));
    const QString path = f.photoFile(QStringLiteral("pics/dog.png"));
    f.dialogs.answerFile(path, 5);
    f.window.OpnPicBtnClick();
    f.window.finishPhotoChoice();
    // The third dialog is cancelled because only its request matters. It must open with the filter
    // and the folder of the file accepted before it, and that folder ends in a slash.
    f.dialogs.cancelFile();
    f.window.OpnPicBtnClick();
    f.window.finishPhotoChoice();
    const Dialogs::FileRequest again = f.dialogs.shown.last().request;
    QCOMPARE(again.filterIndex, 5);
    QCOMPARE(again.folder, f.root.file(QStringLiteral("pics/")));
}

void TestEditing::unreadablePhotoChangesNothing()
{
    Fixture f;
    f.openOutline({QStringLiteral("A")});
    f.tree()->select(f.top(0));
    // The suffix promises a picture but the content is plain text, so the failure has to come from
    // reading the file and not from its name.
    const QString path = f.root.file(QStringLiteral("notapicture.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is text");
    // Closing writes out what is still buffered, so the window finds the complete text in the
    // file.
    file.close();
    f.dialogs.answerFile(path, 5);
    f.window.OpnPicBtnClick();
    f.window.finishPhotoChoice();
    QCOMPARE(f.dialogs.warnings().size(), 1);
    QVERIFY2(f.dialogs.warnings().last().contains(QStringLiteral("cannot be read as a picture")),
             qPrintable(f.dialogs.warnings().last()));
    QVERIFY(f.top(0)->photoPath().isEmpty());
    QVERIFY(!f.window.NEEDSAVE_FLG);
    // The file is opened through a separate table, so the check concerns what is on disk and not
    // the document in memory. There is one record, the one for A.
    RecordTable onDisk;
    onDisk.setFileName(f.window.CURRFILE_NAME);
    onDisk.open();
    QVERIFY(onDisk.isNull(QStringLiteral("Photo")));
}

void TestEditing::unselectPhotoClearsTagAndThumbnail()
{
    Fixture f;
    f.openOutline({QStringLiteral("A"), QStringLiteral("B")}, {}, {QString(), QStringLiteral("note")});
    // The first pass uses an item without comments and the second one with "note", so removing the
    // photo is checked with and without other text in the item.
    for (int i = 0; i < 2; ++i) {
        f.tree()->select(f.top(i));
        f.dialogs.answerFile(f.photoFile(QStringLiteral("p%1.png").arg(i)), 5);
        f.window.OpnPicBtnClick();
        f.window.finishPhotoChoice();
        // The photo choice is finished first, so there is a picture to remove. Afterwards the
        // path, the panel's picture and the item's own picture must all be empty.
        f.window.ClosePicBtnClick();
        const OutlineItem *item = f.top(i);
        QVERIFY(item->photoPath().isEmpty());
        QVERIFY(f.window.panelPhoto().isEmpty());
        // No picture is left; the comments stay.
        QVERIFY(item->photo().isEmpty());
        QCOMPARE(item->comments(), i == 0 ? QString() : QStringLiteral("note"));
    }
    for (const QVariantMap &record : f.savedRecords())
        QVERIFY(!record["Photo"].isValid());
}

void TestEditing::editsWithTableClosedLeaveTree()
{
    Fixture f;
    // No outline is opened here, so the item exists in the tree with no file or record behind it.
    const OutlineItem *a = f.addTyped(QStringLiteral("A"));
    f.tree()->select(a);
    f.window.Edit2->setText(QStringLiteral("desc"));
    f.window.Edit2Exit();
    f.window.Memo1->setPlainText(QStringLiteral("memo"));
    f.window.Memo1Exit();
    // With no outline file, the edits change the item in the tree.
    QCOMPARE(a->description(), QStringLiteral("desc"));
    QCOMPARE(a->comments(), QStringLiteral("memo"));
    // A new name makes the panel the empty form of the next item: A stays as it is, and B takes
    // nothing of it.
    const OutlineItem *b = f.addTyped(QStringLiteral("B"));
    // A still has "desc" and "memo" when B is added. Both would turn up in B if the add took its
    // values from a panel still filled for A.
    QVERIFY(ItemParts::description(*b).isEmpty());
    QVERIFY(ItemParts::comments(*b).isEmpty());
    QCOMPARE(a->name(), QStringLiteral("A"));
}

// Leaving an empty name box is no error (the next click may be anywhere); an add refuses it.
void TestEditing::emptyNameIsReplaced()
{
    Fixture f;
    f.window.Edit1->clear();
    f.window.Edit1Exit();
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(f.window.Edit1->text().isEmpty());
    // Two blanks count as an empty name when an item is added. The refusal appears in the status
    // label and the tree stays empty.
    f.window.Edit1->setText(QStringLiteral("  "));
    f.window.TAddItmBtnClick();
    QCOMPARE(f.window.Label1->text(), QStringLiteral("Folder Name cannot be Blank."));
    QCOMPARE(f.tree()->Count(), 0);
}

void TestEditing::nameFieldNeverRenames()
{
    Fixture f;
    f.openOutline({QStringLiteral("A"), QStringLiteral("B")});
    f.tree()->select(f.top(1));
    // Selecting an item puts the panel into editing mode, which is the state that typing a
    // different name has to end.
    QVERIFY(f.window.isEditing());
    f.window.Edit1->setText(QStringLiteral("Renamed"));
    f.window.Edit1Exit();
    // A changed name means that a new item is being entered. The panel leaves editing mode and the
    // prompt asks for a new name, while B keeps its name and the document has no unsaved change.
    QVERIFY(!f.window.isEditing());
    QCOMPARE(f.window.Label5->text(), QStringLiteral("Enter New Folder or Item Name:"));
    QCOMPARE(f.top(1)->name(), QStringLiteral("B"));
    QVERIFY(!f.window.NEEDSAVE_FLG);
}

void TestEditing::newItemEditsTouchNoRecord()
{
    Fixture f;
    f.openOutline({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // With A selected, the new item becomes its child. The saved order is therefore A, New, B, C,
    // which the index used further down depends on.
    f.tree()->select(f.top(0));
    const OutlineItem *added = f.addTyped(QStringLiteral("New"));
    // The bytes are read after the item was added, because the add itself is not written to the
    // file. The edits and the photo choice that follow must leave them as they are.
    const QByteArray fileBefore = fileBytes(f.window.CURRFILE_NAME);
    f.tree()->select(added);
    f.window.Edit2->setText(QStringLiteral("new desc"));
    f.window.Edit2Exit();
    f.window.Memo1->setPlainText(QStringLiteral("new memo"));
    f.window.Memo1Exit();
    f.window.RDICON2->setChecked(true);
    f.dialogs.answerFile(f.photoFile(QStringLiteral("n.png")), 5);
    f.window.OpnPicBtnClick();
    f.window.finishPhotoChoice();

    QCOMPARE(added->name(), QStringLiteral("New"));
    QCOMPARE(added->iconType(), 2);
    QCOMPARE(added->description(), QStringLiteral("new desc"));
    QCOMPARE(added->comments(), QStringLiteral("new memo"));
    QCOMPARE(fileBytes(f.window.CURRFILE_NAME), fileBefore);   // the photo choice wrote nothing
    // The save happens after the byte comparison. Three loaded items and the added one make four
    // records.
    QList<QVariantMap> records = f.savedRecords();
    QCOMPARE(records.size(), 4);
    QCOMPARE(records[1]["Name"].toString(), QStringLiteral("New"));   // under A
    // Taking out the new record closes the gap, so the remaining indexes 0 to 2 are A, B and C
    // again.
    records.removeAt(1);
    for (int id = 1; id <= 3; ++id) {
        const QVariantMap &record = records[id - 1];
        // The expected name is computed from the number: 1 gives 'A' + 0, which is "A", and 3
        // gives 'A' + 2, which is "C".
        QCOMPARE(record["Name"].toString(), QString(QChar('A' + id - 1)));
        QVERIFY(!record["Description"].isValid());
        QVERIFY(!record["Photo"].isValid());
        // The new item was switched to icon 2, so a "1" here shows that the choice did not reach a
        // neighbouring record.
        QCOMPARE(record["Type"].toString(), QStringLiteral("1"));
    }
}

void TestEditing::iconChoiceWritesTypeButNotDuringSelection()
{
    Fixture f;
    f.openOutline({QStringLiteral("A"), QStringLiteral("B")});
    f.tree()->select(f.top(0));
    // The loaded records have Type "1", so the first button is already checked and checking the
    // second one is a real change.
    QVERIFY(f.window.RDICON1->isChecked());
    f.window.RDICON2->setChecked(true);
    QCOMPARE(f.window.ICON_TYPE, 2);
    QCOMPARE(f.top(0)->iconType(), 2);   // the icon shown is the icon stored
    QCOMPARE(f.window.document().undoStack()->count(), 1);

    // Selecting B (Type 1) checks "Use Icon 1" without changing B.
    f.tree()->select(f.top(1));
    QVERIFY(f.window.RDICON1->isChecked());
    // The selection switches the buttons back to icon 1, yet the undo count stays at 1. A second
    // step would mean that showing B had been treated as an edit of it.
    QCOMPARE(f.window.document().undoStack()->count(), 1);
    const QList<QVariantMap> records = f.savedRecords();
    QCOMPARE(records[0]["Type"].toString(), QStringLiteral("2"));
    QCOMPARE(records[1]["Type"].toString(), QStringLiteral("1"));
}

void TestEditing::deleteRemovesSubtree()
{
    Fixture f;
    // A and B are typed while nothing is selected, so both are top-level items. Selecting before
    // each further add nests the rest, which gives A(A1(A11(A111))),B.
    const OutlineItem *a = f.addTyped(QStringLiteral("A"));
    f.addTyped(QStringLiteral("B"));
    f.tree()->select(a);
    const OutlineItem *a1 = f.addTyped(QStringLiteral("A1"));
    f.tree()->select(a1);
    const OutlineItem *a11 = f.addTyped(QStringLiteral("A11"));
    f.tree()->select(a11);
    f.addTyped(QStringLiteral("A111"));
    // Building the outline already counted as changes. Marking the stack clean means that the save
    // flag checked below can come only from the deletion.
    f.window.document().undoStack()->setClean();
    // The selection is on A11 after the building steps, so A has to be selected again for the
    // question and the deletion to concern it.
    f.tree()->select(a);
    f.dialogs.answerQuestion(true);
    f.window.TDelBtnClick();
    QCOMPARE(f.dialogs.questions(),
             QStringList{QStringLiteral("Do you want to Delete this Item and Sub Items below it - A ?")});
    QCOMPARE(f.tree()->Count(), 1);
    // The total counts items at every depth. Four of the five went with A, so a total of 1 shows
    // that no descendant was left behind.
    QCOMPARE(f.tree()->outline()->totalCount(), 1);
    QCOMPARE(f.top(0)->name(), QStringLiteral("B"));
    // The next item takes the deleted one's place, and the panel shows it.
    QCOMPARE(f.tree()->Selected(), f.top(0));
    QVERIFY(f.window.editor().nextGoesUnderCurrent());
    QVERIFY(f.window.NEEDSAVE_FLG);
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("B"));
    QVERIFY(f.window.Memo1->toPlainText().isEmpty());
    QVERIFY(f.window.isEditing());
    const OutlineItem *c = f.addTyped(QStringLiteral("C"));   // a new name goes under the item shown
    // B is at level 1 and is the current item after the deletion, so C lands at level 2 beneath
    // it.
    QCOMPARE(c->Level(), 2);
}

void TestEditing::deleteAnsweredNoKeepsEverything()
{
    Fixture f;
    f.addTyped(QStringLiteral("A"));
    f.window.TDelBtnClick();   // nothing shown yet: nothing to delete
    QVERIFY(f.dialogs.questions().isEmpty());
    f.tree()->select(f.top(0));
    // Typing A was itself an unsaved change. Without this the flag would already be set and the
    // last check could not tell whether the refused deletion changed anything.
    f.window.document().undoStack()->setClean();
    f.dialogs.answerQuestion(false);
    f.window.TDelBtnClick();
    QCOMPARE(f.tree()->Count(), 1);
    QCOMPARE(f.tree()->Selected(), f.top(0));
    QVERIFY(!f.window.NEEDSAVE_FLG);
}

void TestEditing::dropRules_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");   // "" = empty space
    QTest::addColumn<QString>("expected"); // the outline afterwards, as name(children) lists
    // The rows start from A(A1),B,C. An item dropped onto another becomes its last child, so B
    // follows A1 inside A.
    QTest::newRow("onto an item") << "B" << "A" << "A(A1,B),C";
    // A drop on empty space moves the item to the end of the top level, so A1 ends up after C.
    QTest::newRow("onto empty space") << "A1" << "" << "A,B,C,A1";
    QTest::newRow("onto itself") << "A" << "A" << "A(A1),B,C";
    // A cannot go below its own child, because the branch would then contain itself. The outline
    // must stay as it was.
    QTest::newRow("onto its own sub-item") << "A" << "A1" << "A(A1),B,C";
    QTest::newRow("a branch under a sibling") << "A" << "C" << "B,C(A(A1))";
}

// The text is built by recursion, and a node without children adds no brackets. The node passed in
// is not named itself, so the root gives just the list of its children, for example "A(A1,B),C".
static QString describe(const OutlineItem *node)
{
    QStringList names;
    for (int i = 0; i < node->count(); ++i) {
        const OutlineItem *child = node->child(i);
        QString text = child->name();
        if (child->count() > 0)
            text += QLatin1Char('(') + describe(child) + QLatin1Char(')');
        names << text;
    }
    return names.join(QLatin1Char(','));
}

void TestEditing::dropRules()
{
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    Fixture f;
    // The rows name items by text, and this table turns the names into pointers. They are used
    // again after the drop, so the move must keep the same item objects.
    QHash<QString, const OutlineItem *> items;
    items[QStringLiteral("A")] = f.addTyped(QStringLiteral("A"));
    items[QStringLiteral("B")] = f.addTyped(QStringLiteral("B"));
    items[QStringLiteral("C")] = f.addTyped(QStringLiteral("C"));
    f.tree()->select(items[QStringLiteral("A")]);
    items[QStringLiteral("A1")] = f.addTyped(QStringLiteral("A1"));
    // The save flag is later compared with whether the drop moved anything, so the changes made
    // while building the outline must not count.
    f.window.document().undoStack()->setClean();

    // Dragging is switched on by a left press, so the press comes before the simulated drop.
    f.window.TreeView1MouseDown(Qt::LeftButton, QPoint());
    QVERIFY(f.tree()->dragEnabled());
    // The drop as the model reports it to the window.
    emit f.tree()->itemDropped(items[dragged], target.isEmpty() ? nullptr : items[target],
                               OutlineTreeView::DropZone::On);
    QCOMPARE(describe(f.tree()->outline()->root()), expected);
    // A drop that moves something is an unsaved change; one that moves nothing is none.
    const bool moved = expected != QStringLiteral("A(A1),B,C");
    // Rows that expect the starting outline must leave no unsaved change, so a refused drop may
    // not push an undo step.
    QCOMPARE(f.window.NEEDSAVE_FLG, moved);
    // A drop on empty space has no target to check, and dropping A onto A1 puts nothing there.
    // After B lands on A, A must be expanded so that the moved item can be seen.
    if (!target.isEmpty() && !items[dragged]->isAncestorOf(items[target]))
        QVERIFY(f.tree()->isExpandedItem(items[target]));
}

void TestEditing::rightButtonDoesNotEnableDrag()
{
    Fixture f;
    f.addTyped(QStringLiteral("A"));
    // Item views get their mouse events through the viewport, so the click is sent there. The
    // point lies near the top left corner, where the first row is.
    QTest::mouseClick(f.tree()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(!f.tree()->dragEnabled());
    QTest::mousePress(f.tree()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(f.tree()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // Releasing the button does not switch dragging off again.
    QVERIFY(f.tree()->dragEnabled());
}

void TestEditing::goPrefersRecordLinkThenIconLink()
{
    Fixture f;
    // The first item gets its link from the loaded record. The second has an empty entry and is
    // given the path of a local picture through the document.
    f.openOutline({QStringLiteral("Web"), QStringLiteral("File")},
                  {QStringLiteral("https://example.org/page"), QString()});
    const QString picture = f.photoFile(QStringLiteral("picture.jpg"));
    f.window.document().setLink(f.top(1), picture);
    f.window.LoadBtnClick();   // nothing selected
    QVERIFY(f.opened.isEmpty());
    QCOMPARE(f.dialogs.warnings(), QStringList{QStringLiteral("Select the item whose link you want to open.")});

    f.tree()->select(f.top(0));
    f.window.LoadBtnClick();
    f.tree()->select(f.top(1));
    f.window.TreeView1DblClick();
    // Go and the double click both open the link of the selected item, in that order. A plain path
    // reaches the opener as a file URL, while the status label keeps the path as it was stored.
    QCOMPARE(f.opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/page")), QUrl::fromLocalFile(picture)}));
    QCOMPARE(f.window.Label1->text(), picture);
    // The single warning is still the one from pressing Go with nothing selected, so the two
    // successful openings added none.
    QCOMPARE(f.dialogs.warnings().size(), 1);

    // A typed item has no link: the status text becomes empty and Go says so.
    f.window.UndoBtnClick();
    const OutlineItem *typed = f.addTyped(QStringLiteral("Typed"));
    f.tree()->select(typed);
    f.window.LoadBtnClick();
    QCOMPARE(f.window.Label1->text(), QString());
    QCOMPARE(f.dialogs.warnings().size(), 2);
    QVERIFY(f.dialogs.warnings().last().contains(QStringLiteral("has no link")));
    // A double click on it only expands or collapses it: no message, nothing opened.
    f.window.TreeView1DblClick();
    QCOMPARE(f.dialogs.warnings().size(), 2);
    // Two openings and two warnings remain from before. The double click on an item without a link
    // added to neither.
    QCOMPARE(f.opened.size(), 2);
}

void TestEditing::linksThatCannotBeOpenedAreReported_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("reason");   // "" when the link opens

    QTest::newRow("web address") << "https://example.org/" << "";
    QTest::newRow("javascript") << "javascript:alert(document.cookie)" << "links that begin with \"javascript:\"";
    // Leading blanks and mixed case must not get a scheme past the check. The message is expected
    // to name it in lower case.
    QTest::newRow("javascript in any case") << "  JavaScript:alert(1)" << "links that begin with \"javascript:\"";
    QTest::newRow("vbscript") << "vbscript:msgbox(1)" << "links that begin with \"vbscript:\"";
    QTest::newRow("data") << "data:text/html,<script>alert(1)</script>" << "links that begin with \"data:\"";
    // This row is a plain path and the next one a file URL. Both forms must be checked for
    // existence before anything is opened.
    QTest::newRow("missing file") << "/no/such/folder/picture.jpg" << "does not exist";
    QTest::newRow("missing file URL") << "file:///no/such/folder/notes.txt" << "does not exist";
    // The blank inside the host name makes this invalid as an address, and it does not read as a
    // file path either.
    QTest::newRow("not an address") << "http://exa mple.org/" << "neither a web address nor the path of a file";
}

void TestEditing::linksThatCannotBeOpenedAreReported()
{
    QFETCH(QString, link);
    QFETCH(QString, reason);

    Fixture f;
    f.window.RunBrowser(link);
    // The label shows the link as it was passed in, with any leading blanks, while the message
    // further down quotes it trimmed. The row with two leading blanks tells the two apart.
    QCOMPARE(f.window.Label1->text(), link);
    // No busy cursor may be left behind, whether the link was opened or refused.
    QVERIFY(!QApplication::overrideCursor());
    if (reason.isEmpty()) {
        QVERIFY(f.dialogs.warnings().isEmpty());
        QCOMPARE(f.opened.size(), 1);
        return;
    }
    QVERIFY(f.opened.isEmpty());
    QCOMPARE(f.dialogs.warnings().size(), 1);
    const QString message = f.dialogs.warnings()[0];
    QVERIFY2(message.startsWith(QStringLiteral("The link \"%1\" cannot be opened: ").arg(link.trimmed())) &&
                 message.contains(reason),
             qPrintable(message));
}

// The test class is declared in a source file, so the generated meta-object code has to be
// included after it, as the next line does. Without it the slots could not be found or linked.
QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
