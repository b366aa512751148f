// Find, links and the item clipboard, tried on the shown main window with the keys and clicks
// a user makes; the outline is loaded from a file and read back after a save.
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "document/ItemTransfer.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "document/RowLayout.h"
#include "outline/FindBar.h"
#include "outline/LinkDialog.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "storage/OutlineSchema.h"
#include "storage/RecordTable.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

// One row of a test outline, in the form that writeOutline() turns into a table record.
struct Record
{
    QString name;
    // The zero-based position at each level, from the top down; its length is the item's level.
    // {0, 1} is the second child of the first top-level item, on level 2.
    QList<int> path;
    QString description;
    QString comments;
    QString link;
    bool photo = false;
};

// Lets a test name only the fields it needs; the others stay empty and writeOutline() then leaves
// them unset.
Record rec(const QString &name, const QList<int> &path, const QString &description = {}, const QString &comments = {},
           const QString &link = {}, bool photo = false)
{
    return {name, path, description, comments, link, photo};
}

// Searches depth first in outline order and does not test the start node itself. If a name occurs
// twice the earlier item is returned: after "Recipes" is pasted under "Other", the top-level one
// is still found. Returns null if there is no match.
const OutlineItem *find(const OutlineItem *node, const QString &name)
{
    for (int i = 0; i < node->count(); ++i) {
        const OutlineItem *child = node->child(i);
        if (ItemParts::name(*child) == name)
            return child;
        if (const OutlineItem *found = find(child, name))
            return found;
    }
    return nullptr;
}

