// The main window's start, the outline items that AddToTree builds, "Add Item" and the
// selection display.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/OutlineModel.h"
#include "document/RowLayout.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "storage/OutlineSchema.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// The members are built in this order and destroyed in reverse, so the temporary root and the
// scripted dialogs exist before the window is built and outlive it.
struct Fixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;

    // The start-up handler is called directly instead of waiting for the window to appear. Tests
    // that need painting or mouse input call show() on the window themselves.
    Fixture() { window.FormShow(); }

    const OutlineItem *top(int i) const { return window.TreeView1->outline()->topItem(i); }

    // Goes the way a user does: fills the name and description fields, then runs the button's
    // handler. Comments, photo and icon type are not touched, so a test that wants them sets them
    // on the panel before calling this.
    const OutlineItem *add(const QString &name, const QString &desc = QString())
    {
        window.Edit1->setText(name);
        window.Edit2->setText(desc);
        window.TAddItmBtnClick();
        return lastAdded();
    }

    // Finds the new item by its place, not by identity, so it holds only straight after an add
    // that left the selection alone. If the next item goes under the selected one, the new item is
    // that parent's last child; otherwise it is the last top-level item.
    const OutlineItem *lastAdded() const
    {
        const OutlineItem *parent = window.TreeView1->Selected();
        if (parent && window.editor().nextGoesUnderCurrent())
            return parent->child(parent->count() - 1);
        return top(window.TreeView1->Count() - 1);
    }

    // An open outline table with one record per name; record i has ID i + 1.
    void openTable(const QStringList &names)
    {
        RecordTable table;
        table.setFieldDefs(OutlineSchema::fields());
        // The Files folder is there already, because the start run by the constructor creates it.
        table.setFileName(root.file(QStringLiteral("Files/Test.cds")));
        table.createDataSet();
        for (int i = 0; i < names.size(); ++i) {
            table.append();
            table.setValue(QStringLiteral("Name"), names[i]);
            table.setValue(QStringLiteral("Description"), names[i] + QStringLiteral(" text"));
            table.setValue(QStringLiteral("FullPath"), names[i]);
            // Types alternate with the index: record 0 gets "1", record 1 gets "2", record 2 gets
            // "1" again. The selection test relies on this to expect a different icon button for
            // its two records.
            table.setValue(QStringLiteral("Type"), QString::number(i % 2 + 1));
            table.setValue(QStringLiteral("Level"), 1);
            table.post();
        }
        // The table is written out and dropped before the window loads the path, so the window
        // works from the file and not from this local table.
        table.saveToFile();
        table.discard();
        window.document().load(root.file(QStringLiteral("Files/Test.cds")));
    }
};

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, which then runs once per
// row. The test slots share no state, since each builds its own Fixture.
class TestOutline : public QObject
{
    Q_OBJECT
private slots:
    void startCreatesFoldersAndDefaults();
    void toolBarButtons_data();
    void toolBarButtons();
    void addToTreeLayout_data();
    void addToTreeLayout();
    void placementFollowsLevel();
    void needSaveAfterEveryAdd();
    void emptyNameIsRefused();
    void missingIconsFallBackToBuiltIn();
    void selectionShowsRecordWhenTableOpen();
    void selectionWithTableClosedCopiesFromTree();
    void newItemNeverBorrowsRecord();
    void clickOnCurrentRowShowsIt();
    void deepRowsHoldTheirContent_data();
    void deepRowsHoldTheirContent();
};

void TestOutline::startCreatesFoldersAndDefaults()
{
    Fixture f;
    // The folder name doubles as the failure message, so a failed check tells which of the three
    // is missing.
    for (const char *folder : {"Files", "Bmps", "Styles"})
        QVERIFY2(QDir(f.root.file(QString::fromLatin1(folder))).exists(), folder);
    // Qt keeps the "[*]" in the title it returns. It marks the spot where the modified sign is
    // drawn while the window has unsaved changes.
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Vantrel Organizer[*]"));
    QCOMPARE(f.window.pos(), QPoint(100, 100));
    QCOMPARE(f.window.size(), QSize(1150, 750));
    QCOMPARE(f.window.settings().ROOTPATH, QDir::toNativeSeparators(QDir::currentPath()));
    QCOMPARE(f.window.settings().ICON_PATH2, f.window.settings().ROOTPATH + f.window.settings().FILE_DELIM + "Bmps" + f.window.settings().FILE_DELIM +
                                      "DocText.png");
    QCOMPARE(f.window.settings().FONT_COLOR, qint32(-16777216));
    QVERIFY(f.window.Label1->text().isEmpty());
    QVERIFY(f.window.Label3->text().isEmpty());
    // Running the timer's handler by hand fills Label2 at once, so the test need not wait for a
    // tick.
    f.window.Timer1Timer();
    QVERIFY(!f.window.Label2->text().isEmpty());
}

