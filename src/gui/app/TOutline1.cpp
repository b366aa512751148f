/*
 * Builds the main window from a folding tool bar, a panel of fields, a tree on the document's
 * model and a status bar, and connects them. Typed text is stored when its field loses the focus,
 * which eventFilter() watches for, while selection changes and document signals drive the labels
 * and the panel. Handlers run inside ErrorReport::guarded() where they can fail. The secondary
 * windows are created when first asked for and then kept. Closing settles pending work before it
 * asks about unsaved changes.
 */
#include "app/TOutline1.h"

#include "app/FoldingToolBar.h"
#include "app/GlyphButton.h"
#include "app/SizeGrip.h"

#include "help/THelpWin1.h"
#include "import/TImport1.h"
#include "document/OutlineModel.h"
#include "document/RecoveryCopy.h"
#include "outline/OutlineTreeView.h"
#include "platform/AppIcon.h"
#include "outline/PhotoChoice.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "platform/Paths.h"
#include "platform/Placed.h"
#include "platform/TiedWindow.h"
#include "print/TPrntOutLne1.h"
#include "links/LinkCheckWindow.h"
#include "search/SearchWindow.h"
#include "settings/TSetOptions1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextDocument>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QRadioButton>
#include <QSizeGrip>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Design width of the client area; controls "kept at the right edge" keep their distance to it.
constexpr int kDesignClientWidth = 1134;
// The panel's controls end here; a shorter panel scrolls.
constexpr int kPanelContentHeight = 612;
// Below this the tree would be too narrow to use; the tool bar folds long before.
constexpr int kMinimumWidth = 640;
constexpr int kMinimumHeight = 420;

} // namespace

// The editor and the file name, save flag and record members are all initialised from m_document,
// so m_document must stay declared before them in the class.
TOutline1::TOutline1(QWidget *parent)
    : QMainWindow(parent), m_editor(m_document), CURRFILE_NAME(m_document.fileName()), NEEDSAVE_FLG(m_document.needsSave()),
      ClientDataSet1(m_document.fileRecords())
{
    setObjectName(QStringLiteral("Outline1"));
    showCaption(QStringLiteral("Vantrel Organizer"));
    setWindowIcon(AppIcon::icon());

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    buildPanel();
    TreeView1 = new OutlineTreeView;
    TreeView1->setModel(m_document.model());
    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(10);
    Splitter1->setChildrenCollapsible(false);
    // The panel keeps its controls at their places; when the window is shorter, it scrolls.
    auto *panelArea = new QScrollArea;
    panelArea->setObjectName(QStringLiteral("Panel1Scroller"));
    panelArea->setFrameShape(QFrame::NoFrame);
    // The panel grows with the area but never below its minimum size, and that minimum is what
    // makes the scroll bar appear.
    panelArea->setWidgetResizable(true);
    panelArea->setWidget(Panel1);
    panelArea->setMinimumWidth(20);
    Splitter1->addWidget(panelArea);
    // The scroll bar, when the window is too short for the panel, widens the panel's side rather
    // than covering the right end of its controls.
    connect(panelArea->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this, panelArea](int, int maximum) {
        const bool needed = maximum > 0;
        // The range changes with every change of height, but only the bar's coming or going
        // matters. The property remembers which state the splitter was last adjusted for, so the
        // width is not added twice.
        if (needed == panelArea->property("scrollWidened").toBool())
            return;
        panelArea->setProperty("scrollWidened", needed);
        // The extent is negative when the bar goes, so the same lines give the width back. With a
        // bar of 15, sizes of 230 and 894 become 245 and 879, and later 230 and 894 again.
        const int extent = panelArea->verticalScrollBar()->sizeHint().width() * (needed ? 1 : -1);
        QList<int> sizes = Splitter1->sizes();
        if (sizes.size() == 2 && sizes[1] - extent > 0) {
            sizes[0] += extent;
            sizes[1] -= extent;
            Splitter1->setSizes(sizes);
        }
    });
    Splitter1->addWidget(TreeView1);
    Splitter1->setStretchFactor(1, 1);
    // The 240 is the panel's 230 plus the handle's 10: 230 + 10 + 894 fills the design width of
    // 1134.
    Splitter1->setSizes({230, kDesignClientWidth - 240});
    buildStatusBar();
    layout->addWidget(ToolBar1);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(StatusBar1);
    setCentralWidget(central);
    resize(kDesignClientWidth, 680);
    setMinimumSize(kMinimumWidth, kMinimumHeight);

    m_photoChoice = new PhotoChoice(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    // Connecting needs its senders, so the widgets, the timer and m_photoChoice must all exist by
    // now. Whatever the builders set before this point, such as the checked icon button, has run
    // no handler.
    connectHandlers();
    buildActions();
    installItemActions();
    installPanelKeys();
    Timer1->start();
    FormCreate();
    connectFileGuards();
}

