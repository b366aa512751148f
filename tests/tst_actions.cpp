// Everyday actions on the shown main window through real key presses and clicks: shortcuts,
// undo and redo, reordering by keyboard and by drop, and the tree's context menu.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QMimeData>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A shown main window with a small saved outline, built afresh by each test that needs one. The
// order of the members matters: root comes first, so the window is built with the temporary folder
// as working directory, and file can be derived from it. Destruction runs the other way, so the
// window goes before the dialogs and the folder.
struct Fixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    QString file = root.file(QStringLiteral("Files/Keys.cds"));

    // A(A1,A2),B,C saved to Keys.cds and shown.
    Fixture()
    {
        window.show();
        // The key presses go to the focused widget, so the window has to be on screen before a
        // test sends any.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        add("A");
        add("B");
        add("C");
        // The first three adds made top-level items. With A selected, the next two go under it.
        select(top(0));
        add("A1");
        add("A2");
        // Scripted answers are given before the step that asks, here the save that wants a file
        // name.
        dialogs.answerFile(file);
        window.TSaveBtnClick();
        // Tests therefore start with A selected and the keyboard in the tree.
        select(top(0));
        window.TreeView1->setFocus();
    }
    OutlineModel *model() const { return window.document().model(); }
    const OutlineItem *top(int i) const { return model()->topItem(i); }
    void select(const OutlineItem *item) { window.TreeView1->select(item); }
    void add(const char *name)
    {
        window.Edit1->setText(QString::fromLatin1(name));
        window.TAddItmBtnClick();
    }
    QString tree() const { return shape(model()->root()); }
    // Inside this struct the name hides the shape() of TestSupport.h, so tree() calls this one.
    // For the starting outline it gives "A(A1,A2),B,C".
    static QString shape(const OutlineItem *node)
    {
        QStringList names;
        for (int i = 0; i < node->count(); ++i) {
            const OutlineItem *child = node->child(i);
            names << ItemParts::name(*child) + (child->count() ? QStringLiteral("(%1)").arg(shape(child)) : QString());
        }
        return names.join(QLatin1Char(','));
    }
    void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // Goes to whatever has the focus, as a real keyboard would, so a test that has moved the
        // focus must put it where the key is meant to land.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    // Read back from the file on disk, so it shows what was saved and not what the window holds. A
    // nested item appears with its parents, D under A as "A^D".
    QStringList savedNames() const
    {
        QStringList names;
        for (const QVariantMap &r : readRecords(file))
            names << r[QStringLiteral("FullPath")].toString();
        return names;
    }
};

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. The tests share no window, so their order does not matter.
class TestActions : public QObject
{
    Q_OBJECT
private slots:
    void ctrlSSavesWithoutDialog();
    void ctrlSWithoutFileAsksForOne();
    void deleteKeyThenUndoAndRedo();
    void insertComposesChildAndReturnAdds();
    void arrowKeysMoveSelectionAndPanel();
    void altArrowsReorder_data();
    void altArrowsReorder();
    void dropZones_data();
    void dropZones();
    void dropBeforeAndAfterRows();
    void contextMenus();
    void hintsNameShortcuts();
    void importExportFromTheWindow();
    void exportSaysWhatTheFormatLeavesOut();
    void droppedLinkBecomesItem();
    void commandsTakeWhatIsBeingTyped_data();
    void commandsTakeWhatIsBeingTyped();
    void typedTextShowsTheModifiedMark();
    void oneActionPerCommand();
};

void TestActions::ctrlSSavesWithoutDialog()
{
    Fixture f;
    f.add("D");
    // Taken after the fixture's own save dialog, so an unchanged count means that Ctrl+S asked for
    // nothing. D was added with A selected, hence "A^D" below.
    const int shown = int(f.dialogs.shown.size());
    f.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.shown.size(), shown);
    QVERIFY(!f.window.NEEDSAVE_FLG);
    QVERIFY(f.savedNames().contains(QStringLiteral("A^D")));
}

void TestActions::ctrlSWithoutFileAsksForOne()
{
    Fixture f;
    // The new outline has no file yet, so Ctrl+S has to ask for one. Cancelling that dialog must
    // leave the outline marked as unsaved.
    f.window.NewBtnClick();
    f.add("Fresh");
    f.dialogs.cancelFile();
    f.window.TreeView1->setFocus();
    f.key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Shown::SaveFile);
    QVERIFY(f.window.NEEDSAVE_FLG);
}