void TestOutline::toolBarButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    // The values must follow the order and types of the columns above. Left and width are pixels:
    // Open covers 8 up to 88, and Add Item starts at 96 after a gap of 8.
    QTest::newRow("Open") << "OpenBtn" << "Open" << "Open Outline File (Ctrl+O)" << 8 << 80;
    QTest::newRow("Add") << "TAddItmBtn" << "Add Item" << "Add New Folder or Item to Outline" << 96 << 80;
    QTest::newRow("New") << "NewBtn" << "New" << "Start a New, Empty Outline (Ctrl+N)" << 184 << 70;
    QTest::newRow("Save") << "TSaveBtn" << "Save" << "Save OutLine (Ctrl+Shift+S)" << 264 << 70;
    QTest::newRow("Go") << "LoadBtn" << "Go" << "Go to Web Site or File" << 696 << 75;
    QTest::newRow("Print") << "PrntBtn" << "Print" << "Print Outline (Ctrl+P)" << 780 << 80;
}

void TestOutline::toolBarButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(int, left);
    QFETCH(int, width);
    Fixture f;
    // The lookup goes by object name, so renaming a button's object breaks this test even if the
    // caption stays. The check after it ends the test before a null button is used.
    auto *button = f.window.findChild<QPushButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), hint);
    // Only left and width vary by row; the top of 8 and the height of 22 are the same for the
    // whole bar.
    QCOMPARE(button->geometry(), QRect(left, 8, width, 22));
}

void TestOutline::addToTreeLayout_data()
{
    // The item is built from the panel alone, whatever record the open outline has current.
    QTest::addColumn<bool>("tableOpen");
    QTest::addColumn<QString>("memo");
    QTest::newRow("closed, no comments") << false << "";
    QTest::newRow("closed, comments") << false << "note";
    QTest::newRow("open, comments") << true << "note";
    QTest::newRow("open, no comments") << true << "";
}

void TestOutline::addToTreeLayout()
{
    QFETCH(bool, tableOpen);
    QFETCH(QString, memo);
    Fixture f;
    // With the table open, the outline already holds the item of "First", so the new item must
    // come second. With it closed, the new item is the first one.
    if (tableOpen)
        f.openTable({QStringLiteral("First")});
    // Comments and icon type are not arguments of AddToTree; it takes them from the panel and the
    // window, so both are set before the call.
    f.window.Memo1->setPlainText(memo);
    f.window.ICON_TYPE = 2;
    const OutlineItem *item =
        f.window.AddToTree(QStringLiteral("https://example.org"), QStringLiteral("Name"), QStringLiteral("Desc"), 7, 0, 0);
    QCOMPARE(item, f.top(f.window.TreeView1->Count() - 1));
    QCOMPARE(item->height(), 70);
    QCOMPARE(item->Tag(), 7);
    QCOMPARE(item->TagFloat(), 0.0f);
    QCOMPARE(item->iconType(), 2);
    QCOMPARE(item->link(), QStringLiteral("https://example.org"));
    QCOMPARE(item->name(), QStringLiteral("Name"));
    QCOMPARE(item->description(), QStringLiteral("Desc"));
    QCOMPARE(item->comments(), memo);
    // No photo was put on the panel, so both the picture and its path must stay empty.
    QVERIFY(item->photo().isEmpty());
    QVERIFY(item->photoPath().isEmpty());
}

