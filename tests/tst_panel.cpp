// The editing panel's two roles, tried the way a user meets them on a loaded outline: select,
// type, click, save, and read the file back.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "document/RowLayout.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Returns the path it was given, so a call can sit inside answerFile or the QImage constructor.
// RGB32 carries no alpha.
QString picture(const QString &file, const QColor &color)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(color);
    image.save(file, "PNG");
    return file;
}

// Member order matters: file is initialised from root, so root has to come first, and since
// members are destroyed in reverse the window goes before the dialogs and the folder it was used
// with.
struct Fixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    QString file = root.file(QStringLiteral("Files/Home.cds"));

    // Parent (description, comments, photo) with Kid under it, and Other.
    Fixture()
    {
        window.FormShow();
        RecordTable table;
        table.setFieldDefs(OutlineSchema::fields());
        table.setFileName(file);
        table.createDataSet();
        const QImage photo = QImage(picture(root.file(QStringLiteral("parent.png")), Qt::red));
        addRecord(table, QStringLiteral("Parent"), 1, {0}, QStringLiteral("parent desc"), QStringLiteral("parent notes"),
                  photo);
        addRecord(table, QStringLiteral("Kid"), 2, {0, 0}, QStringLiteral("kid desc"), QString(), QImage());
        addRecord(table, QStringLiteral("Other"), 1, {1}, QString(), QString(), QImage());
        // The table is closed before the window opens the same file, so writing and reading never
        // overlap.
        table.close();
        window.show();
        // Clicks and focus changes in the tests need a window that is really on screen, so the
        // wait comes before the outline is loaded.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.OpenDataFile(file);
    }

    // The path holds one zero-based position per level and its length should equal the level. Kid,
    // with level 2 and path {0, 0}, gets Index1 = 0 and Index2 = 0, which places it as the first
    // child of the first top-level item; Other, with {1}, gets only Index1 = 1.
    static void addRecord(RecordTable &table, const QString &name, int level, const QList<int> &path,
                          const QString &description, const QString &comments, const QImage &photo)
    {
        table.append();
        table.setValue(QStringLiteral("Name"), name);
        table.setValue(QStringLiteral("Level"), level);
        table.setValue(QStringLiteral("Type"), QStringLiteral("1"));
        for (int i = 0; i < path.size(); ++i)
            table.setValue(QStringLiteral("Index%1").arg(i + 1), path[i]);
        // Empty texts and null pictures leave their field unset instead of storing an empty value.
        // Other depends on this to load without description, comments or photo.
        if (!description.isEmpty())
            table.setValue(QStringLiteral("Description"), description);
        if (!comments.isEmpty())
            table.setValue(QStringLiteral("Comments"), comments);
        if (!photo.isNull())
            table.setPicture(QStringLiteral("Photo"), photo);
        table.post();
    }

    // Asked of the window at each call and not cached, so the helpers below still reach the
    // current model after a test loads a file again or presses NewBtn.
    OutlineModel *model() const { return window.document().model(); }
    // Found by position, not by name: the order of the records in the constructor makes Parent 0
    // and Other 1.
    const OutlineItem *parent() const { return model()->topItem(0); }
    const OutlineItem *other() const { return model()->topItem(1); }

    void click(const OutlineItem *item)
    {
        OutlineTreeView *tree = window.TreeView1;
        // visualRect answers in viewport coordinates, which is why the click is sent to the
        // viewport and not to the tree itself.
        const QRect row = tree->visualRect(model()->indexFromItem(item));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(60, 10));
        QCOMPARE(tree->Selected(), item);
    }
    // Types into a field as a user does: focus, select all, type; the focus then moves on.
    static void type(QWidget *field, const QString &text)
    {
        field->setFocus();
        // The old text is selected and deleted before typing, so an empty text simply clears the
        // field; addAfterUnSelectTakesOnlyThePanel empties Memo1 that way.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // Takes the focus out of the panel without clicking a row, so the selection stays as it was
    // while the field last used sees its focus go.
    void leaveFields() { window.TreeView1->setFocus(); }
    // Reads the file from disk at each call, so a change made in the window shows only after
    // save(). The first record with the name wins; without a match the map is empty, and its
    // values then read as empty text or 0.
    QVariantMap record(const QString &name) const
    {
        for (const QVariantMap &r : readRecords(file)) {
            if (r[QStringLiteral("Name")].toString() == name)
                return r;
        }
        return {};
    }
    // Both answers are scripted before the click, because the dialogs are met while it is handled.
    // Success is judged by the click having cleared NEEDSAVE_FLG.
    bool save()
    {
        dialogs.answerFile(file);
        dialogs.answerQuestion(true);
        window.TSaveBtn->click();
        return !window.NEEDSAVE_FLG;
    }
};

} // namespace