// How far a pixel is from a colour (the largest difference of its three parts).
int distance(const QColor &a, const QColor &b)
{
    // Between the blue and red marks below, the parts differ by 167, 55 and 151, so the distance
    // is 167. A limit of 40 therefore cannot mistake one for the other.
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

// The paths are initialised from root, so root must stay declared above them. The window comes
// after the dialogs and is destroyed before them.
struct Fixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;
    QString file = root.file(QStringLiteral("Files/Home.cds"));
    QString roses = root.file(QStringLiteral("roses.txt"));
    // This path is used as a link but no file is written there, which makes the link of "Shed" a
    // broken one.
    QString gone = root.file(QStringLiteral("gone.txt"));

    // Recipes(Cakes(Crème brûlée),Bread),Garden(Roses,Shed),Other
    Fixture()
    {
        window.FormShow();
        writeBytes(roses, "roses");
        // Parents come before their children, in the order the rows have on screen. Between them
        // the records cover a photo, a description, comments, a web link, a link to an existing
        // file and one to a missing file.
        writeOutline(file, {rec("Recipes", {0}, "Cakes and bread", {}, {}, true), rec("Cakes", {0, 0}),
                            rec("Crème brûlée", {0, 0, 0}, {}, "Sugar on top of the cake"), rec("Bread", {0, 1}),
                            rec("Garden", {1}, {}, {}, "https://example.org/garden"), rec("Roses", {1, 0}, {}, {}, roses),
                            rec("Shed", {1, 1}, {}, {}, gone), rec("Other", {2})});
        window.show();
        window.activateWindow();
        // Key events and focus checks depend on an active window, so the setup waits for that
        // before the outline is opened.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.OpenDataFile(file);
        // The clipboard outlives a single test, so content left by an earlier one is removed.
        QGuiApplication::clipboard()->clear();
    }

    // Static, so that a test can write a second outline to another path without touching the one
    // that is open.
    static void writeOutline(const QString &path, const QList<Record> &records)
    {
        QDir().mkpath(QFileInfo(path).path());
        RecordTable table;
        table.setFieldDefs(OutlineSchema::fields());
        table.setFileName(path);
        table.createDataSet();
        for (const Record &r : records) {
            table.append();
            table.setValue(QStringLiteral("Name"), r.name);
            table.setValue(QStringLiteral("Level"), int(r.path.size()));
            table.setValue(QStringLiteral("Type"), QStringLiteral("1"));
            // One column per level: the path {0, 1} gives Level 2, Index1 = 0 and Index2 = 1.
            for (int i = 0; i < r.path.size(); ++i)
                table.setValue(QStringLiteral("Index%1").arg(i + 1), r.path[i]);
            if (!r.description.isEmpty())
                table.setValue(QStringLiteral("Description"), r.description);
            if (!r.comments.isEmpty())
                table.setValue(QStringLiteral("Comments"), r.comments);
            if (!r.link.isEmpty())
                table.setValue(QStringLiteral("UrlPath"), r.link);
            if (r.photo) {
                // The unusual size of 24 by 16 is what the paste tests look for to tell that the
                // picture came through.
                QImage photo(24, 16, QImage::Format_RGB32);
                photo.fill(Qt::green);
                table.setPicture(QStringLiteral("Photo"), photo);
            }
            table.post();
        }
        table.close();
    }

    OutlineTreeView *tree() const { return window.TreeView1; }
    OutlineModel *model() const { return window.document().model(); }
    // Searches anew on each call. Tests use this after an undo, a save or a newly opened file,
    // where a pointer kept from before may no longer belong to the outline.
    const OutlineItem *item(const QString &name) const { return find(model()->root(), name); }
    QString outline() const { return shape(model()->root()); }
    FindBar *bar() const { return window.findBar(); }

    QRect rowOf(const OutlineItem *item) const { return tree()->visualRect(model()->indexFromItem(item)); }
    // Scrolls first, because a click outside the visible part of the viewport would not reach the
    // row. The final check reports a click that selected something else, but ends only this helper
    // and not the calling test.
    void click(const OutlineItem *item)
    {
        tree()->scrollTo(model()->indexFromItem(item));
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, rowOf(item).topLeft() + QPoint(60, 10));
        QCOMPARE(tree()->Selected(), item);
    }
    // A key pressed while the tree has the focus.
    void treeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        // Earlier steps may have left the focus in the find bar or a field, so it is moved to the
        // tree first. Ctrl is the default modifier; plain keys such as F3 must pass
        // Qt::NoModifier.
        tree()->setFocus();
        QTest::keyClick(tree(), key, modifiers);
    }
    // A point of the row that no part of the item paints (its lower left corner).
    QColor rowBackground(const OutlineItem *item) const
    {
        const QRect row = rowOf(item);
        return tree()->viewport()->grab().toImage().pixelColor(row.left() + 3, row.bottom() - 3);
    }
    // The colour under the item's icon, where the link mark stands.
    QColor linkMark(const OutlineItem *item) const
    {
        const QImage image = tree()->viewport()->grab().toImage();
        const QRect row = rowOf(item);
        const RowLayout layout(*item, RowLayout::fontOf(*item, tree()->font()), row.width());
        const QRect icon = layout.icon().translated(row.topLeft());
        // The strongest colour along the mark's middle line.
        QColor strongest(Qt::white);
        // Looks at 19 columns and 8 lines just below the icon and keeps the most saturated pixel,
        // since the smoothed edges of a thin mark are paler than its own colour. The search starts
        // from white, which has no saturation, so a row without a mark gives a nearly colourless
        // result.
        for (int x = icon.left(); x <= icon.left() + 18; ++x) {
            for (int y = icon.bottom() + 3; y <= icon.bottom() + 10; ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c.saturation() > strongest.saturation())
                    strongest = c;
            }
        }
        return strongest;
    }
    bool save()
    {
        // The answers are lined up before the click, because the dialogs ask for them while the
        // save is running.
        dialogs.answerFile(file);
        dialogs.answerQuestion(true);
        window.TSaveBtn->click();
        // The cleared flag is taken as the sign that the save went through.
        return !window.NEEDSAVE_FLG;
    }
    // Reads the file from disk on each call, so it shows what was saved and not what is in memory.
    // The level is needed as well as the name because a pasted copy has the same name as its
    // original. Without a match the map is empty and its values read as empty.
    QVariantMap record(const QString &name, int level) const
    {
        for (const QVariantMap &r : readRecords(file)) {
            if (r[QStringLiteral("Name")].toString() == name && r[QStringLiteral("Level")].toInt() == level)
                return r;
        }
        return {};
    }
};

// The colours expected for a link that can be followed and for one whose file is missing.
const QColor kBlueMark(0x1f, 0x5f, 0xbf);
const QColor kRedMark(0xc6, 0x28, 0x28);

} // namespace

// The slots are independent of each other: each starts with a new Fixture and so with the same
// eight items.
class TestOutlineActions : public QObject
{
    Q_OBJECT
private slots:
    void findAsYouType();
    void findNextAndPrevious();
    void escapeClosesAndKeepsSelection();
    void findCountFollowsEdits();

    void linkMarksOnRows();
    void linkInTooltipAndStatusBar();
    void editLinkDialog();
    void browseForLinkedFile();

    void copyAndPasteBranch();
    void cutAndPasteAtTopLevel();
    void pasteIntoAnotherOutline();
    void pastePlainText();
    void textFieldsKeepTheirKeys();
    void pastePastLevelsRefused();
};

// ---- Find ----

