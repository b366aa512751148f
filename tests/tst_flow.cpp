// The main window's everyday flow as a user meets it, by keys and clicks through the shown
// window, with the outline file read back after Save: new items start empty, the keyboard
// stays where the work is, what the window shows is true, and limits are said as they are met.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/LinkDialog.h"
#include "outline/OutlineTreeView.h"
#include "platform/LinkOpener.h"
#include "platform/ScriptedDialogs.h"
#include "links/LinkCheckWindow.h"
#include "search/SearchHitModel.h"
#include "search/SearchWindow.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// One item for writeItems. The constructor allows the short form {name, path}; a field left at its
// empty value is not written at all.
struct Record
{
    Record(const QString &itemName, const QList<int> &itemPath) : name(itemName), path(itemPath) {}
    QString name;
    QList<int> path;   // positions from the top level down
    QString description;
    QString comments;
    int iconType = 1;
    QString link;
    QImage photo;
};

// An outline of these items, with the fields each sets.
void writeItems(const QString &file, const QList<Record> &records)
{
    // The fields and the file name are set first, because createDataSet makes the file from them.
    RecordTable table;
    table.setFieldDefs(OutlineSchema::fields());
    table.setFileName(file);
    table.createDataSet();
    for (const Record &r : records) {
        table.append();
        table.setValue(QStringLiteral("Name"), r.name);
        // The level is the length of the path and the positions go to Index1, Index2 and so on.
        // Tap at {0, 0} gets Level 2, Index1 0 and Index2 0; Garden at {1} gets Level 1 and Index1
        // 1.
        table.setValue(QStringLiteral("Level"), int(r.path.size()));
        table.setValue(QStringLiteral("Type"), QString::number(r.iconType));
        for (int i = 0; i < r.path.size(); ++i)
            table.setValue(QStringLiteral("Index%1").arg(i + 1), r.path[i]);
        // An empty field is skipped and not stored as empty text, so that it reads back as null
        // like that of an item that never had one.
        if (!r.description.isEmpty())
            table.setValue(QStringLiteral("Description"), r.description);
        if (!r.comments.isEmpty())
            table.setValue(QStringLiteral("Comments"), r.comments);
        if (!r.link.isEmpty())
            table.setValue(QStringLiteral("UrlPath"), r.link);
        if (!r.photo.isNull())
            table.setPicture(QStringLiteral("Photo"), r.photo);
        table.post();
    }
    table.close();
}

// A plain picture made in memory, so the tests need no image file of their own.
QImage redPhoto()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// The folder and the scripted dialogs are declared before the window, so they exist when it is
// built and outlast it. A test therefore never meets a real dialog while the window starts or
// goes.
struct Fixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    QString file = root.file(QStringLiteral("Files/House.cds"));

    // Kitchen (with everything an item can have) holding Tap, then Garden and Shed.
    Fixture()
    {
        // Runs before House.cds is written, so the start of the window does not meet that outline
        // yet.
        window.FormShow();
        Record kitchen(QStringLiteral("Kitchen"), {0});
        kitchen.description = QStringLiteral("the room");
        kitchen.comments = QStringLiteral("tiles");
        kitchen.iconType = 2;
        kitchen.photo = redPhoto();
        writeItems(file, {kitchen,
                            {QStringLiteral("Tap"), {0, 0}},
                            {QStringLiteral("Garden"), {1}},
                            {QStringLiteral("Shed"), {2}}});
        window.show();
        window.activateWindow();
        // Without an active window there is no focus widget, and the key helpers below send their
        // keys to that widget.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.OpenDataFile(file);
    }

    // Asked of the document at each call, so that after another outline is opened these helpers
    // look in the one now open. Item pointers kept from before should not be used then.
    OutlineModel *model() const { return window.document().model(); }
    const OutlineItem *top(int i) const { return model()->topItem(i); }
    const OutlineItem *named(const QString &name) const { return find(model()->root(), name); }
    // Goes depth first and returns the first match, or null if the name is absent. "Tap" is found
    // among Kitchen's children before Garden is looked at. With a name used twice the upper one
    // wins.
    static const OutlineItem *find(const OutlineItem *node, const QString &name)
    {
        for (int i = 0; i < node->count(); ++i) {
            if (ItemParts::name(*node->child(i)) == name)
                return node->child(i);
            if (const OutlineItem *found = find(node->child(i), name))
                return found;
        }
        return nullptr;
    }
    // The item must be in sight: an item under a collapsed parent has an empty rectangle, and the
    // click would land elsewhere. The check at the end reports such a miss at once.
    void click(const OutlineItem *item)
    {
        OutlineTreeView *tree = window.TreeView1;
        const QRect row = tree->visualRect(model()->indexFromItem(item));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(60, 10));
        QCOMPARE(tree->Selected(), item);
    }
    // A key to whatever has the focus, as the keyboard sends it.
    static void key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // The target is whatever has the focus and not a named widget, so a test also fails when
        // the focus is in the wrong place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    static void typeText(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // Queues the file name and a yes before clicking. Success is read from the flag, since a save
    // that was cancelled or failed leaves the changes marked as unsaved.
    bool save()
    {
        dialogs.answerFile(file);
        dialogs.answerQuestion(true);
        window.TSaveBtn->click();
        return !window.NEEDSAVE_FLG;
    }
    // Reads the file anew at each call, so it shows the last save and not later changes. An
    // unknown name gives an empty map, which tests use to prove absence.
    QVariantMap record(const QString &name) const
    {
        for (const QVariantMap &r : readRecords(file)) {
            if (r[QStringLiteral("Name")].toString() == name)
                return r;
        }
        return {};
    }
    // The leading colons reach the helper of the same name outside the struct, which this method
    // hides. Sub-items stand in brackets: Kitchen(Tap),Garden,Shed.
    QString shape() const { return ::shape(model()->root()); }
};

} // namespace

