// The main window as a whole: its tool bar at every width, its minimum size, the status bar, the
// hints of its controls, the labels under the name field and the panel photo.
#include "TestSupport.h"

#include "app/FoldingToolBar.h"
#include "app/TOutline1.h"
#include "document/OutlineModel.h"
#include "outline/OutlineTreeView.h"
#include "platform/LinkOpener.h"
#include "platform/ScriptedDialogs.h"
#include "print/TPrntOutLne1.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QToolButton>
#include <QtTest>

namespace {

// Members are constructed in the order they are declared and destroyed in reverse, so the
// temporary root and the scripted dialogs exist before the window is built and outlive it. Keep
// the window last.
struct Fixture
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;

    // The window has to be shown, because isVisible() is false for every child of a hidden window
    // and many tests ask for it. An exposure that times out gives only a warning and the test goes
    // on.
    Fixture()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("main window not exposed");
    }

    // Takes the user's route, name field then the Add handler, and returns the last top-level
    // item. Callers therefore rely on the new item being appended at the end of the top level.
    const OutlineItem *add(const QString &name)
    {
        window.Edit1->setText(name);
        window.TAddItmBtnClick();
        return window.TreeView1->outline()->topItem(window.TreeView1->Count() - 1);
    }

    // The cast is unchecked, so it holds only while ToolBar1 really is a FoldingToolBar.
    FoldingToolBar *toolBar() const { return static_cast<FoldingToolBar *>(window.ToolBar1); }

    // Only direct children are taken, so all the geometries share the bar's coordinates and can be
    // compared with each other. Folded buttons are hidden and drop out here.
    QList<QWidget *> shownToolBarControls() const
    {
        QList<QWidget *> shown;
        for (QWidget *child : window.ToolBar1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                shown.append(child);
        }
        return shown;
    }
};

// Fails the test when two of the widgets overlap or one leaves its parent.
void verifyApart(const QList<QWidget *> &widgets)
{
    // Geometries are relative to the parent, so the widgets must be non-null and share one parent.
    // Each pair is compared once. Touching is allowed: a button at x 96 with width 80 covers
    // columns 96 to 175, and a neighbour starting at 176 does not intersect it. A failing check
    // returns from this function only; the caller runs on, though the test is already marked as
    // failed.
    for (int i = 0; i < widgets.size(); ++i) {
        const QWidget *a = widgets[i];
        QVERIFY2(a->parentWidget()->rect().contains(a->geometry()), qPrintable(a->objectName() + " leaves its bar"));
        for (int j = i + 1; j < widgets.size(); ++j) {
            const QWidget *b = widgets[j];
            QVERIFY2(!a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + " overlaps " + b->objectName()));
        }
    }
}

// Writes a one-colour picture of 40 by 30 pixels and returns the path it was given, so the call
// can stand directly as a dialog's answer.
QString pngFile(const QString &path, const QColor &color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    image.save(path, "PNG");
    return path;
}

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with its _data function by name. Every
// test builds its own Fixture, so no window state passes from one to the next.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void toolBarAtEveryWidth_data();
    void toolBarAtEveryWidth();
    void foldedButtonRunsFromMenu();
    void minimumSizeKeepsEverythingReachable();
    void sizeGripShown();
    void windowHasProgramIcon();
    void everyControlHasItsOwnHint();
    void statusMessageDoesNotOutliveSelection();
    void photoPathUnderName();
    void panelPhotoFramedWithPlaceholder();
};

void TestMainWindow::toolBarAtEveryWidth_data()
{
    // The second column is the number of buttons expected in the overflow menu at that window
    // width.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("folded");
    QTest::newRow("design size and more") << 1150 << 0;
    QTest::newRow("design client width") << 1134 << 0;
    QTest::newRow("too narrow for Print: Go and Print fold") << 1000 << 2;
    QTest::newRow("800 wide") << 800 << 5;
    QTest::newRow("minimum width") << 640 << 6;
}