// Each test builds its own Fixture, so no outline, selection or scripted answer carries over to
// the next. Qt Test pairs renameRefusals with renameRefusals_data by name and runs it once per
// row.
class TestPanel : public QObject
{
    Q_OBJECT
private slots:
    void addingChildLeavesParentUntouched();
    void photoAfterUnSelectTouchesNoItem();
    void addAfterUnSelectTakesOnlyThePanel();
    void iconButtonsChangeTheSelectedItem();
    void neverSavedOutlineIsEdited();
    void emptiedPanelEndsEditing();
    void loadedItemsWithoutCommentsHaveNoBox();
    void roleIsVisible();
    void fieldsShowTheirLimits();
    void renameInTheTree();
    void renameRefusals_data();
    void renameRefusals();
};

void TestPanel::addingChildLeavesParentUntouched()
{
    Fixture f;
    f.click(f.parent());
    // The name is typed first on purpose: typing in Edit1 ends the editing of Parent, so the
    // description and notes that follow belong to the new item. Typed while Parent was still being
    // edited, they would be changes to Parent.
    Fixture::type(f.window.Edit1, QStringLiteral("Child"));
    Fixture::type(f.window.Edit2, QStringLiteral("child desc"));
    Fixture::type(f.window.Memo1, QStringLiteral("child notes"));
    QTest::mouseClick(f.window.TAddItmBtn, Qt::LeftButton);

    const OutlineItem *parent = f.parent();
    // Kid from the file plus the new Child, which went under the selected item.
    QCOMPARE(parent->count(), 2);
    QCOMPARE(ItemParts::description(*parent), QStringLiteral("parent desc"));
    QCOMPARE(ItemParts::comments(*parent), QStringLiteral("parent notes"));
    QVERIFY(f.save());
    const QVariantMap parentRecord = f.record(QStringLiteral("Parent"));
    QCOMPARE(parentRecord["Description"].toString(), QStringLiteral("parent desc"));
    QCOMPARE(parentRecord["Comments"].toString(), QStringLiteral("parent notes"));
    const QVariantMap child = f.record(QStringLiteral("Child"));
    // Parent is at level 1, so an item added below it is saved with level 2.
    QCOMPARE(child["Level"].toInt(), 2);
    QCOMPARE(child["Description"].toString(), QStringLiteral("child desc"));
    QCOMPARE(child["Comments"].toString(), QStringLiteral("child notes"));
}

void TestPanel::photoAfterUnSelectTouchesNoItem()
{
    Fixture f;
    f.click(f.other());
    // Other was selected a moment ago and has no photo, so a photo found on it later could only
    // come from a panel that still writes to the item it last showed.
    QTest::mouseClick(f.window.UndoBtn, Qt::LeftButton);
    const QByteArray before = fileBytes(f.file);
    f.dialogs.answerFile(picture(f.root.file(QStringLiteral("blue.png")), Qt::blue));
    QTest::mouseClick(f.window.OpnPicBtn, Qt::LeftButton);
    // The photo is made ready off the window's thread, so the choice has to be finished before the
    // panel and the items are checked.
    f.window.finishPhotoChoice();
    QVERIFY(!f.window.panelPhoto().isEmpty());
    QVERIFY(ItemParts::photo(*f.other()).isEmpty());
    QCOMPARE(fileBytes(f.file), before);
    // Unselecting the panel photo changes no item either.
    QTest::mouseClick(f.window.ClosePicBtn, Qt::LeftButton);
    // Parent is the item loaded with a photo, so it is the one that could lose it here.
    QVERIFY(!ItemParts::photo(*f.parent()).isEmpty());
    QCOMPARE(fileBytes(f.file), before);
}