void TestActions::deleteKeyThenUndoAndRedo()
{
    Fixture f;
    // Expanded before the deletion, so that the undo has an open branch to bring back.
    f.window.TreeView1->setExpandedItem(f.top(0), true);
    f.dialogs.answerQuestion(true);
    f.key(Qt::Key_Delete);
    QCOMPARE(f.dialogs.questions().last(), QStringLiteral("Do you want to Delete this Item and Sub Items below it - A ?"));
    QCOMPARE(f.tree(), QStringLiteral("B,C"));
    QVERIFY(f.window.NEEDSAVE_FLG);
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.tree(), QStringLiteral("A(A1,A2),B,C"));
    QVERIFY(!f.window.NEEDSAVE_FLG);   // back to the saved state
    // The branch comes back as it was shown: expanded.
    QVERIFY(f.window.TreeView1->isExpanded(f.model()->indexFromItem(f.top(0))));
    f.key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.tree(), QStringLiteral("B,C"));
    f.key(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is tried as a second key for redo: the undo just before it brought A back, and
    // this must take it away again.
    f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.tree(), QStringLiteral("B,C"));
    // The Delete key in a text field deletes text, not items.
    f.window.Edit2->setFocus();
    f.key(Qt::Key_Delete);
    QCOMPARE(f.tree(), QStringLiteral("B,C"));
}

void TestActions::insertComposesChildAndReturnAdds()
{
    Fixture f;
    // B is selected, so the item composed in Edit1 must land under B.
    f.select(f.top(1));
    f.window.TreeView1->setFocus();
    f.key(Qt::Key_Insert);
    QCOMPARE(QApplication::focusWidget(), f.window.Edit1);
    QTest::keyClicks(f.window.Edit1, QStringLiteral("B1"));
    f.key(Qt::Key_Return);
    QCOMPARE(f.tree(), QStringLiteral("A(A1,A2),B(B1),C"));
    // B keeps its name: the text typed into Edit1 made a new item and did not rename the selected
    // one.
    QCOMPARE(ItemParts::name(*f.top(1)), QStringLiteral("B"));
}

void TestActions::arrowKeysMoveSelectionAndPanel()
{
    Fixture f;
    // With A open, the row below it is A1. Were it closed, Down would reach B instead.
    f.window.TreeView1->ExpandAll();
    f.key(Qt::Key_Down);
    QCOMPARE(f.window.TreeView1->Selected(), f.top(0)->child(0));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("A1"));
}

// Each row starts from A(A1,A2),B,C and gives the tree expected after one key. In the paths "1" is
// B and "0/0" is A1. The two rows that stay cover an item with nowhere to go in that direction.
void TestActions::altArrowsReorder_data()
{
    QTest::addColumn<QString>("start");   // the item selected, by path "0/1"
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up") << "1" << int(Qt::Key_Up) << "B,A(A1,A2),C";
    QTest::newRow("up at the top stays") << "0" << int(Qt::Key_Up) << "A(A1,A2),B,C";
    QTest::newRow("down") << "0/0" << int(Qt::Key_Down) << "A(A2,A1),B,C";
    QTest::newRow("down at the end stays") << "2" << int(Qt::Key_Down) << "A(A1,A2),B,C";
    QTest::newRow("right: under the item before") << "2" << int(Qt::Key_Right) << "A(A1,A2),B(C)";
    QTest::newRow("left: after its parent") << "0/0" << int(Qt::Key_Left) << "A(A2),A1,B,C";
}

void TestActions::altArrowsReorder()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, expected);
    Fixture f;
    const QStringList path = start.split(QLatin1Char('/'));
    const OutlineItem *item = f.top(path[0].toInt());
    // Paths of one or two steps are understood, which is as deep as the fixture's tree goes.
    if (path.size() > 1)
        item = item->child(path[1].toInt());
    f.select(item);
    f.window.TreeView1->setFocus();
    f.key(key, Qt::AltModifier);
    QCOMPARE(f.tree(), expected);
    // Compares pointers: the same item object must have moved and still be selected, not a copy of
    // it.
    QCOMPARE(f.window.TreeView1->Selected(), item);
    // For the rows that stay there is no move to save or undo, so the test ends here.
    if (expected == QStringLiteral("A(A1,A2),B,C"))
        return;
    // The new order is saved, and one undo puts it back.
    f.key(Qt::Key_S, Qt::ControlModifier);
    // All five items, A, A1, A2, B and C, must still be in the file after the move.
    QCOMPARE(f.savedNames().size(), 5);
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.tree(), QStringLiteral("A(A1,A2),B,C"));
}