// No two controls of the tool bar overlap at any width; what does not fit is in the "»" menu,
// and Options, Help and Quit stay at the right edge.
void TestMainWindow::toolBarAtEveryWidth()
{
    QFETCH(int, width);
    QFETCH(int, folded);
    Fixture f;
    f.window.resize(width, 600);
    // A resize below the window's minimum is clamped; this makes sure the row tests the width it
    // names, which also keeps the minimum at 640 or less.
    QCOMPARE(f.window.width(), width);
    verifyApart(f.shownToolBarControls());
    QCOMPARE(f.toolBar()->foldedButtons().size(), folded);
    QCOMPARE(f.toolBar()->overflowButton()->isVisible(), folded > 0);
    // QRect::right() is left + width - 1. At 800 the button's last column is 786, which leaves
    // columns 787 to 799 free, 13 pixels at every width.
    QCOMPARE(f.window.TQuitBtn->geometry().right(), width - 14);
    QVERIFY(f.window.OpenBtn->isVisible());
    for (QAbstractButton *button : f.toolBar()->foldedButtons()) {
        QVERIFY(!button->isVisible());
        QVERIFY(button != f.window.OptnBtn && button != f.window.HelpBtn && button != f.window.TQuitBtn);
    }
    // Shown buttons stand at their layout's places.
    if (f.window.TAddItmBtn->isVisible())
        QCOMPARE(f.window.TAddItmBtn->geometry(), QRect(96, 8, 80, 22));
}

void TestMainWindow::foldedButtonRunsFromMenu()
{
    Fixture f;
    TPrntOutLne1 &print = f.window.printWindow();
    f.window.resize(800, 600);
    QVERIFY(f.toolBar()->foldedButtons().contains(f.window.PrntBtn));
    QMenu *menu = f.toolBar()->overflowButton()->menu();
    QVERIFY(menu);
    // Stands in for opening the menu: whatever is connected to the signal runs before the actions
    // are read, and no popup has to be shown.
    emit menu->aboutToShow();
    QStringList texts;
    QAction *printAction = nullptr;
    for (QAction *action : menu->actions()) {
        texts << action->text();
        if (action->text() == QLatin1String("Print"))
            printAction = action;
    }
    // The comparison covers the order as well as the names. These are the five buttons the 800 row
    // counts; at 1000 only the last two of them are folded.
    QCOMPARE(texts, QStringList({"UnSelect", "Refresh", "Import", "Go", "Print"}));
    QVERIFY(printAction);
    QCOMPARE(printAction->toolTip(), f.window.PrntBtn->toolTip());
    // The result is checked without waiting, so the action has to open the print window directly,
    // not from a later turn of the event loop.
    printAction->trigger();
    QVERIFY(print.isVisible());
    print.hide();

    // Widened again, every button is back in its place and the menu is gone.
    f.window.resize(1150, 600);
    QVERIFY(f.toolBar()->foldedButtons().isEmpty());
    QVERIFY(f.window.PrntBtn->isVisible());
    QCOMPARE(f.window.PrntBtn->geometry(), QRect(780, 8, 80, 22));
    QVERIFY(!f.toolBar()->overflowButton()->isVisible());
}

void TestMainWindow::minimumSizeKeepsEverythingReachable()
{
    Fixture f;
    // Asks for far less than the window allows, so the size read back is the enforced minimum.
    f.window.resize(100, 140);
    const QSize smallest = f.window.size();
    QVERIFY(smallest.width() >= 600 && smallest.height() >= 400);
    QVERIFY(smallest.width() >= f.toolBar()->minimumLayoutWidth());
    verifyApart(f.shownToolBarControls());
    verifyApart({f.window.Label1, f.window.Label2, f.window.StatusBar1->findChild<QSizeGrip *>()});
    QVERIFY(f.window.TreeView1->width() >= 200);

    // The panel keeps its controls at their places and scrolls to the lowest of them.
    auto *scroller = f.window.findChild<QScrollArea *>(QStringLiteral("Panel1Scroller"));
    QVERIFY(scroller);
    QVERIFY(scroller->verticalScrollBar()->maximum() > 0);
    // Retries while events are processed, since the panel's width may settle only after the
    // vertical scroll bar has appeared; a single comparison could read the old range.
    QTRY_COMPARE(scroller->horizontalScrollBar()->maximum(), 0);   // the bar widens the panel's side
    scroller->ensureWidgetVisible(f.window.GroupBox1);
    // Mapped to viewport coordinates after scrolling, so the check means the whole group box can
    // be seen, not merely that it lies somewhere in the panel.
    const QRect groupBox(f.window.GroupBox1->mapTo(scroller->viewport(), QPoint(0, 0)), f.window.GroupBox1->size());
    QVERIFY(scroller->viewport()->rect().contains(groupBox));
    // This position is relative to the field's parent, so the scrolling just done does not change
    // it.
    QCOMPARE(f.window.Edit1->geometry(), QRect(17, 144, 200, 22));

    // At the default size the whole panel shows without scrolling.
    f.window.resize(1150, 750);
    QCOMPARE(scroller->verticalScrollBar()->maximum(), 0);
}