TOutline1::~TOutline1()
{
    // A save under way is finished by the document, without this window.
    if (m_document.saving()) {
        // Without this, a save ending while the window is being destroyed could call
        // backgroundSaveFinished() on members that are already gone.
        disconnect(&m_document, &OutlineDocument::saveFinished, this, nullptr);
        QApplication::restoreOverrideCursor();
    }
    // The secondary windows refer to the document, the settings and this window.
    m_optionsWindow.reset();
    m_importWindow.reset();
    m_printWindow.reset();
    m_helpWindow.reset();
    // Only a normal quit (the close accepted) removes the recovery copy; the document going away
    // with the window says nothing about what is saved.
    delete m_recovery;
}

// Creates a button and hands its place to the tool bar, which positions it from then on. The left
// edge is counted in the design width of 1134, not in the current width. ToolBar1 must already be
// the FoldingToolBar made in buildToolBar(), since the cast is not checked.
QPushButton *TOutline1::addToolButton(const QString &caption, const QString &hint, int left, int width)
{
    auto *button = new QPushButton(caption, ToolBar1);
    button->setToolTip(hint);
    // Options, Help and Quit are kept at the right edge.
    const bool keptAtRight = left >= 883;
    static_cast<FoldingToolBar *>(ToolBar1)->place(button, QRect(left, 8, width, 22), keptAtRight);
    return button;
}

void TOutline1::buildToolBar()
{
    ToolBar1 = new FoldingToolBar(kDesignClientWidth);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(40);
    OpenBtn = addToolButton(QStringLiteral("Open"), QStringLiteral("Open Outline File"), 8, 80);
    TAddItmBtn = addToolButton(QStringLiteral("Add Item"), QStringLiteral("Add New Folder or Item to Outline"), 96, 80);
    NewBtn = addToolButton(QStringLiteral("New"), QStringLiteral("Start a New, Empty Outline"), 184, 70);
    TSaveBtn = addToolButton(QStringLiteral("Save"), QStringLiteral("Save OutLine"), 264, 70);
    TDelBtn = addToolButton(QStringLiteral("Delete"), QStringLiteral("Delete Item or Folder from Outline"), 344, 80);
    UndoBtn = addToolButton(QStringLiteral("UnSelect"),
                            QStringLiteral("Unselect the Item: the next Item is added at the Top Level"), 432, 80);
    RefreshBtn = addToolButton(QStringLiteral("Refresh"), QStringLiteral("Refresh from latest save Outline"), 520, 80);
    ImprtBtn = addToolButton(
        QStringLiteral("Import"),
        QStringLiteral("Grab Internet Favorites or Folder / File Selection and Create Outline."), 608, 80);
    LoadBtn = addToolButton(QStringLiteral("Go"), QStringLiteral("Go to Web Site or File"), 696, 75);
    PrntBtn = addToolButton(QStringLiteral("Print"), QStringLiteral("Print Outline"), 780, 80);
    OptnBtn = addToolButton(QStringLiteral("Options"), QStringLiteral("Set Options"), 883, 80);
    HelpBtn = addToolButton(QStringLiteral("Help"), QStringLiteral("Help with Vantrel Organizer"), 971, 70);
    TQuitBtn = addToolButton(QStringLiteral("Quit"), QStringLiteral("Quit Vantrel Organizer"), 1051, 70);
    // The two lists run in parallel: a button added to one must be added to the other at the same
    // position, or the names shift to the wrong buttons. The loop counts by the button list and
    // would read past a shorter name list.
    const char *names[] = {"OpenBtn", "TAddItmBtn", "NewBtn", "TSaveBtn", "TDelBtn", "UndoBtn", "RefreshBtn",
                           "ImprtBtn", "LoadBtn", "PrntBtn", "OptnBtn", "HelpBtn", "TQuitBtn"};
    const QList<QPushButton *> buttons = {OpenBtn, TAddItmBtn, NewBtn, TSaveBtn, TDelBtn, UndoBtn, RefreshBtn,
                                          ImprtBtn, LoadBtn, PrntBtn, OptnBtn, HelpBtn, TQuitBtn};
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setObjectName(QString::fromLatin1(names[i]));
}