// Each test builds its own window and files, so none depends on the order or outcome of another.
class TestFlow : public QObject
{
    Q_OBJECT
private slots:
    void newSubItemStartsEmpty_data();
    void newSubItemStartsEmpty();
    void namesTypedOneAfterAnother();
    void newChildIsShownUnderCollapsedParent();
    void deleteKeepsTheKeysInTheTree();
    void tabMovesThroughThePanel();
    void photoAndIconButtonsFromTheKeyboard();
    void pathLabelStaysTrue();
    void emptyClickEndsEditing();
    void titleListFollowsTheOpenOutline();
    void noMessageForAClickAfterNew();
    void titleListFollowsTheFilesFolder();
    void findInAllOutlinesOpensTheHit();
    void linkCheckShowsItsItems();
    void outlineSavedAsKeepsItsView();
    void nameLimitsAsTheUserTypes();
    void goSaysWhyNothingOpens_data();
    void goSaysWhyNothingOpens();
    void linkDialogTakesBareAddress();
    void contextMenuCopiesAndPastes();
    void plainTextCopyCarriesDescriptionsAndLinks();
    void removePhotoUndoText();
    void reopensAsLeft();
    void reopensScrolledToTheSelection();
};

// The text picks the branch in the test below. "retype" has no comparison of its own and takes the
// last branch.
void TestFlow::newSubItemStartsEmpty_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Insert key") << "insert";
    QTest::newRow("new name over the shown one") << "retype";
    QTest::newRow("Add Item while editing") << "add button";
}

// A sub-item of an item with a description, comments, icon 2 and a photo takes none of them.
void TestFlow::newSubItemStartsEmpty()
{
    QFETCH(QString, how);
    Fixture f;
    f.click(f.top(0));
    // Proves that the panel was filled from Kitchen, otherwise finding it empty later would show
    // nothing.
    QCOMPARE(f.window.Memo1->toPlainText(), QStringLiteral("tiles"));
    if (how == "insert") {
        f.window.TreeView1->setFocus();
        Fixture::key(Qt::Key_Insert);
    } else if (how == "add button") {
        // While Kitchen is being edited this click adds nothing. It turns the panel into the form
        // for a sub-item and says so in Label1.
        QTest::mouseClick(f.window.TAddItmBtn, Qt::LeftButton);
        QVERIFY(f.window.Label1->text().contains(QStringLiteral("sub-item")));
        QCOMPARE(f.top(0)->count(), 1);   // nothing added yet
    } else {
        f.window.Edit1->setFocus();
        // Selects the shown name so that typing replaces it. Followed by Return this makes a new
        // item and does not rename Kitchen.
        Fixture::key(Qt::Key_A, Qt::ControlModifier);
    }
    // Whichever way was taken, the name box must have the focus, as the typing below goes there.
    QCOMPARE(QApplication::focusWidget(), f.window.Edit1);
    Fixture::typeText(QStringLiteral("Sink"));
    // The form is empty and says it is the form of a new item.
    QVERIFY(f.window.Edit2->text().isEmpty());
    QVERIFY(f.window.Memo1->toPlainText().isEmpty());
    QVERIFY(f.window.panelPhoto().isEmpty());
    // Kitchen has icon 2, so icon 1 here means the choice was reset and not carried over.
    QVERIFY(f.window.RDICON1->isChecked());
    QCOMPARE(f.window.Label5->text(), QStringLiteral("Enter New Folder or Item Name:"));
    Fixture::key(Qt::Key_Return);

    // Sink comes after Tap under Kitchen, and Kitchen has kept its name.
    QCOMPARE(f.shape(), QStringLiteral("Kitchen(Tap,Sink),Garden,Shed"));
    QVERIFY(f.save());
    // The saved record is checked too, since an empty form does not prove that the new item took
    // nothing from its parent. Null means the field was never set.
    const QVariantMap sink = f.record(QStringLiteral("Sink"));
    QCOMPARE(sink["Level"].toInt(), 2);
    QVERIFY(sink["Description"].isNull());
    QVERIFY(sink["Comments"].isNull());
    QVERIFY(sink["Photo"].isNull());
    QCOMPARE(sink["Type"].toString(), QStringLiteral("1"));
    // The other direction: emptying the form must not have emptied the item it showed before.
    const QVariantMap kitchen = f.record(QStringLiteral("Kitchen"));
    QCOMPARE(kitchen["Description"].toString(), QStringLiteral("the room"));
    QCOMPARE(kitchen["Comments"].toString(), QStringLiteral("tiles"));
    QCOMPARE(kitchen["Type"].toString(), QStringLiteral("2"));
    QVERIFY(!kitchen["Photo"].isNull());
}