void TestPanel::addAfterUnSelectTakesOnlyThePanel()
{
    Fixture f;
    // No row is clicked first: this drops whatever selection the load left, so the new item has no
    // parent to go under.
    QTest::mouseClick(f.window.UndoBtn, Qt::LeftButton);
    Fixture::type(f.window.Memo1, QString());
    Fixture::type(f.window.Edit1, QStringLiteral("Top"));
    QTest::mouseClick(f.window.ClosePicBtn, Qt::LeftButton);
    QTest::mouseClick(f.window.TAddItmBtn, Qt::LeftButton);
    // With nothing selected the item is added at the top level, after Parent (0) and Other (1).
    const OutlineItem *top = f.model()->topItem(2);
    QCOMPARE(ItemParts::name(*top), QStringLiteral("Top"));
    QVERIFY(ItemParts::comments(*top).isEmpty());
    QVERIFY(top->comments().isEmpty());
    QVERIFY(ItemParts::photo(*top).isEmpty());
    // Memo1 was emptied above, and that must not have reached the notes of Parent.
    QCOMPARE(ItemParts::comments(*f.parent()), QStringLiteral("parent notes"));
}

void TestPanel::iconButtonsChangeTheSelectedItem()
{
    Fixture f;
    f.click(f.other());
    QTest::mouseClick(f.window.RDICON2, Qt::LeftButton);
    QCOMPARE(ItemParts::iconType(*f.other()), 2);
    // The fixture loads its items with type 1, so the 2 on Other comes from the click, and the 1
    // here shows that only the selected item changed.
    QCOMPARE(ItemParts::iconType(*f.parent()), 1);
    QVERIFY(f.save());
    QCOMPARE(f.record(QStringLiteral("Other"))["Type"].toString(), QStringLiteral("2"));
    QCOMPARE(f.record(QStringLiteral("Parent"))["Type"].toString(), QStringLiteral("1"));
}

void TestPanel::neverSavedOutlineIsEdited()
{
    Fixture f;
    f.window.NewBtn->click();
    Fixture::type(f.window.Edit1, QStringLiteral("Idea"));
    QTest::mouseClick(f.window.TAddItmBtn, Qt::LeftButton);
    // The item is fetched from the model after the add, since NewBtn has replaced the loaded
    // outline and its items.
    f.click(f.model()->topItem(0));
    Fixture::type(f.window.Edit2, QStringLiteral("worth doing"));
    // The description is compared only once the focus has left Edit2, as it would when a user
    // moves on.
    f.leaveFields();
    QCOMPARE(ItemParts::description(*f.model()->topItem(0)), QStringLiteral("worth doing"));
    QVERIFY(f.window.NEEDSAVE_FLG);
}

void TestPanel::emptiedPanelEndsEditing()
{
    // An import empties the comments box while the item stays selected; clicking through the
    // box afterwards must not erase the item's comments.
    Fixture f;
    f.click(f.parent());
    // Editing ends before the box is cleared. From then on Memo1 no longer speaks for Parent,
    // although Parent is still selected, so the empty text has no item to go to.
    f.window.endEditing();
    f.window.Memo1->clear();
    f.window.Memo1->setFocus();
    f.leaveFields();
    QCOMPARE(ItemParts::comments(*f.parent()), QStringLiteral("parent notes"));
    // Leaving a field the user did not change writes nothing, not even to the item it shows.
    f.click(f.other());
    // The focus then passes through both fields without a key pressed; the flag and the file's
    // bytes must both stay as they are.
    const QByteArray before = fileBytes(f.file);
    f.window.Edit2->setFocus();
    f.window.Memo1->setFocus();
    f.leaveFields();
    QVERIFY(!f.window.NEEDSAVE_FLG);
    QCOMPARE(fileBytes(f.file), before);
}

