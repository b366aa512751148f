/*
 * Builds the import window and turns what the user picks in it into items of the open outline.
 * Signals are wired last, and the handlers for buttons, lists and drops run inside
 * ErrorReport::guarded. The ways to another folder meet in loadRoot, and the view's folderLoaded
 * signal then brings the path field and "Up" in line. "Add Items" and dropped files both become
 * ImportEntry lists for addEntries, which checks the room, adds within one import bracket and
 * reports afterwards. HLDFLDRPATH carries the folder from one showing to the next: FormCloseQuery
 * sets it and FormShow loads it.
 */
#include "import/TImport1.h"

#include "document/OutlineDocument.h"
#include "storage/OutlineSchema.h"
#include "host/ImportHost.h"
#include "import/DirectoryView.h"
#include "import/FilterTable.h"
#include "import/ImportEntry.h"
#include "import/ImportPaths.h"
#include "import/ShortcutReader.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/Paths.h"
#include "settings/ProgramSettings.h"
#include "storage/FieldText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QSizeGrip>
#include <QStorageInfo>
#include <QAbstractItemView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The widths of the record fields an imported entry goes into.
constexpr int kNameWidth = OutlineSchema::NameWidth;
// A longer description is cut to this width by addImportedItem and counted for the report.
constexpr int kDescriptionWidth = 250;
// Unlike the other two widths this one is a hard limit: an entry whose key is longer is refused,
// not shortened.
constexpr int kLinkWidth = 250;

// The client width the fixed positions below were laid out for. Help starts at 459, so it keeps
// 537 - 459 = 78 pixels to the right edge when resizeEvent moves it.
constexpr int kDesignClientWidth = 537;

// The arrow of the two root buttons: one picture pointing right, turned by `degrees` clockwise.
QIcon arrowIcon(int degrees)
{
    // A square picture keeps its 25 x 25 size under quarter turns, so it fits the button at 90 and
    // 270 degrees alike.
    QImage image(25, 25, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2A, 0x6E, 0xC8));
    QPainterPath arrow;
    // The outline is symmetrical about y = 12.5, the middle of the square, so the turned arrows
    // sit centred too.
    arrow.moveTo(4, 10);
    arrow.lineTo(13, 10);
    arrow.lineTo(13, 4);
    arrow.lineTo(22, 12.5);
    arrow.lineTo(13, 21);
    arrow.lineTo(13, 15);
    arrow.lineTo(4, 15);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    painter.end();
    return QIcon(QPixmap::fromImage(image.transformed(QTransform().rotate(degrees))));
}

// The parent owns the button. An empty geometry is fine for a button that a layout places later.
QPushButton *textButton(QWidget *parent, const char *name, const QString &text, const QString &hint,
                        const QRect &geometry)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setGeometry(geometry);
    return button;
}

// Both arrow buttons share top and size; only the left edge and the turn differ. The icon size
// equals the picture's size, so it is not scaled.
QToolButton *arrowButton(QWidget *parent, const char *name, const QString &hint, int left, int degrees)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setGeometry(left, 6, 25, 25);
    button->setIcon(arrowIcon(degrees));
    button->setIconSize(QSize(25, 25));
    button->setAutoRaise(true);
    return button;
}

// While imported items are added (see ImportHost::beginImport); ended however the command ends.
class ImportBracket
{
public:
    // The host is held by reference and must outlive the bracket. The destructor also runs when an
    // exception leaves the block, so each beginImport is matched by one endImport.
    explicit ImportBracket(ImportHost &host) : m_host(host) { m_host.beginImport(); }
    ~ImportBracket() { m_host.endImport(); }
    // A copy would call endImport a second time for the same beginImport.
    ImportBracket(const ImportBracket &) = delete;
    ImportBracket &operator=(const ImportBracket &) = delete;

private:
    ImportHost &m_host;
};

} // namespace