void TOutline1::buildStatusBar()
{
    StatusBar1 = new QWidget;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(30);
    Label1 = placed(new QLabel(StatusBar1), "Label1", 8, 4, 681, 22);
    // The 24 leaves room for the grip: the clock ends at 1110 and the 16 wide grip starts at 1118.
    // These places hold for the design width; placeRightEdgeControls() repeats the sums for the
    // real one.
    Label2 = placed(new QLabel(StatusBar1), "Label2", kDesignClientWidth - 177 - 24, 4, 177, 22);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *grip = new SizeGrip(StatusBar1);
    grip->setObjectName(QStringLiteral("SizeGrip"));
    grip->move(kDesignClientWidth - grip->width(), StatusBar1->height() - grip->height());
}

// The controls stand at fixed coordinates without a layout, so a taller or added control means
// moving those below it by hand. The last one, the icon group, ends at 528 + 73 = 601, within the
// content height of 612.
void TOutline1::buildPanel()
{
    Panel1 = new QWidget;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumSize(230, kPanelContentHeight);
    Panel1->resize(230, kPanelContentHeight);

    Label4 = placed(new QLabel(QStringLiteral("Enter or Select Outline File:"), Panel1), "Label4", 5, 14, 225, 20);
    Label4->setAlignment(Qt::AlignCenter);
    CMBTITLE = placed(new QComboBox(Panel1), "CMBTITLE", 17, 40, 200, 24);
    CMBTITLE->setEditable(true);
    // Text typed here and confirmed with Enter does not become an entry of the list by itself.
    CMBTITLE->setInsertPolicy(QComboBox::NoInsert);
    CMBTITLE->setToolTip(QStringLiteral("Select the Outline to Show"));

    Label5 = placed(new QLabel(QStringLiteral("Enter New Folder or Item Name:"), Panel1), "Label5", 5, 76, 225, 61);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setWordWrap(true);
    Edit1 = placed(new QLineEdit(Panel1), "Edit1", 17, 144, 200, 22);
    // The field cuts longer typed or pasted text at the limit, so an over-long name never comes
    // from here. Memo1 has no such limit.
    Edit1->setMaxLength(50);   // the widths of the Name and Description fields
    Edit1->setToolTip(QStringLiteral("Enter Name of New Folder or Item"));
    Label3 = placed(new QLabel(Panel1), "Label3", 16, 168, 201, 73);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);
    Label8 = placed(new QLabel(QStringLiteral("Enter Description:"), Panel1), "Label8", 0, 236, 225, 25);
    Label8->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    Edit2 = placed(new QLineEdit(Panel1), "Edit2", 17, 264, 200, 22);
    Edit2->setMaxLength(250);
    Edit2->setToolTip(QStringLiteral("Enter Description for Item"));
    Label9 = placed(new QLabel(QStringLiteral("Enter Comments:"), Panel1), "Label9", 6, 292, 208, 25);
    Label9->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    Memo1 = placed(new QPlainTextEdit(Panel1), "Memo1", 17, 320, 200, 73);
    Memo1->setToolTip(QStringLiteral("Enter Memo or Comments for Item"));
    Image1 = placed(new QLabel(QStringLiteral("No photo"), Panel1), "Image1", 24, 406, 137, 121);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);

    // ImageList1's pictures 0 ("Open") and 1 ("Closed"), drawn in the style's button text colour.
    OpnPicBtn = placed(new GlyphButton(GlyphButton::Glyph::OpenPhoto, Panel1), "OpnPicBtn", 184, 408, 23, 26);
    OpnPicBtn->setToolTip(QStringLiteral("Select Photo per Item"));
    ClosePicBtn = placed(new GlyphButton(GlyphButton::Glyph::RemovePhoto, Panel1), "ClosePicBtn", 184, 440, 23, 26);
    ClosePicBtn->setToolTip(QStringLiteral("Unselect Photo per Item"));

    GroupBox1 = placed(new QGroupBox(QStringLiteral("Item Icon "), Panel1), "GroupBox1", 16, 528, 201, 73);
    RDICON1 = placed(new QRadioButton(QStringLiteral("Use Icon 1"), GroupBox1), "RDICON1", 16, 20, 169, 19);
    RDICON1->setToolTip(QStringLiteral("Use Icon 1 on Outline Item"));
    // Set before connectHandlers(), so this first choice does not count as the user picking an
    // icon.
    RDICON1->setChecked(true);
    RDICON2 = placed(new QRadioButton(QStringLiteral("Use Icon 2"), GroupBox1), "RDICON2", 16, 44, 161, 19);
    RDICON2->setToolTip(QStringLiteral("Use Icon 2 on Outline Item"));
}