// "Alpha", Return, "Beta", Return: two items, the name box empty for the next one, and what the
// user fills in goes into the item it was typed for only.
void TestFlow::namesTypedOneAfterAnother()
{
    Fixture f;
    // Leaves the form empty with the focus in the name box, so the names typed next become
    // top-level items and not sub-items of Kitchen.
    QTest::mouseClick(f.window.UndoBtn, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), f.window.Edit1);
    Fixture::typeText(QStringLiteral("Alpha"));
    // Tab goes from the name to the description, which is filled before the item exists.
    Fixture::key(Qt::Key_Tab);
    Fixture::typeText(QStringLiteral("first letter"));
    f.window.Edit1->setFocus();
    // Return in the name box adds the item with the description typed so far, then clears both
    // boxes for the next one.
    Fixture::key(Qt::Key_Return);
    QVERIFY(f.window.Edit1->text().isEmpty());
    QVERIFY(f.window.Edit2->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), f.window.Edit1);
    Fixture::typeText(QStringLiteral("Beta"));
    Fixture::key(Qt::Key_Return);
    QCOMPARE(f.shape(), QStringLiteral("Kitchen(Tap),Garden,Shed,Alpha,Beta"));
    QVERIFY(f.save());
    QCOMPARE(f.record(QStringLiteral("Alpha"))["Description"].toString(), QStringLiteral("first letter"));
    QVERIFY(f.record(QStringLiteral("Beta"))["Description"].isNull());
    // Would be found if the first name had stayed in the box and the second had been typed behind
    // it.
    QVERIFY(f.record(QStringLiteral("AlphaBeta")).isEmpty());
}

void TestFlow::newChildIsShownUnderCollapsedParent()
{
    Fixture f;
    OutlineTreeView *tree = f.window.TreeView1;
    // Collapsed on purpose: a child added under a closed branch would otherwise be out of sight.
    tree->setExpandedItem(f.top(0), false);
    f.click(f.top(0));
    tree->setFocus();
    Fixture::key(Qt::Key_Insert);
    Fixture::typeText(QStringLiteral("Kettle"));
    Fixture::key(Qt::Key_Return);
    QVERIFY(tree->isExpanded(f.model()->indexFromItem(f.top(0))));
    // The place the next Insert works from stays: another name goes under Kitchen too.
    QCOMPARE(tree->Selected(), f.top(0));
    // No second Insert is pressed. The form still adds under Kitchen, and the name box still has
    // the focus.
    Fixture::typeText(QStringLiteral("Toaster"));
    Fixture::key(Qt::Key_Return);
    QCOMPARE(f.shape(), QStringLiteral("Kitchen(Tap,Kettle,Toaster),Garden,Shed"));
}

// After Delete the next item is selected and shown, the tree keeps the focus, and F2 renames
// that item instead of anything being added.
void TestFlow::deleteKeepsTheKeysInTheTree()
{
    Fixture f;
    f.click(f.named(QStringLiteral("Garden")));
    // Delete asks first, so the yes is queued before the key. One answer is queued for each of the
    // three deletions.
    f.dialogs.answerQuestion(true);
    Fixture::key(Qt::Key_Delete);
    QCOMPARE(f.shape(), QStringLiteral("Kitchen(Tap),Shed"));
    QCOMPARE(f.window.TreeView1->Selected(), f.named(QStringLiteral("Shed")));
    QCOMPARE(QApplication::focusWidget(), f.window.TreeView1);
    // The panel follows the new selection and no longer shows the deleted item.
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("Shed"));
    // The last item: the one before it.
    f.dialogs.answerQuestion(true);
    Fixture::key(Qt::Key_Delete);
    // Shed had no item after it, so the selection goes back to Kitchen.
    QCOMPARE(f.window.TreeView1->Selected(), f.top(0));
    // The only sub-item: its parent.
    f.click(f.named(QStringLiteral("Tap")));
    f.dialogs.answerQuestion(true);
    Fixture::key(Qt::Key_Delete);
    QCOMPARE(f.window.TreeView1->Selected(), f.top(0));
    QCOMPARE(QApplication::focusWidget(), f.window.TreeView1);
    Fixture::key(Qt::Key_F2);
    // F2 edits the name inside the tree. The editor is a child widget of the tree that exists
    // while the editing lasts, so it can be looked up only after the key.
    auto *editor = f.window.TreeView1->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("Galley"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The new name may reach the outline only when the event loop runs, hence the wait. If F2 had
    // added an item, a second name would show here.
    QTRY_COMPARE(f.shape(), QStringLiteral("Galley"));
    QVERIFY(f.save());
    // The deleted items are gone from the file too, not just from the window.
    QCOMPARE(readRecords(f.file).size(), 1);
}