// FormCreate has to come before connectHandlers: filling the filter list changes its current
// index, which would otherwise run CMBFILTERChange and set a filter nobody chose. The controls
// must exist before both.
TImport1::TImport1(OutlineDocument &document, const ProgramSettings &settings, ImportHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_document(document), m_settings(settings), m_host(host)
{
    setObjectName(QStringLiteral("Import1"));
    setWindowTitle(QStringLiteral("Import Folders and Files"));

    buildToolBar();
    buildNavigationBar();
    DirectryView1 = new DirectoryView;
    DirectryView1->setObjectName(QStringLiteral("DirectryView1"));
    buildStatusBar();
    // The three bars and the list are created without a parent; adding them to this layout makes
    // the window their owner.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(NavBar1);
    // The stretch factor gives the spare height to the list, while the bars keep theirs.
    layout->addWidget(DirectryView1, 1);
    layout->addWidget(StatusBar1);
    resize(kDesignClientWidth, 662);

    FormCreate();
    connectHandlers();
}

TImport1::~TImport1() = default;

// Controls on this bar stand at fixed positions instead of in a layout; resizeEvent moves Help
// alone, the others stay at the left.
void TImport1::buildToolBar()
{
    ToolBar1 = new QWidget;
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(40);
    OpenBtn = textButton(ToolBar1, "OpenBtn", QStringLiteral("Open"),
                         QStringLiteral("Open the Selected File or Folder with its Application"), QRect(8, 8, 80, 22));
    TAddItmBtn = textButton(ToolBar1, "TAddItmBtn", QStringLiteral("Add Items"),
                            QStringLiteral("Add the Selected Files and Folders to the Outline"), QRect(96, 8, 80, 22));
    // The picture points right, so 270 degrees clockwise makes it point up, and 90 in the next
    // call makes it point down.
    PriorBtn = arrowButton(ToolBar1, "PriorBtn", QStringLiteral("Go to User's Favorite Web Site List"), 199, 270);
    NextBtn = arrowButton(ToolBar1, "NextBtn", QStringLiteral("Go to Files by All Users"), 231, 90);
    CMBFILTER = new QComboBox(ToolBar1);
    CMBFILTER->setObjectName(QStringLiteral("CMBFILTER"));
    CMBFILTER->setGeometry(268, 7, 177, 22);
    CMBFILTER->setMaxVisibleItems(20);
    CMBFILTER->setToolTip(QStringLiteral("Select File Type or Filter"));
    HelpBtn = textButton(ToolBar1, "HelpBtn", QStringLiteral("Help"), QStringLiteral("Help with Vantrel Organizer"),
                         QRect(459, 8, 70, 22));
}

// Below the tool bar: the folder shown, which can be typed over; "Up"; and the places to start from.
void TImport1::buildNavigationBar()
{
    NavBar1 = new QWidget;
    NavBar1->setObjectName(QStringLiteral("NavBar1"));
    // No rectangle is needed here, because the row's layout at the end places the button.
    UpBtn = textButton(NavBar1, "UpBtn", QStringLiteral("Up"), QStringLiteral("Go to the Folder above"), QRect());
    UpBtn->setFixedWidth(50);
    Edit1 = new QLineEdit(NavBar1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setToolTip(QStringLiteral("Type a Folder and press Enter to show it"));
    CMBPLACES = new QComboBox(NavBar1);
    CMBPLACES->setObjectName(QStringLiteral("CMBPLACES"));
    CMBPLACES->setToolTip(QStringLiteral("Go to your Home Folder or a Disk"));
    // Shown while the current index is -1, the state fillPlaces and CMBPLACESChange leave behind.
    CMBPLACES->setPlaceholderText(QStringLiteral("Places"));
    CMBPLACES->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CMBPLACES->setFixedWidth(150);
    CMBPLACES->view()->setMinimumWidth(300);   // the list shows whole names
    CHKHIDDEN = new QCheckBox(QStringLiteral("Hidden files"), NavBar1);
    CHKHIDDEN->setObjectName(QStringLiteral("CHKHIDDEN"));
    CHKHIDDEN->setToolTip(QStringLiteral("Show Hidden Files and Folders in the List (Ctrl+H)"));
    // The shortcut toggles the check box instead of the view, so key and mouse take the same path
    // through the toggled signal and the box shows the true state.
    auto *toggleHidden = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    toggleHidden->setContext(Qt::WindowShortcut);
    connect(toggleHidden, &QShortcut::activated, CHKHIDDEN, &QCheckBox::toggle);
    auto *row = new QHBoxLayout(NavBar1);
    row->setContentsMargins(8, 2, 8, 4);
    row->addWidget(UpBtn);
    row->addWidget(Edit1, 1);
    row->addWidget(CMBPLACES);
    row->addWidget(CHKHIDDEN);
}

void TImport1::buildStatusBar()
{
    StatusBar1 = new QWidget;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(28);
    Label1 = new QLabel(StatusBar1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 0, 617, 28);
    auto *grip = new QSizeGrip(StatusBar1);
    grip->setObjectName(QStringLiteral("SizeGrip"));
    // Placed for the design width; resizeEvent finds the grip by its type and keeps it in the
    // corner.
    grip->setGeometry(kDesignClientWidth - 20, 8, 20, 20);
}

void TImport1::connectHandlers()
{
    // Ties a button to a member handler. The text names the action for ErrorReport and is copied
    // into the connection, so it outlives this method.
    auto on = [this](QAbstractButton *button, const QString &what, void (TImport1::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, what, handler] {
            ErrorReport::guarded(what, [this, handler] { (this->*handler)(); });
        });
    };
    on(OpenBtn, QStringLiteral("Opening the entry"), &TImport1::OpenBtnClick);
    on(TAddItmBtn, QStringLiteral("Add Items"), &TImport1::TAddItmBtnClick);
    on(PriorBtn, QStringLiteral("Loading the Favorites folder"), &TImport1::PriorBtnClick);
    on(NextBtn, QStringLiteral("Loading the folder of all users"), &TImport1::NextBtnClick);
    on(HelpBtn, QStringLiteral("Help"), &TImport1::HelpBtnClick);
    // This signal also fires when code changes the index, which is why the list is filled before
    // this connection is made.
    connect(CMBFILTER, &QComboBox::currentIndexChanged, this,
            [this] { ErrorReport::guarded(QStringLiteral("Choosing the filter"), [this] { CMBFILTERChange(); }); });
    connect(DirectryView1, &DirectoryView::afterSelectNode, this, [this](const QModelIndex &entry) {
        ErrorReport::guarded(QStringLiteral("Selecting an entry"), [&] { DirectryView1AfterSelectNode(entry); });
    });
    // The index the signal carries is ignored; the handler asks the view for its focused entry, so
    // that "Open" can share it.
    connect(DirectryView1, &QAbstractItemView::doubleClicked, this, [this] {
        ErrorReport::guarded(QStringLiteral("Opening the entry"), [this] { DirectryView1DblClick(); });
    });
    on(UpBtn, QStringLiteral("Loading the folder above"), &TImport1::UpBtnClick);
    connect(Edit1, &QLineEdit::returnPressed, this,
            [this] { ErrorReport::guarded(QStringLiteral("Loading the folder"), [this] { Edit1Enter(); }); });
    // Unlike currentIndexChanged, activated fires on a user's choice and not on changes from code,
    // so clearing the list or setting its index to -1 does not start a load.
    connect(CMBPLACES, &QComboBox::activated, this,
            [this] { ErrorReport::guarded(QStringLiteral("Loading the place"), [this] { CMBPLACESChange(); }); });
    connect(CHKHIDDEN, &QCheckBox::toggled, this, [this] {
        ErrorReport::guarded(QStringLiteral("Showing hidden files"), [this] { CHKHIDDENChange(); });
    });
    // Bound to the view's signal instead of being called by each handler, so the path field
    // follows a load from wherever it was started.
    connect(DirectryView1, &DirectoryView::folderLoaded, this, &TImport1::showFolderPath);
    connect(DirectryView1, &DirectoryView::pathsDropped, this, [this](const QStringList &paths) {
        ErrorReport::guarded(QStringLiteral("Adding the dropped files"), [&] { importPaths(paths); });
    });
}

// Uses HelpBtn and StatusBar1 unchecked, so both must be built before the first resize event. At a
// width of 800, Help moves to 800 - 78 = 722 and the grip to 780.
void TImport1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    HelpBtn->move(width() - (kDesignClientWidth - 459), 8);
    if (auto *grip = StatusBar1->findChild<QSizeGrip *>())
        grip->move(width() - 20, 8);
}