void TestMainWindow::sizeGripShown()
{
    Fixture f;
    auto *grip = f.window.StatusBar1->findChild<QSizeGrip *>();
    QVERIFY(grip);
    QVERIFY(grip->isVisible());
    const QRect inWindow(grip->mapTo(&f.window, QPoint(0, 0)), grip->size());
    // Equal corner pixels mean there is no gap between the grip and the window's edge.
    QCOMPARE(inWindow.bottomRight(), f.window.rect().bottomRight());
    QVERIFY(grip->width() >= 12 && grip->height() >= 12);
    // It draws its ridges: the grabbed picture has more than one colour.
    const QImage picture = grip->grab().toImage();
    bool drawn = false;
    // Compares each pixel with the top left one and leaves both loops at the first difference. A
    // picture of one colour leaves the flag false.
    for (int y = 0; y < picture.height() && !drawn; ++y)
        for (int x = 0; x < picture.width() && !drawn; ++x)
            drawn = picture.pixel(x, y) != picture.pixel(0, 0);
    QVERIFY(drawn);
    f.window.resize(800, 600);
    QCOMPARE(QRect(grip->mapTo(&f.window, QPoint(0, 0)), grip->size()).bottomRight(), f.window.rect().bottomRight());
}

void TestMainWindow::windowHasProgramIcon()
{
    Fixture f;
    const QIcon icon = f.window.windowIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    // The list of sizes is checked because pixmap() may scale another picture down and so hide a
    // size that is absent.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    QVERIFY(!icon.pixmap(48, 48).toImage().isNull());
}

// Every control the user works with has a hint of its own: a hint copied from another control
// describes that control, not this one.
void TestMainWindow::everyControlHasItsOwnHint()
{
    Fixture f;
    TOutline1 &w = f.window;
    const QList<QWidget *> controls = {w.OpenBtn,  w.TAddItmBtn, w.NewBtn,    w.TSaveBtn,   w.TDelBtn, w.UndoBtn,
                                       w.RefreshBtn, w.ImprtBtn, w.LoadBtn,   w.PrntBtn,    w.OptnBtn, w.HelpBtn,
                                       w.TQuitBtn,  w.CMBTITLE,  w.Edit1,     w.Edit2,      w.Memo1,   w.OpnPicBtn,
                                       w.ClosePicBtn, w.RDICON1, w.RDICON2};
    // Maps each hint to the first control that has it, so a failure can name both controls of a
    // duplicate.
    QHash<QString, QString> owner;
    for (QWidget *control : controls) {
        const QString hint = control->toolTip();
        QVERIFY2(!hint.isEmpty(), qPrintable(control->objectName()));
        QVERIFY2(!owner.contains(hint), qPrintable(control->objectName() + " has the hint of " + owner.value(hint)));
        owner.insert(hint, control->objectName());
    }
    // Uniqueness alone would still pass if these two hints were swapped, so their exact texts are
    // compared.
    QCOMPARE(w.Edit1->toolTip(), QStringLiteral("Enter Name of New Folder or Item"));
    QCOMPARE(w.Edit2->toolTip(), QStringLiteral("Enter Description for Item"));
}

void TestMainWindow::statusMessageDoesNotOutliveSelection()
{
    Fixture f;
    QVERIFY(f.window.Label1->text().isEmpty());
    QList<QUrl> opened;
    // The lambda holds a reference to a local list, so the recorder must be reset before this
    // function returns. No checking macro stands between the two calls, because a failing one
    // would return early with the recorder still set.
    LinkOpener::setRecorder([&opened](const QUrl &url) { opened << url; });
    const OutlineItem *first = f.add(QStringLiteral("First"));
    const OutlineItem *second = f.add(QStringLiteral("Second"));
    f.window.document().setLink(first, QStringLiteral("https://example.org/first"));
    f.window.TreeView1->select(first);
    f.window.LoadBtnClick();
    LinkOpener::setRecorder(nullptr);
    QCOMPARE(f.window.Label1->text(), QStringLiteral("https://example.org/first"));

    f.window.TreeView1->select(second);
    QVERIFY(f.window.Label1->text().isEmpty());

    f.window.Edit1->clear();
    // A blank name puts a message in the label without any change of selection, which gives the
    // New below something to clear.
    f.window.TAddItmBtnClick();
    QCOMPARE(f.window.Label1->text(), QStringLiteral("Folder Name cannot be Blank."));
    // Makes the current undo position the clean one before New runs; no dialog answer is prepared
    // for that step.
    f.window.document().undoStack()->setClean();   // as after a save
    f.window.NewBtnClick();
    QVERIFY(f.window.Label1->text().isEmpty());
}