void TOutline1::connectHandlers()
{
    connect(Timer1, &QTimer::timeout, this, &TOutline1::Timer1Timer);
    // A status message and a photo path belong to what was shown when they were written: neither
    // outlives a change of the selection or of the whole tree. The newly selected item's link shows.
    connect(TreeView1, &OutlineTreeView::selectedItemChanged, this, [this] {
        Label1->clear();
        if (!TreeView1->Selected())
            Label3->clear();
        ErrorReport::guarded(QStringLiteral("Showing the link"), [this] { showLinkInStatus(nullptr); });
    });
    connect(TreeView1->outline(), &QAbstractItemModel::modelReset, this, [this] {
        Label1->clear();
        Label3->clear();
    });
    connect(TreeView1, &OutlineTreeView::selectedItemChanged, this,
            [this] { ErrorReport::guarded(QStringLiteral("Selecting an item"), [this] { TreeView1Change(); }); });
    connect(TreeView1, &OutlineTreeView::mousePressed, this, [this](Qt::MouseButton button, const QPoint &pos) {
        ErrorReport::guarded(QStringLiteral("Pressing in the tree"), [&] { TreeView1MouseDown(button, pos); });
    });
    connect(TreeView1, &QAbstractItemView::doubleClicked, this,
            [this] { ErrorReport::guarded(QStringLiteral("Go"), [this] { TreeView1DblClick(); }); });
    connect(TreeView1, &OutlineTreeView::itemDropped, this,
            [this](const OutlineItem *dragged, const OutlineItem *target, OutlineTreeView::DropZone zone) {
                ErrorReport::guarded(QStringLiteral("Moving an item"), [&] {
                    moveDroppedItem(dragged, target, zone);
                });
            });
    // The caption's mark shows unsaved changes.
    connect(&m_document, &OutlineDocument::needsSaveChanged, this, [this] { showModifiedMark(); });
    // Typing reaches the item only when the field is left, so the document's own signal comes too
    // late for it; the mark is therefore looked at again on each change of text.
    connect(Edit2, &QLineEdit::textChanged, this, [this] { showModifiedMark(); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { showModifiedMark(); });
    connect(&m_document, &OutlineDocument::saveFinished, this, [this](const QString &path, const QString &error) {
        ErrorReport::guarded(QStringLiteral("Save"), [&] { backgroundSaveFinished(path, error); });
    });
    // A whole new tree: no item of the old one is held on to.
    connect(m_document.model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_editedItem = nullptr;
        m_photoTarget = nullptr;
    });
    // Removing a folder takes along the items below it, so a held item must also be forgotten when
    // one of its ancestors goes. The check needs the tree still whole, hence the signal sent
    // before the removal.
    connect(&m_document, &OutlineDocument::aboutToRemoveItem, this, [this](const OutlineItem *item) {
        if (m_editedItem && item->isAncestorOf(m_editedItem))
            m_editedItem = nullptr;
        if (m_photoTarget && item->isAncestorOf(m_photoTarget))
            m_photoTarget = nullptr;
    });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { showPanelRole(); });
    connect(m_document.model(), &OutlineModel::renameRequested, this, [this](const OutlineItem *item, const QString &name) {
        ErrorReport::guarded(QStringLiteral("Renaming an item"), [&] { renameItem(item, name); });
    });
    connect(OpnPicBtn, &QToolButton::clicked, this,
            [this] { ErrorReport::guarded(QStringLiteral("Select Photo"), [this] { OpnPicBtnClick(); }); });
    connect(ClosePicBtn, &QToolButton::clicked, this,
            [this] { ErrorReport::guarded(QStringLiteral("Unselect Photo"), [this] { ClosePicBtnClick(); }); });
    for (QRadioButton *radio : {RDICON1, RDICON2}) {
        // Switching icons toggles both buttons, one off and one on. Only the one going on calls
        // the handler, so a switch runs it once.
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                ErrorReport::guarded(QStringLiteral("Choosing the icon"), [this] { RDICON1Change(); });
        });
    }
    // The signal also comes when code changes the index, not only when the user picks an outline.
    connect(CMBTITLE, &QComboBox::currentIndexChanged, this, [this] {
        ErrorReport::guarded(QStringLiteral("Changing the outline"), [this] { CMBTITLEChangeTracking(); });
    });
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    Memo1->installEventFilter(this);
    // Mouse and drag events of a scrolling view go to its viewport, so the filter has to sit there
    // and not on the tree itself.
    TreeView1->viewport()->installEventFilter(this);
}