void TestFlow::tabMovesThroughThePanel()
{
    Fixture f;
    f.click(f.top(0));
    f.window.Edit1->setFocus();
    // The expected order after the name box. It passes through the multi-line comments box, where
    // Tab has to move on instead of typing a tab.
    const QList<QWidget *> order = {f.window.Edit2, f.window.Memo1, f.window.OpnPicBtn, f.window.ClosePicBtn};
    for (QWidget *next : order) {
        Fixture::key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    Fixture::key(Qt::Key_Tab);
    // Any radio button is accepted here, because which one of the group takes the focus depends on
    // the icon that is chosen. On failure the name of the focused widget is printed.
    QVERIFY2(qobject_cast<QRadioButton *>(QApplication::focusWidget()), qPrintable(QApplication::focusWidget()->objectName()));
    Fixture::key(Qt::Key_Backtab, Qt::ShiftModifier);
    // From the icon group one step back leads to the last photo button, whichever icon button had
    // the focus.
    QCOMPARE(QApplication::focusWidget(), f.window.ClosePicBtn);
    f.window.Memo1->setFocus();
    f.window.Memo1->moveCursor(QTextCursor::End);
    // As plain Tab leaves the box, Ctrl+Tab is what types a tab character. The cursor is put at
    // the end first, so "tiles" becomes "tiles", a tab and "grout".
    Fixture::key(Qt::Key_Tab, Qt::ControlModifier);
    Fixture::typeText(QStringLiteral("grout"));
    Fixture::key(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.window.Edit2);
    // The item already has the text once the box is left, before anything is saved.
    QCOMPARE(ItemParts::comments(*f.top(0)), QStringLiteral("tiles\tgrout"));
    QVERIFY(f.save());
    QCOMPARE(f.record(QStringLiteral("Kitchen"))["Comments"].toString(), QStringLiteral("tiles\tgrout"));
}

void TestFlow::photoAndIconButtonsFromTheKeyboard()
{
    Fixture f;
    // Shed starts without a photo and with icon 1, so both changes below are visible.
    f.click(f.named(QStringLiteral("Shed")));
    const QString photo = f.root.file(QStringLiteral("shed.png"));
    redPhoto().save(photo, "PNG");
    f.window.OpnPicBtn->setFocus();
    QCOMPARE(QApplication::focusWidget(), f.window.OpnPicBtn);
    f.dialogs.answerFile(photo);
    Fixture::key(Qt::Key_Space);
    // Completes the choice the Space key began, so that the photo is on the item before the next
    // lines look at it.
    f.window.finishPhotoChoice();
    QVERIFY(!ItemParts::photo(*f.named(QStringLiteral("Shed"))).isEmpty());
    // While an item has a photo from a file, the label shows that file's path in place of the
    // item's place in the outline.
    QCOMPARE(f.window.Label3->text(), photo);
    f.window.RDICON1->setFocus();
    // An arrow key in a group of radio buttons moves the focus and checks the next one as well.
    Fixture::key(Qt::Key_Down);
    QVERIFY(f.window.RDICON2->isChecked());
    QVERIFY(f.save());
    const QVariantMap shed = f.record(QStringLiteral("Shed"));
    QCOMPARE(shed["Type"].toString(), QStringLiteral("2"));
    // The saved FullPath agrees with the label: the path of the picture, not "Shed".
    QCOMPARE(shed["FullPath"].toString(), photo);
    f.window.ClosePicBtn->setFocus();
    Fixture::key(Qt::Key_Space);
    QVERIFY(ItemParts::photo(*f.named(QStringLiteral("Shed"))).isEmpty());
    // Without the photo the label falls back to the place in the outline, which for a top-level
    // item is its name alone.
    QCOMPARE(f.window.Label3->text(), QStringLiteral("Shed"));
}

// The label under the name shows what a save writes as the item's FullPath, through renames,
// moves, undo and redo.
void TestFlow::pathLabelStaysTrue()
{
    Fixture f;
    const OutlineItem *tap = f.named(QStringLiteral("Tap"));
    f.click(tap);
    // The names from the top level down are joined by "^".
    QCOMPARE(f.window.Label3->text(), QStringLiteral("Kitchen^Tap"));
    f.window.TreeView1->setFocus();
    Fixture::key(Qt::Key_Left, Qt::AltModifier);   // out of the kitchen
    QCOMPARE(f.window.Label3->text(), QStringLiteral("Tap"));
    // Undo and redo change the item's place without a new selection, so the label has to follow
    // the outline and not just clicks.
    Fixture::key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.window.Label3->text(), QStringLiteral("Kitchen^Tap"));
    Fixture::key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.window.Label3->text(), QStringLiteral("Tap"));
    // Moves Tap below Garden, giving Kitchen, Garden, Tap, Shed. Alt+Right puts an item under the
    // one before it, so without this step Tap would go back into Kitchen.
    Fixture::key(Qt::Key_Down, Qt::AltModifier);
    Fixture::key(Qt::Key_Right, Qt::AltModifier);   // under the item before it: Garden
    QCOMPARE(f.window.Label3->text(), QStringLiteral("Garden^Tap"));
    Fixture::key(Qt::Key_F2);
    auto *editor = f.window.TreeView1->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Hose"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits because the editor may hand over the new name only when the event loop runs.
    QTRY_COMPARE(f.window.Label3->text(), QStringLiteral("Garden^Hose"));
    // A rename of the item above shows too.
    f.window.renameItem(f.named(QStringLiteral("Garden")), QStringLiteral("Yard"));
    // The selected item was not touched itself. Its label changes because the name of its parent
    // is part of it.
    QCOMPARE(f.window.Label3->text(), QStringLiteral("Yard^Hose"));
    QVERIFY(f.save());
    // Compares the file with the label as shown, so the two cannot drift apart unnoticed.
    QCOMPARE(f.record(QStringLiteral("Hose"))["FullPath"].toString(), f.window.Label3->text());
}