// The rows sit on both sides of each border: 119 is 19 below the top and still Before, 120 is the
// first On, 159 the last On and 160 the first After. The zones are stored as int, a type Qt Test
// can hold in a column without further registration.
void TestActions::dropZones_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("zone");
    // A row from 100 to 179 (80 high): quarters of 20.
    QTest::newRow("top edge") << 100 << int(OutlineTreeView::DropZone::Before);
    QTest::newRow("upper quarter") << 119 << int(OutlineTreeView::DropZone::Before);
    QTest::newRow("middle") << 120 << int(OutlineTreeView::DropZone::On);
    QTest::newRow("middle, low") << 159 << int(OutlineTreeView::DropZone::On);
    QTest::newRow("lower quarter") << 160 << int(OutlineTreeView::DropZone::After);
    QTest::newRow("bottom edge") << 179 << int(OutlineTreeView::DropZone::After);
}

void TestActions::dropZones()
{
    QFETCH(int, y);
    QFETCH(int, zone);
    // The rectangle starts at y 100 and is 80 high, so its last line is 179. zoneAt() is called on
    // the class, so no window is needed.
    QCOMPARE(int(OutlineTreeView::zoneAt(QRect(0, 100, 300, 80), y)), zone);
}

void TestActions::dropBeforeAndAfterRows()
{
    Fixture f;
    OutlineTreeView *tree = f.window.TreeView1;
    // The signal is emitted by hand in place of a mouse drag. It carries the dragged item, then
    // the target row and the zone.
    emit tree->itemDropped(f.top(2), f.top(0), OutlineTreeView::DropZone::Before);
    QCOMPARE(f.tree(), QStringLiteral("C,A(A1,A2),B"));
    // The first drop changed the positions: top(0) is now C and top(1) is A, so this puts C after
    // A1.
    emit tree->itemDropped(f.top(0), f.top(1)->child(0), OutlineTreeView::DropZone::After);
    QCOMPARE(f.tree(), QStringLiteral("A(A1,C,A2),B"));
    QVERIFY(f.window.NEEDSAVE_FLG);
    // Two drops make two undo steps, so it takes two presses to get back to the start.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.tree(), QStringLiteral("A(A1,A2),B,C"));
}

void TestActions::contextMenus()
{
    Fixture f;
    f.dialogs.answerQuestion(true);
    // Deletes A, which the fixture left selected. The menu can then offer to undo it by name, and
    // the first item in the tree is B until the undo further down.
    f.window.TDelBtnClick();   // something to undo
    QMenu *onItem = f.window.contextMenuFor(f.top(0));
    const QStringList itemTexts = actionTexts(onItem);
    // The texts are read as UTF-8 because of the ellipsis in "Edit Link…". QVERIFY2 prints the
    // text that was not found.
    for (const char *text : {"Add Sub-Item", "Rename", "Edit Link…", "Open Link", "Copy Link", "Delete", "Move Up", "Move Down",
                             "Expand All Below", "Collapse All Below"})
        QVERIFY2(itemTexts.contains(QString::fromUtf8(text)), text);
    QVERIFY(itemTexts.contains(QStringLiteral("Undo Delete \"A\"")));
    // A null item asks for the menu of the empty space below the rows.
    QMenu *onEmpty = f.window.contextMenuFor(nullptr);
    const QStringList emptyTexts = actionTexts(onEmpty);
    for (const char *text : {"Add Item", "Expand All", "Collapse All", "Paste"})
        QVERIFY2(emptyTexts.contains(QString::fromUtf8(text)), text);

    // "Collapse All Below" on B's branch, through the menu itself.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    // The undo has made A the first item again. Opening everything first gives the last check a
    // real change to see, from expanded to collapsed.
    f.window.TreeView1->ExpandAll();
    f.select(f.top(0));   // as the right click does
    QMenu *menu = f.window.contextMenuFor(f.top(0));
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("Collapse All Below"))
            action->trigger();
    }
    QVERIFY(!f.window.TreeView1->isExpanded(f.model()->indexFromItem(f.top(0))));
}

void TestActions::hintsNameShortcuts()
{
    Fixture f;
    // This button has Ctrl+Shift+S because it asks for a file, as the fixture's answer to it
    // shows. Plain Ctrl+S writes to the known file without asking.
    QVERIFY(f.window.TSaveBtn->toolTip().endsWith(QStringLiteral("(Ctrl+Shift+S)")));
    QVERIFY(f.window.NewBtn->toolTip().endsWith(QStringLiteral("(Ctrl+N)")));
    QVERIFY(f.window.HelpBtn->toolTip().endsWith(QStringLiteral("(F1)")));
    QVERIFY(f.window.TDelBtn->toolTip().endsWith(QStringLiteral("(Del)")));
}