void TestOutlineActions::findAsYouType()
{
    Fixture f;
    // With everything closed and another item selected, the search has to open the branch and move
    // the selection by itself.
    f.tree()->collapseAll();
    f.click(f.item(QStringLiteral("Other")));
    f.treeKey(Qt::Key_F);
    QVERIFY(f.bar()->isVisible());
    QVERIFY(f.bar()->FindEdit->hasFocus());

    // A match three levels down in a closed branch: selected, its branch opened, in view.
    QTest::keyClicks(f.bar()->FindEdit, QStringLiteral("SUGAR"));
    // "SUGAR" occurs only in the comments of this item, in different case, so finding it shows
    // that comments are searched and case is ignored.
    const OutlineItem *creme = f.item(QStringLiteral("Crème brûlée"));
    QCOMPARE(f.tree()->Selected(), creme);
    QVERIFY(f.tree()->isExpanded(f.model()->indexFromItem(f.item(QStringLiteral("Recipes")))));
    QVERIFY(f.tree()->isExpanded(f.model()->indexFromItem(f.item(QStringLiteral("Cakes")))));
    // The whole row must lie inside the viewport, so a match that is only partly scrolled into
    // view fails.
    QVERIFY(f.tree()->viewport()->rect().contains(f.rowOf(creme)));
    QCOMPARE(f.bar()->CountLabel->text(), QStringLiteral("1 of 1"));
    QCOMPARE(f.window.Edit1->text(), QStringLiteral("Crème brûlée"));   // the panel follows

    // Accents typed or not, in names, descriptions and comments; the first match is selected.
    QTest::keyClick(f.bar()->FindEdit, Qt::Key_A, Qt::ControlModifier);
    // Typing replaces the old text, which Ctrl+A has selected. "cake" is in the description of
    // Recipes, the name of Cakes and the comments of Crème brûlée, which makes three matches.
    QTest::keyClicks(f.bar()->FindEdit, QStringLiteral("cake"));
    QCOMPARE(f.tree()->Selected(), f.item(QStringLiteral("Recipes")));
    QCOMPARE(f.bar()->CountLabel->text(), QStringLiteral("1 of 3"));
    // Matches are highlighted; other rows are not.
    const QColor match = f.rowBackground(f.item(QStringLiteral("Cakes")));
    const QColor plain = f.rowBackground(f.item(QStringLiteral("Bread")));
    // A highlighted row is clearly more red than blue, while an ordinary one is close to grey.
    // Cakes matches but is not the selected item, so the colour measured is the highlight and not
    // the selection.
    QVERIFY2(match.red() - match.blue() > 40, qPrintable(match.name()));
    QVERIFY2(qAbs(plain.red() - plain.blue()) < 10, qPrintable(plain.name()));

    // Links are searched too.
    QTest::keyClick(f.bar()->FindEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.bar()->FindEdit, QStringLiteral("example.org/GARDEN"));
    QCOMPARE(f.tree()->Selected(), f.item(QStringLiteral("Garden")));
    // These letters are added to the text already in the field, which turns a hit into a miss. The
    // selection must then stay where the last match put it.
    QTest::keyClicks(f.bar()->FindEdit, QStringLiteral("zzz"));
    QCOMPARE(f.bar()->CountLabel->text(), QStringLiteral("No matches"));
    QCOMPARE(f.tree()->Selected(), f.item(QStringLiteral("Garden")));
}

void TestOutlineActions::findNextAndPrevious()
{
    Fixture f;
    f.treeKey(Qt::Key_F);
    QTest::keyClicks(f.bar()->FindEdit, QStringLiteral("cake"));
    // Checks the selected item and the counter together, as they must move in step. A failure in
    // here leaves only the lambda, so later steps still run.
    const auto expect = [&](const char *name, const char *count) {
        QCOMPARE(ItemParts::name(*f.tree()->Selected()), QString::fromUtf8(name));
        QCOMPARE(f.bar()->CountLabel->text(), QString::fromLatin1(count));
    };
    expect("Recipes", "1 of 3");
    // Return and F3 both go forward, and Shift turns either of them back.
    QTest::keyClick(f.bar()->FindEdit, Qt::Key_Return);
    expect("Cakes", "2 of 3");
    QTest::keyClick(f.bar()->FindEdit, Qt::Key_F3);
    expect("Crème brûlée", "3 of 3");
    QTest::keyClick(f.bar()->FindEdit, Qt::Key_F3);
    expect("Recipes", "1 of 3");   // round again
    // Going back from the first match must wrap to the last one, just as going forward from the
    // last wrapped to the first.
    QTest::keyClick(f.bar()->FindEdit, Qt::Key_F3, Qt::ShiftModifier);
    expect("Crème brûlée", "3 of 3");
    QTest::keyClick(f.bar()->FindEdit, Qt::Key_Return, Qt::ShiftModifier);
    expect("Cakes", "2 of 3");

    // F3 works from the tree too, and goes on from an item selected by hand.
    f.click(f.item(QStringLiteral("Bread")));
    // Bread is not a match, so the counter has no position to show and gives just the total.
    QCOMPARE(f.bar()->CountLabel->text(), QStringLiteral("3 matches"));
    // The search goes on from the selected row. All three matches lie above Bread, so the next one
    // is found by wrapping round to Recipes.
    f.treeKey(Qt::Key_F3, Qt::NoModifier);
    expect("Recipes", "1 of 3");
    f.treeKey(Qt::Key_F3, Qt::ShiftModifier);
    expect("Crème brûlée", "3 of 3");
    QTest::mouseClick(f.bar()->NextBtn, Qt::LeftButton);
    expect("Recipes", "1 of 3");
    QTest::mouseClick(f.bar()->PreviousBtn, Qt::LeftButton);
    expect("Crème brûlée", "3 of 3");
}