void TestFlow::emptyClickEndsEditing()
{
    Fixture f;
    f.click(f.named(QStringLiteral("Shed")));
    QCOMPARE(f.window.Label5->text(), QStringLiteral("Editing Item: Shed"));
    OutlineTreeView *tree = f.window.TreeView1;
    // Shed is the last row, so a point 40 pixels below its lower edge is inside the tree but on no
    // item.
    const QRect last = tree->visualRect(f.model()->indexFromItem(f.named(QStringLiteral("Shed"))));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 40));
    QVERIFY(!tree->Selected());
    // Losing the selection must also end the editing; otherwise the next text typed could still go
    // into Shed.
    QVERIFY(!f.window.isEditing());
    QCOMPARE(f.window.Label5->text(), QStringLiteral("Enter New Folder or Item Name:"));
    QVERIFY(f.window.Edit1->text().isEmpty());
    QVERIFY(f.window.Label3->text().isEmpty());
}

void TestFlow::titleListFollowsTheOpenOutline()
{
    Fixture f;
    const QString other = f.root.file(QStringLiteral("Files/Attic.cds"));
    writeItems(other, {{QStringLiteral("Boxes"), {0}}});
    // Reads the titles now, so the test does not have to wait until the list notices the new file.
    f.window.LoadOutlineTitles();
    f.dialogs.answerFile(other);
    QTest::mouseClick(f.window.OpenBtn, Qt::LeftButton);
    QCOMPARE(f.window.CURRFILE_NAME, other);
    QCOMPARE(f.window.CMBTITLE->currentText(), QStringLiteral("Attic.cds"));

    // A title typed and entered opens; without its ending too.
    QLineEdit *title = f.window.CMBTITLE->lineEdit();
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("House"));
    QVERIFY(f.dialogs.warnings().isEmpty());   // typing alone opens nothing and says nothing
    QCOMPARE(f.window.CURRFILE_NAME, other);
    // Return is what opens. "House" is matched to House.cds, and the box then shows the full
    // title.
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(f.window.CURRFILE_NAME, f.file);
    QCOMPARE(f.shape(), QStringLiteral("Kitchen(Tap),Garden,Shed"));
    QCOMPARE(f.window.CMBTITLE->currentText(), QStringLiteral("House.cds"));
    title->selectAll();
    // On a display the keys reach the box, which hands them to its line edit.
    QTest::keyClicks(f.window.CMBTITLE, QStringLiteral("Cellar"));
    QTest::keyClick(f.window.CMBTITLE, Qt::Key_Return);
    // There is no outline called Cellar, so one warning names it and the open outline stays as it
    // was.
    QVERIFY2(f.dialogs.warnings().size() == 1, qPrintable(f.dialogs.warnings().join("|")));
    QVERIFY(f.dialogs.warnings().constFirst().contains(QStringLiteral("Cellar")));
    QCOMPARE(f.window.CURRFILE_NAME, f.file);
}