void TestOutline::placementFollowsLevel()
{
    Fixture f;
    f.add(QStringLiteral("A"));
    f.add(QStringLiteral("B"));
    QCOMPARE(f.window.TreeView1->Count(), 2);
    // Until now nothing was selected, so A and B both went to the top level. With B selected, the
    // next item must go under B.
    f.window.TreeView1->select(f.top(1));
    QVERIFY(f.window.editor().nextGoesUnderCurrent());
    const OutlineItem *child = f.add(QStringLiteral("B1"));
    QCOMPARE(child->parent(), f.top(1));
    // The two depth values count differently: TagFloat is 0 for a top-level item and Level is 1,
    // so a child has 1.0 and 2.
    QCOMPARE(child->TagFloat(), 1.0f);
    QCOMPARE(child->Level(), 2);
    QVERIFY(f.window.TreeView1->isExpandedItem(f.top(1)));   // the parent is expanded: the new item is shown
    QCOMPARE(f.window.TreeView1->Selected(), f.top(1));   // the new item is not selected
    QVERIFY(f.window.Edit1->text().isEmpty());   // the form is empty for the next name
}

void TestOutline::needSaveAfterEveryAdd()
{
    Fixture f;
    f.add(QStringLiteral("A"));
    QVERIFY(f.window.NEEDSAVE_FLG);
    // Marks the present state as saved, so that the second add is tried from a clean start. Its
    // parent has never been opened, which must not keep the change from being noticed.
    f.window.document().undoStack()->setClean();
    f.window.TreeView1->select(f.top(0));
    f.add(QStringLiteral("Under a collapsed branch"));
    QVERIFY(f.window.NEEDSAVE_FLG);
}

void TestOutline::emptyNameIsRefused()
{
    Fixture f;
    f.window.Edit1->clear();
    f.window.TAddItmBtnClick();
    // A refusal shows in three ways: the message in Label1, an unchanged item count and no mark
    // for unsaved changes.
    QCOMPARE(f.window.Label1->text(), QStringLiteral("Folder Name cannot be Blank."));
    QCOMPARE(f.window.TreeView1->Count(), 0);
    QVERIFY(!f.window.NEEDSAVE_FLG);
    f.window.Edit1->setText(QStringLiteral("  "));   // blanks are no name
    f.window.TAddItmBtnClick();
    QCOMPARE(f.window.Label1->text(), QStringLiteral("Folder Name cannot be Blank."));
    QCOMPARE(f.window.TreeView1->Count(), 0);
}

void TestOutline::missingIconsFallBackToBuiltIn()
{
    Fixture f;
    const OutlineItem *item = f.add(QStringLiteral("A"));
    // The test puts no icon files in the temporary folders, yet the model must still deliver an
    // icon that can be drawn.
    QVERIFY(!f.window.document().model()->iconOf(*item).isNull());
}

void TestOutline::selectionShowsRecordWhenTableOpen()
{
    Fixture f;
    f.openTable({QStringLiteral("One"), QStringLiteral("Two")});
    // Index 1 is the record with ID 2 and Type "2", so the fields, the second radio button,
    // ICON_TYPE and ICON_PATH must all follow that record.
    f.window.TreeView1->select(f.top(1));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("Two"));
    QCOMPARE(f.window.Edit2->text(), QStringLiteral("Two text"));
    QCOMPARE(f.window.Label3->text(), QStringLiteral("Two"));
    QVERIFY(f.window.RDICON2->isChecked());
    QCOMPARE(f.window.ICON_TYPE, 2);
    QCOMPARE(f.window.ICON_PATH, f.window.settings().ICON_PATH2);
    // The flag must be down again by the time the selection has been handled.
    QVERIFY(!f.window.SKIP_FLG);
    QVERIFY(!f.window.NEEDSAVE_FLG);   // selecting changes nothing
    // Going back to the first record proves that the panel is refilled on each change, not just on
    // the first selection.
    f.window.TreeView1->select(f.top(0));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("One"));
    QVERIFY(f.window.RDICON1->isChecked());
}