void TestOutlineActions::escapeClosesAndKeepsSelection()
{
    Fixture f;
    f.treeKey(Qt::Key_F);
    QTest::keyClicks(f.bar()->FindEdit, QStringLiteral("cake"));
    // Moves on to the second match, so that the selection kept after closing differs from what a
    // new search would pick.
    QTest::keyClick(f.bar()->FindEdit, Qt::Key_Return);
    const OutlineItem *cakes = f.item(QStringLiteral("Cakes"));
    QTest::keyClick(f.bar()->FindEdit, Qt::Key_Escape);
    QVERIFY(!f.bar()->isVisible());
    QCOMPARE(f.tree()->Selected(), cakes);
    QVERIFY(f.tree()->hasFocus());
    // Recipes still matches the text in the field, but with the bar closed its row must have lost
    // the highlight.
    const QColor recipes = f.rowBackground(f.item(QStringLiteral("Recipes")));
    QVERIFY2(qAbs(recipes.red() - recipes.blue()) < 10, qPrintable(recipes.name()));

    // F3 with the bar closed brings it back with the same text and goes to the next match.
    f.treeKey(Qt::Key_F3, Qt::NoModifier);
    QVERIFY(f.bar()->isVisible());
    // Cakes was still selected, so the next match is the third one. A search started afresh would
    // have landed on Recipes.
    QCOMPARE(f.tree()->Selected(), f.item(QStringLiteral("Crème brûlée")));
    QCOMPARE(f.bar()->CountLabel->text(), QStringLiteral("3 of 3"));
    // Escape in the tree closes it too; Ctrl+F opens it with the text selected for a new search.
    f.treeKey(Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(!f.bar()->isVisible());
    f.treeKey(Qt::Key_F);
    QVERIFY(f.bar()->FindEdit->hasFocus());
    // With the old text selected, the first key typed replaces it.
    QCOMPARE(f.bar()->FindEdit->selectedText(), QStringLiteral("cake"));
}

void TestOutlineActions::findCountFollowsEdits()
{
    Fixture f;
    f.treeKey(Qt::Key_F);
    QTest::keyClicks(f.bar()->FindEdit, QStringLiteral("cake"));
    QCOMPARE(f.bar()->CountLabel->text(), QStringLiteral("1 of 3"));
    // The item is added through the document and not the panel, so the find bar has to learn of it
    // from the change itself.
    ItemValue tin;
    tin.name = QStringLiteral("Cake tin");
    f.window.document().addItem(tin, f.item(QStringLiteral("Other")));
    // The counter may be brought up to date a little later, so the check is repeated while events
    // are handled.
    QTRY_COMPARE(f.bar()->CountLabel->text(), QStringLiteral("1 of 4"));
    // Removing Cakes takes Crème brûlée with it, so two matches go at once and 4 becomes 2:
    // Recipes and Cake tin.
    f.window.document().removeItem(f.item(QStringLiteral("Cakes")));
    QTRY_COMPARE(f.bar()->CountLabel->text(), QStringLiteral("1 of 2"));
}

// ---- Links ----

void TestOutlineActions::linkMarksOnRows()
{
    Fixture f;
    // Puts the selection on a row that is not measured, so its colour cannot be mistaken for a
    // mark.
    f.click(f.item(QStringLiteral("Other")));
    // A web address counts as good by its form, and Roses is good because its file exists. Shed
    // points to a file that does not, and Bread has no link and so no mark.
    QVERIFY(distance(f.linkMark(f.item(QStringLiteral("Garden"))), kBlueMark) < 40);
    QVERIFY(distance(f.linkMark(f.item(QStringLiteral("Roses"))), kBlueMark) < 40);
    QVERIFY(distance(f.linkMark(f.item(QStringLiteral("Shed"))), kRedMark) < 40);
    QVERIFY(f.linkMark(f.item(QStringLiteral("Bread"))).saturation() < 30);
    // A linked file that goes away is shown as broken.
    QVERIFY(QFile::remove(f.roses));
    // Nothing in the outline has changed, so the view is asked to repaint. The state of the file
    // has to be looked up again for the mark to turn red.
    f.tree()->viewport()->update();
    QVERIFY(distance(f.linkMark(f.item(QStringLiteral("Roses"))), kRedMark) < 40);
}

void TestOutlineActions::linkInTooltipAndStatusBar()
{
    Fixture f;
    const QString garden = QStringLiteral("https://example.org/garden");
    f.click(f.item(QStringLiteral("Garden")));
    QCOMPARE(f.window.Label1->text(), garden);

    // Hovering a row shows its link; a row without one shows the selected item's again.
    QWidget *viewport = f.tree()->viewport();
    // The same offset into the row that click() uses, so the pointer is over the item and not over
    // the branch column.
    const QPoint shed = f.rowOf(f.item(QStringLiteral("Shed"))).topLeft() + QPoint(60, 10);
    QTest::mouseMove(viewport, shed);
    QTRY_COMPARE(f.window.Label1->text(), f.gone + QStringLiteral(" (not found)"));
    // The tooltip event is sent directly, which avoids waiting for the hover delay. It needs the
    // point both within the viewport and on the screen.
    QHelpEvent tip(QEvent::ToolTip, shed, viewport->mapToGlobal(shed));
    QApplication::sendEvent(viewport, &tip);
    // The tooltip holds the item's whole texts, its link last.
    QTRY_VERIFY(QToolTip::text().contains((f.gone + QStringLiteral(" (not found)")).toHtmlEscaped()));
    // The name is set in bold by markup. The tooltip is therefore rich text, which is why the link
    // is compared in its escaped form.
    QVERIFY(QToolTip::text().contains(QStringLiteral("<b>Shed</b>")));
    // Garden is still the selected item, so its link has to come back once the pointer is over a
    // row without one.
    QTest::mouseMove(viewport, f.rowOf(f.item(QStringLiteral("Bread"))).topLeft() + QPoint(60, 10));
    QTRY_COMPARE(f.window.Label1->text(), garden);

    // Selecting an item without a link clears it; a message of an earlier action does not stay
    // past a change of selection, and the selected item's link shows.
    f.click(f.item(QStringLiteral("Other")));
    QCOMPARE(f.window.Label1->text(), QString());
    // Written by hand in place of a real refusal, to leave a message behind for the next selection
    // to clear.
    f.window.Label1->setText(QStringLiteral("Folder Name cannot be Blank."));
    f.click(f.item(QStringLiteral("Bread")));
    QCOMPARE(f.window.Label1->text(), QString());
    f.window.Label1->setText(QStringLiteral("Folder Name cannot be Blank."));
    f.click(f.item(QStringLiteral("Garden")));
    QCOMPARE(f.window.Label1->text(), garden);
}

void TestOutlineActions::editLinkDialog()
{
    Fixture f;
    const OutlineItem *other = f.item(QStringLiteral("Other"));
    f.click(other);
    f.window.EditLinkClick();
    // The call above returns while the dialog is still open, so the dialog can be looked up as a
    // child of the window and worked with from here.
    auto *dialog = f.window.findChild<LinkDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    // The window's keys do nothing while the dialog is open.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog->LinkEdit, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!f.bar()->isVisible());

    // Anything but a web address or an existing file or folder is refused; the dialog stays.
    QTest::keyClicks(dialog->LinkEdit, QStringLiteral("ftp://example.org/file"));
    QTest::keyClick(dialog->LinkEdit, Qt::Key_Return);
    // The whole list is compared, so exactly one warning must have been shown so far.
    QCOMPARE(f.dialogs.warnings(),
             QStringList{"A link is a web address (http://, https:// or mailto:) or an existing file or folder."});
    QVERIFY(dialog->isVisible());
    QVERIFY(ItemParts::link(*other).isEmpty());

    // Selects the refused text first, so that the new address replaces it.
    QTest::keyClick(dialog->LinkEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->LinkEdit, QStringLiteral("https://example.org/other"));
    QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // A closed dialog is deleted through the event loop, so the test waits until the window has no
    // such child. The next lookup then cannot return the old one.
    QTRY_VERIFY(!f.window.findChild<LinkDialog *>());
    QCOMPARE(ItemParts::link(*other), QStringLiteral("https://example.org/other"));
    QCOMPARE(f.window.Label1->text(), QStringLiteral("https://example.org/other"));
    QVERIFY(f.window.NEEDSAVE_FLG);

    // Cancel keeps the link; an emptied field removes it.
    f.window.EditLinkClick();
    // Opening makes a new dialog each time, so the pointer must be fetched again; the earlier one
    // has been deleted.
    dialog = f.window.findChild<LinkDialog *>();
    QCOMPARE(dialog->LinkEdit->text(), QStringLiteral("https://example.org/other"));
    // The field is changed before Escape, so there is something for the cancel to throw away.
    QTest::keyClicks(dialog->LinkEdit, QStringLiteral("mailto:ann@example.org"));
    QTest::keyClick(dialog->LinkEdit, Qt::Key_Escape);
    QTRY_VERIFY(!f.window.findChild<LinkDialog *>());
    QCOMPARE(ItemParts::link(*other), QStringLiteral("https://example.org/other"));
    // The cancelled address must not reach the file either, which the record read back after the
    // save confirms.
    QVERIFY(f.save());
    QCOMPARE(f.record(QStringLiteral("Other"), 1)["UrlPath"].toString(), QStringLiteral("https://example.org/other"));

    f.click(f.item(QStringLiteral("Other")));
    f.window.EditLinkClick();
    dialog = f.window.findChild<LinkDialog *>();
    // One press of Delete empties the field only because the dialog opens with the whole link
    // selected.
    QTest::keyClick(dialog->LinkEdit, Qt::Key_Delete);
    QTest::keyClick(dialog->LinkEdit, Qt::Key_Return);
    QTRY_VERIFY(!f.window.findChild<LinkDialog *>());
    QVERIFY(ItemParts::link(*f.item(QStringLiteral("Other"))).isEmpty());

    // A link whose file has gone stays as it is when OK is pressed without a change.
    f.click(f.item(QStringLiteral("Shed")));
    f.window.EditLinkClick();
    // The path no longer exists and would be refused if it were entered as a new link. It is
    // accepted here because the text was not changed.
    QTest::keyClick(f.window.findChild<LinkDialog *>()->LinkEdit, Qt::Key_Return);
    QTRY_VERIFY(!f.window.findChild<LinkDialog *>());
    QCOMPARE(ItemParts::link(*f.item(QStringLiteral("Shed"))), f.gone);
    // The one warning is still the one for the ftp address, so neither the removal nor the
    // unchanged link added another.
    QCOMPARE(f.dialogs.warnings().size(), 1);
}

void TestOutlineActions::browseForLinkedFile()
{
    Fixture f;
    const QString notes = f.root.file(QStringLiteral("notes.txt"));
    // The file has to exist, because OK refuses a path that leads nowhere.
    writeBytes(notes, "notes");
    const OutlineItem *bread = f.item(QStringLiteral("Bread"));
    f.click(bread);
    f.window.EditLinkClick();
    auto *dialog = f.window.findChild<LinkDialog *>();
    QVERIFY(dialog);
    f.dialogs.answerFile(notes);
    QTest::mouseClick(dialog->BrowseBtn, Qt::LeftButton);
    // Browsing fills the field and nothing more; the item gets the link when OK is pressed.
    QCOMPARE(dialog->LinkEdit->text(), notes);
    QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!f.window.findChild<LinkDialog *>());
    QCOMPARE(ItemParts::link(*bread), notes);
    // An unsaved change: the file keeps the link it had until a save.
    QVERIFY(f.window.NEEDSAVE_FLG);
    QVERIFY(f.record(QStringLiteral("Bread"), 2)["UrlPath"].toString() != notes);

    // A folder, chosen with Folder; the folder dialog starts where the link points.
    f.window.EditLinkClick();
    dialog = f.window.findChild<LinkDialog *>();
    f.dialogs.answerFolder(f.root.file(QStringLiteral("Files")));
    QTest::mouseClick(dialog->FolderBtn, Qt::LeftButton);
    QCOMPARE(f.dialogs.shown.last().kind, ScriptedDialogs::Shown::Folder);
    // The current link is notes.txt in the root folder, so the dialog has to start in the folder
    // that holds this file.
    QCOMPARE(f.dialogs.shown.last().request.folder, f.root.path());
    QCOMPARE(dialog->LinkEdit->text(), f.root.file(QStringLiteral("Files")));
    QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!f.window.findChild<LinkDialog *>());
    QCOMPARE(ItemParts::link(*bread), f.root.file(QStringLiteral("Files")));
}