// Ctrl+Shift+F, a word, Enter: the other outline opens (after the question about the changes
// of this one) with the item found selected.
void TestFlow::findInAllOutlinesOpensTheHit()
{
    Fixture f;
    const QString other = f.root.file(QStringLiteral("Files/Attic.cds"));
    writeItems(other, {{QStringLiteral("Boxes"), {0}}, {QStringLiteral("Old lamps"), {0, 0}}});
    f.window.LoadOutlineTitles();
    // Changed directly in the document to leave something unsaved. Opening the hit must then ask,
    // which the count of one choice below confirms.
    f.window.document().setName(f.named(QStringLiteral("Shed")), QStringLiteral("Shed too"));   // unsaved
    Fixture::key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    SearchWindow *search = nullptr;
    // The search is a window of its own, so it is looked for among the top-level widgets. The loop
    // keeps the first match.
    for (QWidget *top : QApplication::topLevelWidgets())
        search = search ? search : qobject_cast<SearchWindow *>(top);
    QVERIFY(search && search->isVisible());
    QTest::keyClicks(search->QueryEdit, QStringLiteral("lamp"));
    // The hits may take a while to come in, so Return is pressed only once the one expected row is
    // there. "lamp" matches part of "Old lamps".
    QTRY_VERIFY_WITH_TIMEOUT(search->hits()->rowCount() == 1, 10000);
    // Queued just before Return, as that key opens the other outline and so brings up the question
    // about unsaved changes.
    f.dialogs.answerChoice(QStringLiteral("Discard"));
    QTest::keyClick(search->QueryEdit, Qt::Key_Return);
    QCOMPARE(f.window.CURRFILE_NAME, other);
    QCOMPARE(f.dialogs.choices().size(), 1);
    QCOMPARE(ItemParts::name(*f.window.TreeView1->Selected()), QStringLiteral("Old lamps"));
}

// Ctrl+Shift+L opens the link check; a row asked for selects its item, in another outline too.
void TestFlow::linkCheckShowsItsItems()
{
    Fixture f;
    const QString other = f.root.file(QStringLiteral("Files/Attic.cds"));
    writeItems(other, {{QStringLiteral("Boxes"), {0}}, {QStringLiteral("Old lamps"), {0, 0}}});
    f.window.LoadOutlineTitles();
    Fixture::key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    LinkCheckWindow *links = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        links = links ? links : qobject_cast<LinkCheckWindow *>(top);
    QVERIFY(links && links->isVisible());
    // The signal is sent by hand, so no link has to be checked first. It carries positions from
    // the top level down and the names along the way: {2} is the third top-level item, Shed.
    emit links->itemRequested(QString(), {2}, {QStringLiteral("Shed")});
    QCOMPARE(f.window.TreeView1->Selected(), f.named(QStringLiteral("Shed")));
    // The same request for an outline that is not open: it has to be opened first, and then {0,
    // 0}, the first child of the first item, is selected.
    emit links->itemRequested(other, {0, 0}, {QStringLiteral("Boxes"), QStringLiteral("Old lamps")});
    QCOMPARE(f.window.CURRFILE_NAME, other);
    QCOMPARE(ItemParts::name(*f.window.TreeView1->Selected()), QStringLiteral("Old lamps"));
}

void TestFlow::titleListFollowsTheFilesFolder()
{
    Fixture f;
    const QString added = f.root.file(QStringLiteral("Files/Added Later.cds"));
    writeItems(added, {{QStringLiteral("Box"), {0}}});
    // LoadOutlineTitles is not called here. The title has to appear by itself after the file is
    // written, so the check waits for it.
    QTRY_VERIFY(f.window.CMBTITLE->findText(QStringLiteral("Added Later.cds")) >= 0);
}

// An outline saved for the first time (or under a new name) opens again as it was left.
void TestFlow::outlineSavedAsKeepsItsView()
{
    Fixture f;
    const QString copy = f.root.file(QStringLiteral("Files/Copy.cds"));
    f.dialogs.answerFile(copy);
    QTest::mouseClick(f.window.TSaveBtn, Qt::LeftButton);
    QCOMPARE(f.window.CURRFILE_NAME, copy);
    // The view is changed after the save under the new name, so what is remembered must belong to
    // Copy.cds and not to House.cds.
    f.window.TreeView1->collapseAll();
    f.window.TreeView1->select(f.named(QStringLiteral("Shed")));
    // Opening House.cds leaves the copy, and opening the copy again must bring its view back. Both
    // outlines hold the same items, so the file name is checked before the selection.
    f.dialogs.answerFile(f.file);
    QTest::mouseClick(f.window.OpenBtn, Qt::LeftButton);
    f.dialogs.answerFile(copy);
    QTest::mouseClick(f.window.OpenBtn, Qt::LeftButton);
    QCOMPARE(f.window.CURRFILE_NAME, copy);
    QCOMPARE(f.window.TreeView1->Selected(), f.named(QStringLiteral("Shed")));
    // An outline opened for the first time shows its first item selected and its branch expanded,
    // so a collapsed Kitchen with Shed selected can come only from the remembered view.
    QVERIFY(!f.window.TreeView1->isExpandedItem(f.named(QStringLiteral("Kitchen"))));
}

void TestFlow::noMessageForAClickAfterNew()
{
    Fixture f;
    QTest::mouseClick(f.window.NewBtn, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), f.window.Edit1);
    // These boxes belong to an item that has no name yet. Clicking into them must be allowed
    // without a message.
    QTest::mouseClick(f.window.Edit2, Qt::LeftButton);
    QTest::mouseClick(f.window.Memo1->viewport(), Qt::LeftButton);
    // Looks at everything the dialogs showed and not just at warnings.
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(f.window.Edit1->text().isEmpty());
    // A new outline has no file yet, so no title may stay in the list box.
    QCOMPARE(f.window.CMBTITLE->currentText(), QString());
}