void TestOutline::selectionWithTableClosedCopiesFromTree()
{
    Fixture f;
    // add() sets only name and description, so the memo is filled beforehand for A and emptied
    // before B. The two items then differ in their comments.
    f.window.Memo1->setPlainText(QStringLiteral("memo"));
    f.add(QStringLiteral("A"), QStringLiteral("a desc"));
    f.window.Memo1->clear();
    f.add(QStringLiteral("B"), QStringLiteral("b desc"));
    f.window.TreeView1->select(f.top(0));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("A"));
    QCOMPARE(f.window.Edit2->text(), QStringLiteral("a desc"));
    QCOMPARE(f.window.Memo1->toPlainText(), QStringLiteral("memo"));
    f.window.TreeView1->select(f.top(1));
    // B has no comments, so selecting it must wipe the memo that A's selection filled. A null
    // QString equals an empty one in this comparison.
    QCOMPARE(f.window.Memo1->toPlainText(), QString());
}

void TestOutline::newItemNeverBorrowsRecord()
{
    Fixture f;
    f.openTable({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    f.window.TreeView1->select(f.top(0));   // record 1 current; the next record number would be 2
    const OutlineItem *added = f.add(QStringLiteral("New"), QStringLiteral("new desc"));
    // The records have IDs 1 to 3. A new item numbered within that range would be taken for one of
    // them when selected, and the panel would show the wrong texts.
    QVERIFY(added->Tag() > 3);
    f.window.TreeView1->select(added);
    QVERIFY(!f.window.document().hasRecord(added));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("New"));
    QCOMPARE(f.window.Edit2->text(), QStringLiteral("new desc"));
    // Reading the file back shows that adding and selecting left the three stored records as they
    // were.
    const QList<QVariantMap> records = readRecords(f.window.CURRFILE_NAME);
    QCOMPARE(records.size(), 3);
    const QStringList names = {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(records[i]["Name"].toString(), names[i]);
}

void TestOutline::clickOnCurrentRowShowsIt()
{
    // The view makes the first row current (not selected) when it gets the focus; a click on
    // that row must still show it and let "Add Item" nest under it.
    Fixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.add(QStringLiteral("Groceries"));
    OutlineTreeView *tree = f.window.TreeView1;
    // NoUpdate moves the current index without selecting anything, which puts the view in the
    // state described above.
    tree->selectionModel()->setCurrentIndex(tree->outline()->indexFromItem(f.top(0)), QItemSelectionModel::NoUpdate);
    // This text must be overwritten by the click; if it is still there afterwards, the click did
    // not show the item.
    f.window.Edit1->setText(QStringLiteral("Milk"));
    const QRect row = tree->visualRect(tree->outline()->indexFromItem(f.top(0)));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("Groceries"));
    QVERIFY(f.window.editor().nextGoesUnderCurrent());
    // The click replaced the field's text, so the name of the new item is typed again.
    f.window.Edit1->setText(QStringLiteral("Milk"));
    f.window.TAddItmBtnClick();
    QCOMPARE(f.top(0)->count(), 1);
}

void TestOutline::deepRowsHoldTheirContent_data()
{
    QTest::addColumn<int>("itemHeight");
    QTest::addColumn<int>("fontSize");

    // The thumbnail is expected to be 4 pixels lower than the item height, which gives 31, 66 and
    // 146 for these three rows.
    QTest::newRow("height 35 font 20") << 35 << 20;
    QTest::newRow("height 70 font 12") << 70 << 12;
    QTest::newRow("height 150 font 25") << 150 << 25;
}

// An outline twelve levels deep, each item with a photo and three lines of comments: at every
// depth the view's row holds the whole laid out row, whose thumbnail and comments box end
// inside the viewport; this still holds after the window is made narrower; the branch arrow
// of a tall expanded row stands level with the name's first line.
void TestOutline::deepRowsHoldTheirContent()
{
    QFETCH(int, itemHeight);
    QFETCH(int, fontSize);

    Fixture f;
    f.window.resize(1150, 750);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // Both settings are changed before any item is added, as the checks below expect the items to
    // be laid out with them.
    f.window.settings().TREEITEM_HEIGHT = itemHeight;
    f.window.settings().FONT_SIZE = fontSize;
    // At 180 pixels high the picture is taller than the largest thumbnail of 146, so it has to be
    // scaled down in each case.
    QImage photo(240, 180, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    const OutlineItem *parent = nullptr;
    for (int level = 1; level <= 12; ++level) {
        // In the first round parent is null, so nothing is selected and the item goes to the top
        // level. After that, the item just made is selected and the next one nests under it.
        f.window.TreeView1->select(parent);
        f.window.Edit1->setText(QStringLiteral("Kitchen renovation %1").arg(level));
        f.window.Edit2->setText(QStringLiteral("A description longer than its column on the screen"));
        f.window.Memo1->setPlainText(QStringLiteral("Flights booked\nCar from Bergen\nFerry from Bodø"));
        f.window.setPanelPhoto(ItemPicture::fromImage(photo));
        f.window.TAddItmBtnClick();
        parent = parent ? parent->child(0) : f.top(0);
    }
    OutlineTreeView *tree = f.window.TreeView1;
    tree->ExpandAll();

    for (int width : {1150, 800}) {
        f.window.resize(width, 750);
        // The new size reaches the view and its row layout through events, so these are handled
        // before any rectangle is read.
        QCoreApplication::processEvents();
        QTest::qWait(50);
        const QFont viewFont = tree->font();
        // Each item has at most one child, so following child(0) visits all twelve levels and
        // stops at the item without children.
        for (const OutlineItem *item = f.top(0); item; item = item->count() ? item->child(0) : nullptr) {
            const QModelIndex index = tree->outline()->indexFromItem(item);
            tree->scrollTo(index);
            const QRect row = tree->visualRect(index);
            // The row starts further right at each level, so the width left for its content
            // shrinks with depth. The deepest row is the tightest case.
            const RowLayout layout(*item, RowLayout::fontOf(*item, viewFont), tree->viewport()->width() - row.left());
            const QString where = QStringLiteral("width %1 level %2").arg(width).arg(item->Level());
            QVERIFY2(row.height() >= layout.height(), qPrintable(where));
            QVERIFY2(row.height() >= itemHeight, qPrintable(where));
            // QRect::bottom() is the last pixel inside the rectangle, so "less than the row's
            // height" means fully inside. A thumbnail 31 high starting at 2 ends at 32, within a
            // row of 35.
            QVERIFY2(layout.photo().height() == itemHeight - 4 && layout.photo().bottom() < row.height(), qPrintable(where));
            QVERIFY2(layout.comments().bottom() < row.height(), qPrintable(where));
            // The layout counts from the row's own left edge, so row.left() is added before
            // comparing with the viewport.
            QVERIFY2(row.left() + layout.comments().right() < tree->viewport()->width(), qPrintable(where));
            QVERIFY2(row.left() + layout.photo().right() < tree->viewport()->width(), qPrintable(where));
        }
    }

    // The arrow: the pixels of the branch column that differ from the row's background at its
    // bottom stand within the band of the name's first line.
    const OutlineItem *expanded = f.top(0);
    const QModelIndex index = tree->outline()->indexFromItem(expanded);
    tree->scrollTo(index);
    // Selecting the child keeps the selection colour off the row that is measured.
    tree->select(expanded->child(0));
    QCoreApplication::processEvents();
    const QRect row = tree->visualRect(index);
    const QImage shot = tree->viewport()->grab().toImage();
    const int band = RowLayout::firstLineBand(*expanded, RowLayout::fontOf(*expanded, tree->font()));
    // If the row were no taller than the band, an arrow in the middle of the row would pass as
    // well and the check would prove nothing.
    QVERIFY(row.height() > band);
    const QRgb background = shot.pixel(row.left() - tree->indentation() / 2, row.bottom() - 1);
    int top = -1;
    int bottom = -1;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left() - tree->indentation(); x < row.left(); ++x) {
            // Compares grey values and ignores differences up to 40, so faint shading does not
            // count as part of the arrow.
            if (qAbs(qGray(shot.pixel(x, y)) - qGray(background)) > 40) {
                // The first differing line is kept as top, while bottom moves on to the last one.
                // Both stay -1 if nothing was drawn.
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    QVERIFY2(top >= 0, "no branch arrow drawn");
    QVERIFY2(top >= row.top() && bottom < row.top() + band,
             qPrintable(QStringLiteral("arrow %1..%2 in row %3, band %4").arg(top).arg(bottom).arg(row.top()).arg(band)));
}

// Supplies main() with an application object, which widgets need. The moc file is included after
// it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