// ---- Copy, cut and paste ----

void TestOutlineActions::copyAndPasteBranch()
{
    Fixture f;
    const OutlineItem *recipes = f.item(QStringLiteral("Recipes"));
    f.click(recipes);
    f.treeKey(Qt::Key_C);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The clipboard carries two forms: one of the application's own for pasting whole items, and
    // plain text for other programs.
    QVERIFY(data->hasFormat(ItemTransfer::MimeType));
    // In the text form a tab stands for each level below the copied item, and a description
    // follows its name after a dash. The comments of Crème brûlée are left out.
    QCOMPARE(data->text(), QStringLiteral("Recipes \u2014 Cakes and bread\n\tCakes\n\t\tCrème brûlée\n\tBread\n"));
    QVERIFY(!f.window.NEEDSAVE_FLG);

    f.click(f.item(QStringLiteral("Other")));
    f.treeKey(Qt::Key_V);
    QCOMPARE(f.outline(), QStringLiteral("Recipes(Cakes(Crème brûlée),Bread),Garden(Roses,Shed),"
                                         "Other(Recipes(Cakes(Crème brûlée),Bread))"));
    const OutlineItem *copy = f.item(QStringLiteral("Other"))->child(0);
    QCOMPARE(f.tree()->Selected(), copy);
    QVERIFY(f.tree()->isExpanded(f.model()->indexFromItem(copy->child(0))));
    QCOMPARE(ItemParts::description(*copy), QStringLiteral("Cakes and bread"));
    // The picture and the comments are not part of the plain text, so finding them here shows that
    // the paste used the application's own form.
    QCOMPARE(ItemParts::photo(*copy).image().size(), QSize(24, 16));
    QCOMPARE(ItemParts::comments(*copy->child(0)->child(0)), QStringLiteral("Sugar on top of the cake"));
    // The copy needs a number of its own; with the same Tag, the two items could not be told apart
    // by it.
    QVERIFY(copy->Tag() != recipes->Tag());
    QVERIFY(f.window.NEEDSAVE_FLG);

    // The paste is one undo step.
    const QString pasted = f.outline();
    QCOMPARE(f.window.undoAction()->text(), QStringLiteral("Undo Paste \"Recipes\""));
    f.treeKey(Qt::Key_Z);
    QCOMPARE(f.outline(), QStringLiteral("Recipes(Cakes(Crème brûlée),Bread),Garden(Roses,Shed),Other"));
    // Undoing the only change leads back to the state that was loaded, so there is nothing left to
    // save.
    QVERIFY(!f.window.NEEDSAVE_FLG);
    f.treeKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.outline(), pasted);
    // The undo took the pasted item out, so the pointer is fetched again after the redo and not
    // used from before.
    copy = f.item(QStringLiteral("Other"))->child(0);

    QVERIFY(f.save());
    // Level 2 picks the copy; the original on level 1 is checked at the end to show that it was
    // left unchanged.
    const QVariantMap saved = f.record(QStringLiteral("Recipes"), 2);
    // The full path is made of the names from the top level down, joined by "^".
    QCOMPARE(saved["FullPath"].toString(), QStringLiteral("Other^Recipes"));
    QCOMPARE(saved["Description"].toString(), QStringLiteral("Cakes and bread"));
    QVERIFY(!saved["Photo"].toByteArray().isEmpty());
    // The copied item sits on level 4, below Other, Recipes and Cakes.
    QCOMPARE(f.record(QStringLiteral("Crème brûlée"), 4)["Comments"].toString(),
             QStringLiteral("Sugar on top of the cake"));
    QCOMPARE(f.record(QStringLiteral("Recipes"), 1)["Description"].toString(), QStringLiteral("Cakes and bread"));
}