void TestFlow::nameLimitsAsTheUserTypes()
{
    Fixture f;
    f.click(f.named(QStringLiteral("Shed")));
    f.window.TreeView1->setFocus();
    Fixture::key(Qt::Key_F2);
    auto *editor = f.window.TreeView1->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // 61 characters are typed and the editor keeps 50; the other 11 are dropped as they come, and
    // Label1 says so instead of a dialog.
    QTest::keyClicks(editor, QString(61, QLatin1Char('s')));
    QCOMPARE(editor->text().size(), 50);
    QCOMPARE(f.window.Label1->text(), QStringLiteral("50 of 50 characters: a name holds no more."));
    QTest::keyClick(editor, Qt::Key_Return);
    // Looked up by position, as the item is no longer called Shed.
    QTRY_COMPARE(ItemParts::name(*f.top(2)), QString(50, QLatin1Char('s')));
    QVERIFY(f.dialogs.warnings().isEmpty());

    // The name box: a name cut at its limit keeps no blank at its end.
    QTest::mouseClick(f.window.UndoBtn, Qt::LeftButton);
    // Cleared so that the same message seen below must come from the name box and not from the
    // rename before.
    f.window.Label1->clear();
    // That is 49 letters and 9 more characters, 58 in all. The box stops at 50, which leaves the
    // 49 letters and one blank; the item is then stored under the 49 letters without the blank.
    Fixture::typeText(QString(49, QLatin1Char('n')) + QStringLiteral(" and more"));
    QCOMPARE(f.window.Edit1->text().size(), 50);
    QCOMPARE(f.window.Label1->text(), QStringLiteral("50 of 50 characters: a name holds no more."));
    Fixture::key(Qt::Key_Return);
    QVERIFY(f.save());
    QVERIFY(!f.record(QString(49, QLatin1Char('n'))).isEmpty());
    QVERIFY(!f.record(QString(50, QLatin1Char('s'))).isEmpty());
}

// said is a part of the warning that the case must produce. An empty link is not written to the
// file, so that row tests an item without one.
void TestFlow::goSaysWhyNothingOpens_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("said");
    QTest::newRow("no link") << "" << "has no link";
    QTest::newRow("command") << "$(touch x)" << "neither a web address";
    QTest::newRow("option") << "-e x" << "neither a web address";
    QTest::newRow("words") << "a b c" << "neither a web address";
}

void TestFlow::goSaysWhyNothingOpens()
{
    QFETCH(QString, link);
    QFETCH(QString, said);
    // Built without Fixture, because the outline needs an item with an odd link. The window still
    // comes after the folder and the dialogs, so it is destroyed before them.
    TempRoot root;
    ScriptedDialogs dialogs;
    const QString file = root.file(QStringLiteral("Files/Links.cds"));
    QDir().mkpath(root.file(QStringLiteral("Files")));
    Record odd(QStringLiteral("Odd"), {0});
    odd.link = link;
    writeItems(file, {odd});
    TOutline1 window;
    window.show();
    // Exposed is enough here: the test clicks a button and sends no keys, so the window need not
    // be active.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.OpenDataFile(file);
    QList<QUrl> opened;
    // Addresses go to the list instead of being opened. The recorder refers to a local variable,
    // so it is removed before the checks, which may leave the function early.
    LinkOpener::setRecorder([&opened](const QUrl &url) { opened << url; });
    QTest::mouseClick(window.LoadBtn, Qt::LeftButton);
    LinkOpener::setRecorder(nullptr);
    QVERIFY(opened.isEmpty());
    // Exactly one message, so the user is neither left without a reason nor told twice.
    QCOMPARE(dialogs.warnings().size(), 1);
    QVERIFY2(dialogs.warnings().constFirst().contains(said), qPrintable(dialogs.warnings().constFirst()));
    QVERIFY(!QFileInfo::exists(root.file(QStringLiteral("x"))));
}

void TestFlow::linkDialogTakesBareAddress()
{
    Fixture f;
    f.click(f.named(QStringLiteral("Shed")));
    f.window.EditLinkClick();
    // The call returns while the dialog is still open, so it can be found as a child of the window
    // and filled in.
    auto *dialog = f.window.findChild<LinkDialog *>();
    QVERIFY(dialog);
    dialog->LinkEdit->setText(QStringLiteral("www.example.com"));
    QTest::keyClick(dialog->LinkEdit, Qt::Key_Return);
    QVERIFY(f.dialogs.warnings().isEmpty());
    QCOMPARE(ItemParts::link(*f.named(QStringLiteral("Shed"))), QStringLiteral("https://www.example.com"));
    QVERIFY(f.save());
    QCOMPARE(f.record(QStringLiteral("Shed"))["UrlPath"].toString(), QStringLiteral("https://www.example.com"));
}