// A spontaneous event comes from the window system, as when a minimized window is restored.
// Loading then would throw the user back from the folder being browsed to HLDFLDRPATH.
void TImport1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        ErrorReport::guarded(QStringLiteral("Showing the import window"), [this] { FormShow(); });
}

// CanClose starts as true, so a query that breaks off before setting it does not keep the window
// open. Accepting the event hides the window, and hideEvent then tells the host.
void TImport1::closeEvent(QCloseEvent *event)
{
    bool CanClose = true;
    ErrorReport::guarded(QStringLiteral("Closing the import window"), [&] { FormCloseQuery(CanClose); });
    if (CanClose)
        event->accept();
    else
        event->ignore();
}

// Minimizing arrives as a spontaneous event and does not count as closing. A plain hide() does
// reach FormClose, but without FormCloseQuery, so the folder is not remembered then.
void TImport1::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

// ---- Start path, filter table, showing and the two roots ----

void TImport1::FormCreate()
{
    // Both arrow buttons build their folders from this drive, so it must be set before either is
    // used.
    WKDRV = QStringLiteral("C:");
    STARTPATH = ImportPaths::startPath(m_settings.ROOTPATH, m_settings.ROOT_USER, m_settings.FILE_DELIM);
    // The first showing starts at STARTPATH; later closings overwrite HLDFLDRPATH and leave
    // STARTPATH as it was.
    HLDFLDRPATH = STARTPATH;
    FillFilterTables();
}