void TestOutlineActions::cutAndPasteAtTopLevel()
{
    Fixture f;
    f.click(f.item(QStringLiteral("Garden")));
    f.treeKey(Qt::Key_X);
    QCOMPARE(f.outline(), QStringLiteral("Recipes(Cakes(Crème brûlée),Bread),Other"));
    // The cut item was the selected one, and no neighbour takes its place. The panel is emptied
    // along with the selection.
    QVERIFY(!f.tree()->Selected());
    QVERIFY(f.window.Edit1->text().isEmpty());
    QVERIFY(f.dialogs.questions().isEmpty());   // a cut asks nothing: the branch is on the clipboard

    QCOMPARE(f.window.undoAction()->text(), QStringLiteral("Undo Cut \"Garden\""));
    // With nothing selected the branch goes to the end of the top level, so Garden now stands
    // after Other and not in its old place.
    f.treeKey(Qt::Key_V);
    QCOMPARE(f.outline(), QStringLiteral("Recipes(Cakes(Crème brûlée),Bread),Other,Garden(Roses,Shed)"));
    QCOMPARE(ItemParts::link(*f.item(QStringLiteral("Roses"))), f.roses);
    QVERIFY(f.save());
    // The link to the missing file must survive the cut, the paste and the save, even though it is
    // broken.
    QCOMPARE(f.record(QStringLiteral("Shed"), 2)["UrlPath"].toString(), f.gone);
}