void TestFlow::contextMenuCopiesAndPastes()
{
    Fixture f;
    // The menu is made for Kitchen, but its actions work on what is selected when they are
    // triggered. That is why the selection is changed before Copy and again before Paste.
    QMenu *menu = f.window.contextMenuFor(f.top(0));
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    for (const char *wanted : {"Cut", "Copy", "Paste"})
        QVERIFY2(texts.contains(QLatin1String(wanted)), wanted);
    f.window.TreeView1->select(f.named(QStringLiteral("Shed")));
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("Copy"))
            action->trigger();
    }
    f.window.TreeView1->select(f.named(QStringLiteral("Garden")));
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("Paste"))
            action->trigger();
    }
    // Paste puts the copy under the selected item as a sub-item, and the original Shed stays where
    // it was.
    QCOMPARE(f.shape(), QStringLiteral("Kitchen(Tap),Garden(Shed),Shed"));
}

void TestFlow::plainTextCopyCarriesDescriptionsAndLinks()
{
    Fixture f;
    // Set directly in the document so that Tap, which has no description, shows the form of a line
    // with just a link.
    f.window.document().setLink(f.named(QStringLiteral("Tap")), QStringLiteral("https://taps.example"));
    f.click(f.top(0));
    f.window.TreeView1->setFocus();
    Fixture::key(Qt::Key_C, Qt::ControlModifier);
    // Copying an item takes its sub-items along, one line each, indented by a tab. The description
    // follows a dash and a link stands in angle brackets; Kitchen's comments, "tiles", are not
    // part of the text.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("Kitchen \u2014 the room\n\tTap <https://taps.example>\n"));
}

void TestFlow::removePhotoUndoText()
{
    Fixture f;
    f.click(f.top(0));
    QTest::mouseClick(f.window.ClosePicBtn, Qt::LeftButton);
    // Undo must name the action just done, so that the user can tell what it will bring back.
    QCOMPARE(f.window.undoAction()->text(), QStringLiteral("Undo Remove Photo"));
}

// An outline opens again with the branches expanded and the item selected as it was closed.
void TestFlow::reopensAsLeft()
{
    Fixture f;
    const QString other = f.root.file(QStringLiteral("Files/Attic.cds"));
    writeItems(other, {{QStringLiteral("Boxes"), {0}}, {QStringLiteral("Toys"), {0, 0}}});
    // Differs from the first view in both ways, with a closed branch and another selection, so
    // that neither can pass by chance later.
    f.window.TreeView1->setExpandedItem(f.top(0), false);
    f.click(f.named(QStringLiteral("Garden")));
    f.window.OpenDataFile(other);   // the house is left as it is shown
    QCOMPARE(f.window.TreeView1->Selected(), f.top(0));   // first opening: the first item
    QVERIFY(f.window.TreeView1->isExpanded(f.model()->indexFromItem(f.top(0))));
    // Selects Toys, so that the second outline also has a view to remember and the two must be
    // kept apart.
    f.window.TreeView1->select(f.top(0)->child(0));
    f.window.OpenDataFile(f.file);
    QCOMPARE(f.window.TreeView1->Selected(), f.named(QStringLiteral("Garden")));
    // The panel is filled from the restored selection too, not just the row marked in the tree.
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("Garden"));
    QVERIFY(!f.window.TreeView1->isExpanded(f.model()->indexFromItem(f.top(0))));
    f.window.OpenDataFile(other);
    QCOMPARE(f.window.TreeView1->Selected(), f.named(QStringLiteral("Toys")));
}

// An item far down the outline, selected when the outline was left, is in sight when it opens again.
void TestFlow::reopensScrolledToTheSelection()
{
    Fixture f;
    const QString other = f.root.file(QStringLiteral("Files/Long.cds"));
    // Eighty top-level rows are meant to be more than the tree can show at once, so row 70 comes
    // into sight only if the tree scrolls to it.
    QList<Record> records;
    for (int i = 0; i < 80; ++i)
        records << Record(QStringLiteral("Row %1").arg(i), {i});
    writeItems(other, records);
    f.window.OpenDataFile(other);
    OutlineTreeView *tree = f.window.TreeView1;
    tree->select(f.top(70));
    f.window.OpenDataFile(f.file);
    f.window.OpenDataFile(other);
    QCOMPARE(tree->Selected(), f.top(70));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("Row 70"));
    // Lets pending layout and scrolling finish, as the position of the row is read right after.
    QCoreApplication::processEvents();
    const QRect row = tree->visualRect(f.model()->indexFromItem(f.top(70)));
    // The whole row has to be inside the visible area; a row cut off at the edge fails.
    QVERIFY(tree->viewport()->rect().contains(row));
}

// The test needs a QApplication because it shows real widgets, and this macro creates it.
QTEST_MAIN(TestFlow)
#include "tst_flow.moc"