// List position and array index stay equal because the rows are added in order to an empty list;
// CMBFILTERChange relies on that. The arrays have 51 places, so the table may not have more rows.
void TImport1::FillFilterTables()
{
    const auto &rows = FilterTable::rows();
    for (int i = 0; i < FilterTable::kRowCount; ++i) {
        FILELABEL_ARR[i] = rows[i].label;
        FILEFILTR_ARR[i] = rows[i].masks;
    }
    // An index, not a count: 19 rows would give 18, hence the <= in the loop below and the > in
    // CMBFILTERChange.
    TOTAL_FILTERS = FilterTable::kRowCount - 1;
    for (int i = 0; i <= TOTAL_FILTERS; ++i)
        CMBFILTER->addItem(FILELABEL_ARR[i]);
    CMBFILTER->setCurrentIndex(-1);   // no filter until the user chooses one
}

// An index of -1 means nothing is chosen and leaves the filter in force. A valid choice is
// remembered in CMBFILTER_INDEX, and setFilter loads the shown folder again.
void TImport1::CMBFILTERChange()
{
    const int chosen = CMBFILTER->currentIndex();
    if (chosen < 0 || chosen > TOTAL_FILTERS)
        return;
    CMBFILTER_INDEX = chosen;
    DirectryView1->setFilter(FILEFILTR_ARR[CMBFILTER_INDEX].toLower());
}

void TImport1::FormShow()
{
    // The places are read anew at each showing, so a disk mounted since the last one appears.
    fillPlaces();
    DirectryView1->beginUpdate();
    DirectryView1->loadFolder(HLDFLDRPATH);
    DirectryView1->endUpdate();
}

// Shared by the arrow buttons, "Up", the path field and the places. It leaves HLDFLDRPATH alone: a
// folder merely browsed to is remembered by FormCloseQuery.
void TImport1::loadRoot(const QString &folder)
{
    DirectryView1->beginUpdate();
    DirectryView1->loadFolder(folder);
    DirectryView1->endUpdate();
}