void TestOutlineActions::pasteIntoAnotherOutline()
{
    Fixture f;
    f.click(f.item(QStringLiteral("Recipes")));
    f.treeKey(Qt::Key_C);
    const QString second = f.root.file(QStringLiteral("Files/Second.cds"));
    Fixture::writeOutline(second, {rec("Plans", {0})});
    // Opening the second file replaces the outline the branch came from, so the clipboard must
    // hold the branch itself and not refer to the old items.
    f.window.OpenDataFile(second);
    QCOMPARE(f.outline(), QStringLiteral("Plans"));
    f.click(f.item(QStringLiteral("Plans")));
    f.treeKey(Qt::Key_V);
    QCOMPARE(f.outline(), QStringLiteral("Plans(Recipes(Cakes(Crème brûlée),Bread))"));
    QCOMPARE(ItemParts::photo(*f.item(QStringLiteral("Recipes"))).image().size(), QSize(24, 16));
}

void TestOutlineActions::pastePlainText()
{
    Fixture f;
    // A leading tab puts a line under the one above it. The text also has one Windows line end and
    // a blank line, which must leave neither a stray character in "Bread" nor an item without a
    // name.
    QGuiApplication::clipboard()->setText(QStringLiteral("Groceries\n\tMilk\n\tBread\r\n\nChores\n"));
    f.click(f.item(QStringLiteral("Other")));
    f.treeKey(Qt::Key_V);
    // Lines without a tab become children of the selected item, so Groceries and Chores are both
    // directly under Other.
    QCOMPARE(shape(f.item(QStringLiteral("Other"))), QStringLiteral("Groceries(Milk,Bread),Chores"));
    QCOMPARE(ItemParts::name(*f.tree()->Selected()), QStringLiteral("Groceries"));

    // A line longer than a name holds is shortened, and the status bar says so.
    const QString longLine = QString(30, QLatin1Char('x')) + QLatin1Char(' ') + QString(30, QLatin1Char('y'));
    QGuiApplication::clipboard()->setText(longLine);
    f.click(f.item(QStringLiteral("Other")));
    f.treeKey(Qt::Key_V);
    const OutlineItem *pasted = f.tree()->Selected();
    // The name is cut at the space and ends in an ellipsis. The complete line goes into the
    // comments, so no text is lost.
    QCOMPARE(ItemParts::name(*pasted), QString(30, QLatin1Char('x')) + QChar(0x2026));
    QCOMPARE(ItemParts::comments(*pasted), longLine);
    QVERIFY(f.window.Label1->text().startsWith(QStringLiteral("A pasted line was longer than a name holds")));
}