// Sees the events of the three text fields and the tree's viewport before they do. Returning true
// keeps an event from its widget. The panel's keys come first, then the undo keys, and a loss of
// focus is only observed: it is still passed on, so the field can finish its own handling.
bool TOutline1::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a field means moving the focus elsewhere in the program, not switching to another
    // window or opening a menu.
    const auto leaves = [event] {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    };
    if (panelKeyHandled(watched, event))
        return true;
    // Qt sends ShortcutOverride to the focused widget before it tries the shortcuts, and a text
    // field claims the undo keys by accepting it. Ignoring the event and keeping it from the field
    // lets the window's shortcut fire instead.
    if (event->type() == QEvent::ShortcutOverride && yieldsUndoKeys(watched, static_cast<QKeyEvent *>(event))) {
        // A field with nothing of its own to undo or redo leaves Ctrl+Z and Ctrl+Y to the outline.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::FocusOut && leaves()) {
        if (watched == Edit1)
            ErrorReport::guarded(QStringLiteral("Storing the name"), [this] { Edit1Exit(); });
        else if (watched == Edit2)
            ErrorReport::guarded(QStringLiteral("Storing the description"), [this] { Edit2Exit(); });
        else if (watched == Memo1)
            ErrorReport::guarded(QStringLiteral("Storing the comments"), [this] { Memo1Exit(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// True when the key is undo or redo and the field has no step of that kind left. In a field just
// undone back to its start, Ctrl+Z yields while redo stays with the field. Other widgets, such as
// the tree's viewport, give false.
bool TOutline1::yieldsUndoKeys(QObject *field, const QKeyEvent *event) const
{
    const bool undo = event->matches(QKeySequence::Undo);
    // Ctrl+Shift+Z counts as redo whatever the platform's own redo keys are.
    const bool redo = event->matches(QKeySequence::Redo) ||
                      event->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
    if (!undo && !redo)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return undo ? !line->isUndoAvailable() : !line->isRedoAvailable();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
        return undo ? !memo->document()->isUndoAvailable() : !memo->document()->isRedoAvailable();
    return false;
}

void TOutline1::placeRightEdgeControls()
{
    // The tool bar places its own buttons; the status bar's message ends before the clock.
    Label2->move(width() - 177 - 24, 4);
    // The message takes what is left before the clock, with a gap of 8, up to its design width. At
    // a window width of 800 the clock starts at 599 and the message gets 599 - 8 - 8 = 583; at
    // 1134 it gets the full 681.
    Label1->resize(qMin(681, Label2->x() - 8 - Label1->x()), Label1->height());
    if (auto *grip = StatusBar1->findChild<QSizeGrip *>())
        grip->move(width() - grip->width(), StatusBar1->height() - grip->height());
}

void TOutline1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    placeRightEdgeControls();
}

void TOutline1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window is shown again after each hiding, but the start-up work may run only once. The flag
    // is set before FormShow(), so a show event arriving during it does not start the work again.
    if (!m_shownOnce) {
        m_shownOnce = true;
        ErrorReport::guarded(QStringLiteral("Starting"), [this] { FormShow(); });
    }
}

void TOutline1::closeEvent(QCloseEvent *event)
{
    // A photo still being prepared is stored first, as if it had been ready at once; a save
    // under way ends (and says how) before the question about unsaved changes.
    finishPhotoChoice();
    // The text still in the fields must be stored before FormCloseQuery(), or the question about
    // unsaved changes would be decided without it. Each step has its own guard, so an error in
    // storing does not skip the question.
    ErrorReport::guarded(QStringLiteral("Closing"), [this] { commitPendingEdit(); });
    m_document.waitForSave();
    bool CanClose = true;
    ErrorReport::guarded(QStringLiteral("Closing"), [&] { FormCloseQuery(CanClose); });
    // A refused close leaves everything as it was: the recovery copy stays and no view state is
    // remembered.
    if (!CanClose) {
        event->ignore();
        return;
    }
    event->accept();
    rememberViewState();
    // A normal quit leaves nothing to recover.
    m_recovery->discard();
    // The secondary windows go with the main window.
    for (QWidget *window : {static_cast<QWidget *>(m_optionsWindow.get()), static_cast<QWidget *>(m_printWindow.get()),
                            static_cast<QWidget *>(m_importWindow.get()), static_cast<QWidget *>(m_helpWindow.get())}) {
        if (window)
            window->hide();
    }
}

void TOutline1::Timer1Timer()
{
    Label2->setText(Clock::nowText());
}

// Goes through close(), so Quit takes the same path as the window's own close button, with the
// same question in closeEvent().
void TOutline1::TQuitBtnClick()
{
    close();
}

namespace {
// Brings a window that is already open to the front and gives it the focus; otherwise shows it.
// Callers need not know which case they have.
void showWindow(QWidget &window)
{
    if (window.isVisible()) {
        window.raise();
        window.activateWindow();
        return;
    }
    window.show();
}
} // namespace

void TOutline1::ImprtBtnClick()
{
    showWindow(importWindow());
}

void TOutline1::HelpBtnClick()
{
    // Asked for while it is open, help turns to the topic of the window it was asked from.
    THelpWin1 &help = helpWindow();
    // The topic is chosen before showWindow() activates the help window, while the window the user
    // asked from can still be the active one.
    if (help.isVisible())
        help.ShowContextTopic();
    showWindow(help);
}

void TOutline1::OptnBtnClick()
{
    showWindow(optionsWindow());
}

void TOutline1::PrntBtnClick()
{
    showWindow(printWindow());
}

// Creates the window on the first call and returns the same one afterwards, so it keeps its state
// between showings. The reference stays valid until the destructor resets the pointer. The import,
// print and help windows follow the same pattern.
TSetOptions1 &TOutline1::optionsWindow()
{
    if (!m_optionsWindow) {
        m_optionsWindow = std::make_unique<TSetOptions1>(m_document, m_settings, *this);
        TiedWindow::tie(*m_optionsWindow, *this, TiedWindow::Escape::WindowDecides);   // Escape cancels
    }
    return *m_optionsWindow;
}

TImport1 &TOutline1::importWindow()
{
    if (!m_importWindow) {
        m_importWindow = std::make_unique<TImport1>(m_document, m_settings, *this);
        TiedWindow::tie(*m_importWindow, *this);
    }
    return *m_importWindow;
}

TPrntOutLne1 &TOutline1::printWindow()
{
    if (!m_printWindow) {
        m_printWindow = std::make_unique<TPrntOutLne1>(m_document, m_settings, *this);
        TiedWindow::tie(*m_printWindow, *this);
    }
    return *m_printWindow;
}

SearchWindow &TOutline1::searchWindow()
{
    if (!m_searchWindow) {
        m_searchWindow = std::make_unique<SearchWindow>(this);
        TiedWindow::tie(*m_searchWindow, *this, TiedWindow::Escape::WindowDecides);   // it closes on Escape itself
    }
    return *m_searchWindow;
}

LinkCheckWindow &TOutline1::linkCheckWindow()
{
    if (!m_linkCheckWindow) {
        m_linkCheckWindow = std::make_unique<LinkCheckWindow>(*this);
        TiedWindow::tie(*m_linkCheckWindow, *this, TiedWindow::Escape::WindowDecides);   // it closes on Escape itself
        // Connected only when the window is created. Outside this branch each call would add
        // another connection, and one request would select the item several times.
        connect(m_linkCheckWindow.get(), &LinkCheckWindow::itemRequested, this,
                [this](const QString &outline, const QList<int> &positions, const QStringList &) {
                    ErrorReport::guarded(QStringLiteral("Showing the item"), [&] { selectItemIn(outline, positions); });
                });
    }
    return *m_linkCheckWindow;
}

THelpWin1 &TOutline1::helpWindow()
{
    if (!m_helpWindow) {
        m_helpWindow = std::make_unique<THelpWin1>(*this);
        TiedWindow::tie(*m_helpWindow, *this);
    }
    return *m_helpWindow;
}

bool TOutline1::photoPending() const
{
    return m_photoChoice->pending();
}

void TOutline1::finishPhotoChoice()
{
    m_photoChoice->finish();
}

// Keeps the picture itself in m_panelPhoto and scales only the copy on show. The copy keeps its
// proportions within the 137 by 121 label, so a photo of 274 by 200 is shown at 137 by 100;
// smaller ones are enlarged. A picture without an image replaces the previous photo with the text.
void TOutline1::setPanelPhoto(const ItemPicture &picture)
{
    m_panelPhoto = picture;
    const QImage image = picture.image();
    if (image.isNull()) {
        Image1->setText(QStringLiteral("No photo"));
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(image.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Returns one shared font for as long as the settings stay the same, so callers hold the same
// object instead of equal copies. When a setting differs, a new object is made and the old one is
// not altered: whoever still holds it keeps the former font.
std::shared_ptr<const ItemFont> TOutline1::itemFont()
{
    const ItemFont wanted{m_settings.FONT_NAME, m_settings.FONT_SIZE, QRgb(quint32(m_settings.FONT_COLOR))};
    if (!m_itemFont || !(*m_itemFont == wanted))
        m_itemFont = std::make_shared<const ItemFont>(wanted);
    return m_itemFont;
}

int TOutline1::InStrRev(const QString &WrkString, QChar WrkChar) const
{
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::InStrRev(WrkString, WrkChar);
}