void TImport1::PriorBtnClick()
{
    loadRoot(ImportPaths::favoritesRoot(WKDRV, m_settings.ROOT_USER, m_settings.FILE_DELIM));
}

void TImport1::NextBtnClick()
{
    loadRoot(ImportPaths::allUsersRoot(WKDRV, m_settings.FILE_DELIM));
}

// ---- Browsing any folder ----

// Home first, then every mounted disk, as a file dialog offers them.
void TImport1::fillPlaces()
{
    CMBPLACES->clear();
    // The visible text may be a label, so the path to load travels as item data, which
    // CMBPLACESChange reads.
    CMBPLACES->addItem(QStringLiteral("Home"), QDir::toNativeSeparators(QDir::homePath()));
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Skips disks that cannot be read now, such as an empty drive, and a root path already
        // listed.
        if (!volume.isValid() || !volume.isReady() || roots.contains(volume.rootPath()))
            continue;
        roots << volume.rootPath();
        const QString root = QDir::toNativeSeparators(volume.rootPath());
        const QString name = volume.displayName();
        // A disk named "Data" at D: is listed as "Data (D:\)"; one without a name, or whose name
        // is just its root path, shows the root alone.
        CMBPLACES->addItem(name.isEmpty() || name == volume.rootPath() ? root : name + QStringLiteral(" (") + root +
                                                                                     QLatin1Char(')'),
                           root);
    }
    CMBPLACES->setCurrentIndex(-1);
}

void TImport1::CMBPLACESChange()
{
    if (CMBPLACES->currentIndex() >= 0)
        loadRoot(CMBPLACES->currentData().toString());
    // The list is a set of jumps, not a record of where the view is, so it returns to "Places"
    // after each choice.
    CMBPLACES->setCurrentIndex(-1);
}

void TImport1::CHKHIDDENChange()
{
    DirectryView1->beginUpdate();
    DirectryView1->setShowHidden(CHKHIDDEN->isChecked());
    DirectryView1->endUpdate();
}

void TImport1::UpBtnClick()
{
    // An empty path would make QDir mean the program's working directory, so it is ruled out
    // before going up. At a root cdUp fails and the view stays.
    QDir folder(DirectryView1->folder());
    if (!DirectryView1->folder().isEmpty() && folder.cdUp())
        loadRoot(QDir::toNativeSeparators(folder.absolutePath()));
}

// A typed folder is shown; anything else is refused with a message and the view stays.
void TImport1::Edit1Enter()
{
    const QString typed = QDir::fromNativeSeparators(Edit1->text().trimmed());
    // A leading "~" stands for the home folder, so "~/Music" becomes the home path followed by
    // "/Music".
    const QString folder = typed.startsWith(QStringLiteral("~")) ? QDir::homePath() + typed.mid(1) : typed;
    // This also refuses an empty field and the path of a file, since neither is a folder.
    if (!QFileInfo(folder).isDir()) {
        Dialogs::instance().warning(this, QStringLiteral("The Folder ") + Edit1->text().trimmed() +
                                              QStringLiteral(" does not exist."));
        // Puts the path of the folder still on view back in place of the refused text.
        showFolderPath(DirectryView1->folder());
        return;
    }
    // A relative path is made absolute here, so the view and "Up" work from a full path.
    loadRoot(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));
}

void TImport1::showFolderPath(const QString &folder)
{
    Edit1->setText(QDir::toNativeSeparators(folder));
    // "Up" is disabled at a root and for the empty path, where there is no folder above.
    UpBtn->setEnabled(!folder.isEmpty() && !QDir(folder).isRoot());
}

// ---- Selecting, opening, closing, help ----

void TImport1::DirectryView1AfterSelectNode(const QModelIndex &entry)
{
    Label1->setText(DirectryView1->entryFullPath(entry));
}

// Opens one entry even when several are selected, and does nothing when none is focused.
void TImport1::DirectryView1DblClick()
{
    const QModelIndex focused = DirectryView1->focusedEntry();
    if (focused.isValid())
        m_host.RunBrowser(DirectryView1->entryFullPath(focused));
}