void TestOutlineActions::textFieldsKeepTheirKeys()
{
    Fixture f;
    f.click(f.item(QStringLiteral("Other")));
    // An item is selected in the tree while the focus is in a text field, so the copy and paste
    // keys could mean either. They must go to the field.
    f.window.Edit2->setFocus();
    QTest::keyClicks(f.window.Edit2, QStringLiteral("plain words"));
    QTest::keyClick(f.window.Edit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.window.Edit2, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("plain words"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(ItemTransfer::MimeType));
    // Ends the selection and moves to the end of the text; otherwise the paste would replace the
    // words and not double them.
    QTest::keyClick(f.window.Edit2, Qt::Key_End);
    QTest::keyClick(f.window.Edit2, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.window.Edit2->text(), QStringLiteral("plain wordsplain words"));
    // The fixture loads eight items, so the paste into the field must not have added one to the
    // outline.
    QCOMPARE(f.model()->totalCount(), 8);
}

void TestOutlineActions::pastePastLevelsRefused()
{
    Fixture f;
    const OutlineItem *deep = f.item(QStringLiteral("Other"));
    // Other is on level 1 and the loop adds levels 2 to 11 beneath it, so deep ends on level 11
    // with room for one more level.
    for (int level = 2; level <= 11; ++level) {
        ItemValue value;
        value.name = QStringLiteral("L%1").arg(level);
        deep = f.window.document().addItem(value, deep);
    }
    // The new items lie in closed branches, and a row has to be visible before it can be clicked.
    f.tree()->ExpandAll();
    f.click(f.item(QStringLiteral("Cakes")));   // a branch of two levels
    f.treeKey(Qt::Key_C);
    f.click(deep);
    f.treeKey(Qt::Key_V);
    // Cakes with its child needs two levels, and 11 + 2 = 13 is over the limit of 12. The paste is
    // refused as a whole: the part that would have fitted is not added either.
    QCOMPARE(f.dialogs.warnings(), QStringList{"An outline holds at most 12 levels."});
    QCOMPARE(deep->count(), 0);
    // One level fits.
    f.click(f.item(QStringLiteral("Bread")));
    f.treeKey(Qt::Key_C);
    f.click(deep);
    f.treeKey(Qt::Key_V);
    QCOMPARE(shape(deep), QStringLiteral("Bread"));
    // Bread has no children, so 11 + 1 = 12 just reaches the limit and is allowed.
    QCOMPARE(deep->child(0)->Level(), 12);
}

QTEST_MAIN(TestOutlineActions)
#include "tst_outlineactions.moc"