// The label under the name field shows what a save writes as the FullPath of the item shown: its
// photo's path, its name path when it has none, and nothing when no item is shown; never a "." or
// the path of an item shown before.
void TestMainWindow::photoPathUnderName()
{
    Fixture f;
    const QString photo = pngFile(f.root.file(QStringLiteral("photo.png")), Qt::darkGreen);
    const OutlineItem *withPhoto = f.add(QStringLiteral("With photo"));
    const OutlineItem *without = f.add(QStringLiteral("Without"));
    f.window.TreeView1->select(withPhoto);
    // The answer must be in place before the click that asks for a file, and the label is read
    // only after finishPhotoChoice() has completed the choice.
    f.dialogs.answerFile(photo);
    f.window.OpnPicBtnClick();
    f.window.finishPhotoChoice();
    QCOMPARE(f.window.Label3->text(), photo);

    f.window.TreeView1->select(without);
    // For a top-level item the name path is just its name.
    QCOMPARE(f.window.Label3->text(), QStringLiteral("Without"));
    f.window.TreeView1->select(withPhoto);
    QCOMPARE(f.window.Label3->text(), photo);
    f.window.UndoBtnClick();
    // Empty text is the case of no item shown. Had the click merely taken the photo away, the name
    // path would stand here instead.
    QVERIFY(f.window.Label3->text().isEmpty());

    f.window.TreeView1->select(withPhoto);
    f.window.ClosePicBtnClick();
    QCOMPARE(f.window.Label3->text(), QStringLiteral("With photo"));

    // The photo is attached again so that New has to clear a photo's path and not just a name.
    f.window.TreeView1->select(withPhoto);
    f.dialogs.answerFile(photo);
    f.window.OpnPicBtnClick();
    f.window.finishPhotoChoice();
    f.window.document().undoStack()->setClean();   // as after a save
    f.window.NewBtnClick();
    QVERIFY(f.window.Label3->text().isEmpty());
}

void TestMainWindow::panelPhotoFramedWithPlaceholder()
{
    Fixture f;
    QLabel *image = f.window.Image1;
    QVERIFY(image->isVisible());
    QVERIFY(image->frameShape() != QFrame::NoFrame);
    QCOMPARE(image->text(), QStringLiteral("No photo"));
    QCOMPARE(image->geometry(), QRect(24, 406, 137, 121));

    const OutlineItem *item = f.add(QStringLiteral("Item"));
    f.window.TreeView1->select(item);
    f.dialogs.answerFile(pngFile(f.root.file(QStringLiteral("photo.png")), Qt::red));
    f.window.OpnPicBtnClick();
    f.window.finishPhotoChoice();
    // A QLabel shows either a pixmap or text, so the placeholder has to go when the photo arrives
    // and come back when it is cleared.
    QVERIFY(!image->pixmap().isNull());
    QVERIFY(image->text().isEmpty());

    // Runs both ways of clearing the panel through member function pointers. Each pass selects the
    // item and loads the photo again, because the pass before has emptied the label; the picture
    // file written above is reused.
    for (void (TOutline1::*clear)() : {&TOutline1::ClosePicBtnClick, &TOutline1::UndoBtnClick}) {
        f.dialogs.answerFile(f.root.file(QStringLiteral("photo.png")));
        f.window.TreeView1->select(item);
        f.window.OpnPicBtnClick();
        f.window.finishPhotoChoice();
        (f.window.*clear)();
        QVERIFY(image->isVisible());
        QVERIFY(image->pixmap().isNull());
        QCOMPARE(image->text(), QStringLiteral("No photo"));
    }
}

// Supplies main() with an application object and runs the test class. The moc file is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