void TestPanel::loadedItemsWithoutCommentsHaveNoBox()
{
    Fixture f;
    // Set before the file is loaded again, because the loaded items take their height from it, as
    // the check on Parent shows.
    f.window.settings().TREEITEM_HEIGHT = 100;
    // Leftover panel text is what could wrongly give Other and Kid a comments box during the load.
    f.window.Memo1->setPlainText(QStringLiteral("text typed before the load"));
    f.window.OpenDataFile(f.file);
    QVERIFY(f.other()->comments().isEmpty());
    QVERIFY(f.parent()->child(0)->comments().isEmpty());
    QVERIFY(!f.parent()->comments().isEmpty());
    QCOMPARE(f.parent()->height(), 100);
    // The comments box stands right of the thumbnail, which keeps its photo.
    QVERIFY(!ItemParts::photo(*f.parent()).isEmpty());
    const RowLayout layout(*f.parent(), RowLayout::fontOf(*f.parent(), QFont()), 1134);
    QVERIFY(layout.comments().left() > layout.photo().right());
}

void TestPanel::roleIsVisible()
{
    Fixture f;
    f.click(f.other());
    QVERIFY(f.window.isEditing());
    QCOMPARE(f.window.Label5->text(), QStringLiteral("Editing Item: Other"));
    QVERIFY(!f.window.TAddItmBtn->isDefault());
    // Typing a new name turns the panel from editing to adding; the label and the default button
    // must follow together.
    Fixture::type(f.window.Edit1, QStringLiteral("Another"));
    QVERIFY(!f.window.isEditing());
    QCOMPARE(f.window.Label5->text(), QStringLiteral("Enter New Folder or Item Name:"));
    QVERIFY(f.window.TAddItmBtn->isDefault());
}

void TestPanel::fieldsShowTheirLimits()
{
    Fixture f;
    QTest::mouseClick(f.window.UndoBtn, Qt::LeftButton);
    // Typed key by key, 60 characters have to stop at 50 and, below, 260 at 250; the surplus keys
    // are dropped.
    Fixture::type(f.window.Edit1, QString(60, QLatin1Char('n')));
    Fixture::type(f.window.Edit2, QString(260, QLatin1Char('d')));
    QCOMPARE(f.window.Edit1->text().size(), 50);
    QCOMPARE(f.window.Edit2->text().size(), 250);
}

void TestPanel::renameInTheTree()
{
    Fixture f;
    const OutlineItem *kid = f.parent()->child(0);
    f.click(kid);
    QTest::keyClick(f.window.TreeView1, Qt::Key_F2);
    // The tree's inline editor is a child widget that exists only while a name is being edited, so
    // it is looked up after F2.
    auto *editor = f.window.TreeView1->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("Kid"));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Kiddo"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor may commit only once the event loop runs, hence the retrying compare. The kid
    // pointer taken before the rename must still be the same item.
    QTRY_COMPARE(ItemParts::name(*kid), QStringLiteral("Kiddo"));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("Kiddo"));
    QVERIFY(f.window.isEditing());

    // Escape leaves the name as it was.
    QTRY_VERIFY(!f.window.TreeView1->findChild<QLineEdit *>());
    QTest::keyClick(f.window.TreeView1, Qt::Key_F2);
    editor = f.window.TreeView1->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("zzz"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!f.window.TreeView1->findChild<QLineEdit *>());
    QCOMPARE(ItemParts::name(*kid), QStringLiteral("Kiddo"));

    QVERIFY(f.save());
    // FullPath joins the names from the top down with ^, so a rename has to show in it too.
    QCOMPARE(f.record(QStringLiteral("Kiddo"))["FullPath"].toString(), QStringLiteral("Parent^Kiddo"));
}

void TestPanel::renameRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << "An item needs a name.";
    QTest::newRow("blanks") << "   " << "An item needs a name.";
    // One character past the limit; renameRefusals also tries exactly 50, which must be accepted.
    QTest::newRow("51 characters") << QString(51, QLatin1Char('x')) << "A name holds at most 50 characters.";
}

void TestPanel::renameRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Fixture f;
    // A refusal returns false, warns exactly once and leaves the name alone.
    QVERIFY(!f.window.renameItem(f.other(), name));
    QCOMPARE(f.dialogs.warnings(), QStringList{message});
    QCOMPARE(ItemParts::name(*f.other()), QStringLiteral("Other"));
    QVERIFY(f.window.renameItem(f.other(), QString(50, QLatin1Char('x'))));
}

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