void TImport1::OpenBtnClick()
{
    DirectryView1DblClick();
}

// The next showing starts where the user was: in the folder of the focused entry, or in the
// folder shown when no entry is focused (after browsing with the path field, "Up" or a place).
void TImport1::FormCloseQuery(bool &CanClose)
{
    const QModelIndex focused = DirectryView1->focusedEntry();
    if (focused.isValid()) {
        const QString path = DirectryView1->entryFullPath(focused);
        // The position counts from 1. With a backslash as delimiter, "C:\Docs\a.txt" gives 8, and
        // left(7) keeps "C:\Docs". A folder's path ends with the delimiter, so "C:\Docs\Sub\"
        // gives 12 and keeps "C:\Docs\Sub": a focused folder is itself the next start. At 0 the
        // old path stays.
        const int delimAt = InStrRev(path, m_settings.FILE_DELIM2);
        if (delimAt > 0)
            HLDFLDRPATH = path.left(delimAt - 1);
    } else if (QFileInfo(DirectryView1->folder()).isDir()) {
        // Reached only while the folder still exists; otherwise the earlier HLDFLDRPATH is kept.
        HLDFLDRPATH = DirectryView1->folder();
    }
    CanClose = true;
}

void TImport1::FormClose()
{
    m_host.windowClosed(WindowHost::Window::Import);
}

void TImport1::HelpBtnClick()
{
    m_host.showHelpFrom(WindowHost::Window::Import);
}

// Going through close() runs closeEvent, so the folder is remembered before the window hides.
void TImport1::TQuitBtnClick()
{
    close();
}

// ---- Adding the selected entries to the outline ----

QString TImport1::ReadShortcutUrl(const QString &path) const
{
    return ShortcutReader::ReadShortcutUrl(path);
}

// Returns null for a refused entry, and the caller must then not put files under it. The refusal
// is only noted here; reportFitting tells the user once the whole import is done.
const OutlineItem *TImport1::addImportedItem(const QString &key, const QString &name, const QString &description)
{
    // A link or path that does not fit its field would open the wrong place once cut: the entry
    // is refused and named. Names and descriptions that do not fit are shortened visibly.
    if (!FieldText::fits(key, kLinkWidth)) {
        m_refusedEntries << name;
        return nullptr;
    }
    // Name and description are counted separately, so one entry can add 2 to m_shortenedTexts.
    const auto fitted = [this](const QString &text, int width) {
        if (FieldText::fits(text, width))
            return text;
        ++m_shortenedTexts;
        return FieldText::shortened(text, width);
    };
    return m_host.addImportedItem(key, fitted(name, kNameWidth), fitted(description, kDescriptionWidth));
}

void TImport1::reportFitting()
{
    QStringList messages;
    // The number is filled in before the names, so a "%1" inside a file name is not taken for a
    // placeholder.
    if (!m_refusedEntries.isEmpty())
        messages << QStringLiteral("Not added, because the path or link is longer than an item's link can hold "
                                   "(%1 characters): %2")
                        .arg(kLinkWidth)
                        .arg(m_refusedEntries.join(QStringLiteral(", ")));
    if (m_shortenedTexts == 1)
        messages << QStringLiteral("1 name or description was longer than its field and was shortened (it ends in "
                                   "\"…\").");
    else if (m_shortenedTexts > 1)
        messages << QStringLiteral("%1 names or descriptions were longer than their fields and were shortened "
                                   "(they end in \"…\").")
                        .arg(m_shortenedTexts);
    // Emptied once the messages are built, so the next import starts its report from nothing.
    m_refusedEntries.clear();
    m_shortenedTexts = 0;
    if (!messages.isEmpty())
        Dialogs::instance().warning(this, messages.join(QLatin1Char('\n')));
}