void TestActions::importExportFromTheWindow()
{
    Fixture f;
    // Export to OPML with Ctrl+E, then import that file under B with Ctrl+Shift+I.
    const QString opml = f.root.file(QStringLiteral("Keys.opml"));
    // The same path is given twice, first as the answer to the save dialog and later to the
    // import.
    f.dialogs.answerFile(opml);
    f.key(Qt::Key_E, Qt::ControlModifier);
    QVERIFY(QFileInfo::exists(opml));
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Shown::SaveFile);
    f.select(f.top(1));
    f.window.TreeView1->setFocus();
    f.dialogs.answerFile(opml);
    f.key(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    // The file's three top-level items, with A's children, have become children of B, while the
    // original items stay where they were.
    QCOMPARE(f.tree(), QStringLiteral("A(A1,A2),B(A(A1,A2),B,C),C"));
    QVERIFY(f.window.NEEDSAVE_FLG);
    // One import, one undo step.
    f.key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.tree(), QStringLiteral("A(A1,A2),B,C"));
    // A file of no known format is refused with a message, and nothing changes.
    const QString other = f.root.file(QStringLiteral("notes.xyz"));
    writeBytes(other, "hello");
    // The refusal shows in three ways: a false result, a warning that names the file and an
    // unchanged tree.
    QVERIFY(!f.window.importOutlineFileAt(other, nullptr));
    QVERIFY(f.dialogs.warnings().last().contains(QStringLiteral("notes.xyz")));
    QCOMPARE(f.tree(), QStringLiteral("A(A1,A2),B,C"));
}

// An export to a format that cannot hold everything says what it left out; one that holds
// everything says nothing.
void TestActions::exportSaysWhatTheFormatLeavesOut()
{
    Fixture f;
    // One note, on B, which is where the "1 item" in the expected warning comes from.
    f.window.document().setComments(f.top(1), QStringLiteral("A note"));
    const int warnings = int(f.dialogs.warnings().size());
    // OPML keeps comments, so the number of warnings must not change here. The bookmarks export
    // below adds exactly one.
    QVERIFY(f.window.exportOutlineTo(f.root.file(QStringLiteral("Keys.opml")), InterchangeFormat::Opml));
    QCOMPARE(f.dialogs.warnings().size(), warnings);
    QVERIFY(f.window.exportOutlineTo(f.root.file(QStringLiteral("Keys.html")), InterchangeFormat::Bookmarks));
    QCOMPARE(f.dialogs.warnings().size(), warnings + 1);
    QCOMPARE(f.dialogs.warnings().last(),
             QStringLiteral("Comments are not part of a bookmarks file: 1 item has comments."));
    // The warning does not stop the export: the file is written all the same.
    QVERIFY(QFileInfo::exists(f.root.file(QStringLiteral("Keys.html"))));
}

void TestActions::droppedLinkBecomesItem()
{
    Fixture f;
    QMimeData data;
    const QUrl link(QStringLiteral("https://example.org/recipes"));
    data.setUrls({link});
    // This format holds the address, a line break and the title, in UTF-16. The size is given in
    // bytes, two for each QChar, because plain letters in UTF-16 contain zero bytes and a length
    // found by searching for a zero would stop after the first letter.
    const QString moz = link.toString() + QStringLiteral("\nGood Recipes");
    data.setData(QStringLiteral("text/x-moz-url"),
                 QByteArray(reinterpret_cast<const char *>(moz.utf16()), moz.size() * 2));
    // Emitted by hand in place of a drop from another program, with C as the target row.
    emit f.window.TreeView1->externalDropped(&data, f.top(2));
    QCOMPARE(f.top(2)->count(), 1);
    const OutlineItem *added = f.top(2)->child(0);
    // The title from the data becomes the name, and the address goes into the link.
    QCOMPARE(ItemParts::name(*added), QStringLiteral("Good Recipes"));
    QCOMPARE(ItemParts::link(*added), link.toString());
}

// Edit2 and Memo1 are object names that the test looks up in the window. "rename" is not a widget
// but selects the branch that types into the tree's own editor.
void TestActions::commandsTakeWhatIsBeingTyped_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("description") << "Edit2";
    QTest::newRow("comments") << "Memo1";
    QTest::newRow("name typed in the tree") << "rename";
}