void TImport1::TAddItmBtnClick()
{
    std::vector<ImportEntry> entries;
    const QModelIndexList selected = DirectryView1->selectedEntries();
    entries.reserve(selected.size());
    // Taken once before the loop, so the selected entries are all built with the same filter and
    // hidden-files setting.
    const FolderListing listing = DirectryView1->listing();
    for (const QModelIndex &entry : selected)
        entries.push_back(ImportEntry::fromChosen(DirectryView1->entryFullPath(entry), DirectryView1->entryText(entry),
                                                  listing));
    addEntries(entries);
}

// Passes the view's current listing as "Add Items" does, so the filter applies to a dropped folder
// as it does to a chosen one.
void TImport1::importPaths(const QStringList &paths)
{
    addEntries(ImportEntry::fromPaths(paths, DirectryView1->listing()));
}

// Every entry goes under the item selected in the main window (or to the top level), in order;
// a folder's own files go under the folder's item.
void TImport1::addEntries(const std::vector<ImportEntry> &entries)
{
    // The whole import fits the outline or nothing of it is added.
    int items = 0;
    // Each readable entry counts 1 plus its files: a folder with 3 files and a single file make 4
    // + 1 = 5. Entries refused later for a long link are counted too, so this is the most the
    // import can need.
    for (const ImportEntry &entry : entries) {
        if (!entry.unreadable)
            items += 1 + int(entry.files.size());
    }
    if (!m_document.hasRoomFor(items)) {
        Dialogs::instance().warning(this, QStringLiteral("%1 The outline holds %2, so the %3 items of this import "
                                                         "were not added.")
                                              .arg(OutlineDocument::itemLimitText())
                                              .arg(m_document.itemCount())
                                              .arg(items));
        return;
    }
    QStringList tooDeep;   // one line for each folder whose files would lie deeper than 12 levels
    {
        // The inner block ends the import before the message boxes below open.
        const ImportBracket bracket(m_host);
        for (const ImportEntry &entry : entries) {
            if (entry.unreadable)
                continue;   // named in the report below
            const OutlineItem *added = addImportedItem(entry.key, entry.name, entry.description);
            // Done before the checks below, so it also happens for entries without files.
            if (entry.countsUp)
                m_host.advanceImportPlace();
            // Without the folder's own item there is nothing to hang its files under.
            if (entry.files.empty() || !added)
                continue;
            // The folder's item itself stays in the outline; only its files are left out and named
            // by levelLimitLine.
            if (!OutlineDocument::fitsUnder(added))
                tooDeep << levelLimitLine(entry);
            else
                AddFolderFiles(added, entry.files);
        }
    }
    if (!tooDeep.isEmpty())
        Dialogs::instance().warning(this, (QStringList{QStringLiteral("An outline holds at most 12 levels.")} + tooDeep)
                                              .join(QLatin1Char('\n')));
    // Built from the full list, so it can also name the unreadable entries the loop passed over.
    const QStringList leftOut = ImportEntry::leftOutReport(entries);
    if (!leftOut.isEmpty())
        Dialogs::instance().warning(this, leftOut.join(QLatin1Char('\n')));
    reportFitting();
}

// The folder's item stands at level 12, so its own files cannot go under it.
QString TImport1::levelLimitLine(const ImportEntry &folder)
{
    const int count = int(folder.files.size());
    // The three texts are filled in with one arg call, so a "%2" in a folder's name stays as it
    // is.
    return QStringLiteral("\"%1\" is at level 12: %2 in it %3 not added.")
        .arg(folder.name, count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count),
             count == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

// The files are built like any imported item: from the emptied panel, with the icon chosen.
void TImport1::AddFolderFiles(const OutlineItem *folderItem, const std::vector<ImportEntry> &files)
{
    // The caller has checked that folderItem is not null and can take children. The items go
    // straight into the document under it, so the host's import place does not move.
    for (const ImportEntry &file : files) {
        ItemValue value;
        value.name = file.name;
        value.description = file.description;
        value.link = file.key;
        value.iconType = m_host.newItemIconType();
        // Asked again for each file, since adding the previous one can take the number that was
        // free before.
        value.recNo = m_document.nextFreeRecNo();
        m_document.addItem(value, folderItem);
    }
}