// A key pressed with the cursor still in a field takes what was typed first: Ctrl+S writes it,
// and Ctrl+Q asks about it instead of quitting without it.
void TestActions::commandsTakeWhatIsBeingTyped()
{
    QFETCH(QString, field);
    Fixture f;
    f.select(f.top(1));
    const QString typed = QStringLiteral("typed, not yet left");
    if (field == QLatin1String("rename")) {
        // Renaming opens an editor in the tree that takes the focus, so the text is typed into
        // whatever widget has it now.
        f.window.command(QStringLiteral("RenameAction"))->trigger();
        QTest::keyClicks(QApplication::focusWidget(), typed);
    } else {
        QWidget *box = f.window.findChild<QWidget *>(field);
        box->setFocus();
        QTest::keyClicks(box, typed);
    }
    // The typed text has not reached the document yet. Without this check the test could not tell
    // that the key took it over.
    QVERIFY(!f.window.NEEDSAVE_FLG);

    // Ctrl+Q has to take the text first, as otherwise there would be nothing unsaved to ask about.
    // After Cancel the flag stays set, which shows that the text is now in the document.
    f.dialogs.answerChoice(QStringLiteral("Cancel"));
    f.key(Qt::Key_Q, Qt::ControlModifier);   // asks, and Cancel keeps the window
    QCOMPARE(f.dialogs.choices().size(), 1);
    QVERIFY(f.window.isVisible());
    QVERIFY(f.window.NEEDSAVE_FLG);

    f.key(Qt::Key_S, Qt::ControlModifier);
    // Records are saved in tree order, parents before their children, so B is at index 3.
    const QVariantMap saved = readRecords(f.file).at(3);   // A, A1, A2, B
    const QString column = field == QLatin1String("Edit2")   ? QStringLiteral("Description")
                           : field == QLatin1String("Memo1") ? QStringLiteral("Comments")
                                                             : QStringLiteral("Name");
    QCOMPARE(saved[column].toString(), typed);
    QVERIFY(!f.window.NEEDSAVE_FLG);
}

void TestActions::typedTextShowsTheModifiedMark()
{
    Fixture f;
    f.select(f.top(1));
    QVERIFY(!f.window.isWindowModified());
    f.window.Edit2->setFocus();
    // Only the window's modified mark is checked, as the cursor is still in the field. It must
    // follow the text at each key, both when a letter is added and when it is taken away.
    QTest::keyClicks(f.window.Edit2, QStringLiteral("x"));
    QVERIFY(f.window.isWindowModified());   // before the field is left
    QTest::keyClick(f.window.Edit2, Qt::Key_Backspace);
    QVERIFY(!f.window.isWindowModified());   // the same text again: nothing to save
}

// The button, the key and the context menu run one action, named as the button.
void TestActions::oneActionPerCommand()
{
    Fixture f;
    // The action is looked up by the name of its button.
    QAction *del = f.window.command(QStringLiteral("TDelBtn"));
    QVERIFY(del);
    QCOMPARE(del->shortcut(), QKeySequence(Qt::Key_Delete));
    QVERIFY(f.window.contextMenuFor(f.top(0))->actions().contains(del));
    QVERIFY(f.window.contextMenuFor(f.top(0)) == f.window.contextMenuFor(f.top(1)));   // built once
    // Switched off through the action and read from the button, which shows that the two are tied
    // together. It must be switched on again, or the click below would do nothing.
    del->setEnabled(false);
    QVERIFY(!f.window.TDelBtn->isEnabled());
    del->setEnabled(true);
    f.dialogs.answerQuestion(true);
    // A is still selected from the fixture, and the answer given above confirms the deletion.
    QTest::mouseClick(f.window.TDelBtn, Qt::LeftButton);
    QCOMPARE(f.tree(), QStringLiteral("B,C"));
    // The menu shows Move Up disabled for the first item.
    QVERIFY(!f.window.contextMenuFor(f.top(0))->actions().isEmpty());
    // Asking for an item's menu also sets its commands for that item. After the deletion B is
    // first and cannot move up, while C, the second, can.
    QVERIFY(!f.window.command(QStringLiteral("MoveUpAction"))->isEnabled());
    QVERIFY(f.window.contextMenuFor(f.top(1)) && f.window.command(QStringLiteral("MoveUpAction"))->isEnabled());
    // Once the menu has closed, the keys work on whatever is selected.
    emit f.window.contextMenuFor(f.top(0))->aboutToHide();
    // The emit line asked for B's menu once more, which disables Move Up again. The signal stands
    // in for closing a menu that was never shown, and must bring the command back for the
    // keyboard.
    QVERIFY(f.window.command(QStringLiteral("MoveUpAction"))->isEnabled());
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because a Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestActions)
#include "tst_actions.moc"
