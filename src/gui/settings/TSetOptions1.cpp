/*
 * Lets the user change the options in a window of three tabs. The handlers of the style and
 * general tabs write a choice straight into the shared ProgramSettings; FormShow() has taken a
 * copy of the values before. Save checks changed icon paths, has the host reload the open outline
 * and writes the option files; closing in another way ends in closeEvent(), which puts the copy
 * back. The m_saved flag tells the two apart. The backup tab stands apart from this: its button
 * runs BackupRestore at once, behind a panel, and Cancel undoes nothing of it.
 */
#include "settings/TSetOptions1.h"

#include "document/OutlineDocument.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/Paths.h"
#include "platform/Placed.h"
#include "platform/StyleFile.h"
#include "platform/StyleName.h"
#include "platform/TextContrast.h"
#include "settings/BackupRestore.h"
#include "settings/BoundedSpinBox.h"
#include "settings/FullWidthTabWidget.h"
#include "settings/ProgramSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Design size of the client area; the Help button keeps its distance to the right edge.
constexpr int kDesignWidth = 544;
constexpr int kDesignHeight = 636;
constexpr int kTabControlHeight = 569;
constexpr int kHelpBtnLeft = 447;
constexpr int kButtonTop = 592;

const QString needSaveMessage =
    QStringLiteral("You must Click Save button to keep additions to the current Outline or Refresh button to Cancel.");
// Shown as the box's placeholder and not as an entry, so it cannot be picked or stored as an
// outline's name.
const QString noStartOutline = QStringLiteral("(none)");
const QString iconHint = QStringLiteral("Double Click to Select Icon or Picture File from Computer");

QLabel *rightAlignedLabel(const QString &text, QWidget *parent, const char *name, int top, int width)
{
    // The labels start at 4 and the width sets where the text ends: 4 + 236 = 240, just before a
    // field at 246.
    auto *label = placed(new QLabel(text, parent), name, 4, top, width, 22);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A font colour as the outline shows it: a bar of the colour on the outline's background.
QIcon colorSwatch(const QColor &color, const QColor &background)
{
    QPixmap swatch(16, 16);
    // A new pixmap's content is undefined, so it is cleared before painting.
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setPen(Qt::gray);
    painter.setBrush(background);
    // The pen adds one pixel: 15 by 15 draws a frame that fills all 16 by 16.
    painter.drawRect(0, 0, 15, 15);
    painter.fillRect(QRect(3, 6, 10, 4), color);
    return QIcon(swatch);
}

// Connects a button's click to a handler that runs guarded.
void onClick(TSetOptions1 *window, QPushButton *button, const QString &what, void (TSetOptions1::*handler)())
{
    // The window is the context object, so the connection ends with it. The lambda runs long after
    // this function has returned and therefore holds copies.
    QObject::connect(button, &QPushButton::clicked, window, [window, what, handler] {
        ErrorReport::guarded(what, [window, handler] { (window->*handler)(); });
    });
}

} // namespace

// Built at the first call and kept for the life of the program, so the reference stays valid.
// FormShow() compares these names with STYLE_NAME exactly, so their spelling and case matter.
const QStringList &TSetOptions1::styleNames()
{
    static const QStringList names = {
        "Air.Style", "Amakrits.Style", "AquaGraphite.style", "Blend.Style", "Dark.style", "Platform.iOS.style",
        "Platform.Mac.style", "Platform.Win.style", "GoldenGraphite.style", "iOS.Style", "iOSNative.Style",
        "Light.Style", "Mac.Style", "MacBlue.Style", "MacGraphite.Style", "RubyGraphite.style", "Windows7.Style",
        "CoralCrystal.Style", "CoralDark.Style", "EmeraldCrystal.Style", "EmeraldDark.Style", "Diamond.Style",
        "Jet.Style", "Radiant.Style", "Sterling.Style", "Vapor.Style", "Transparent.Style", "Blue.Style",
        "Gray.Style", "Green.Style", "Purple.Style", "Modern.Style", "Calypso.Style", "PuertoRico.Style",
        "Stellar.Style", "WedgeWoodLight.Style",
    };
    return names;
}

QString TSetOptions1::iconPictureFilter()
{
    // HLDFILTER_INDEX refers to these entries by position, so a new entry in the middle shifts the
    // remembered choice.
    return QStringLiteral("Bitmap | *.bmp;|Icon | *.ico;|Jpg | *.jpg;|Jpeg | *.jpeg;|Png | *.png;|Gif | *.gif;"
                          "|Tif | *.tif;|Wmf | *.wmf;"
                          "|All Files | *.bmp;*.ico;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.wmf");
}

// Document, settings and host are held by reference and have to outlive the window. The host is
// already asked for the outline's background while the General tab is built.
TSetOptions1::TSetOptions1(const OutlineDocument &document, ProgramSettings &settings, OptionsHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_document(document), m_settings(settings), m_host(host)
{
    setObjectName(QStringLiteral("SetOptions1"));
    setWindowTitle(QStringLiteral("Options for Vantrel Organizer"));
    resize(kDesignWidth, kDesignHeight);

    TabControl1 = placed(new FullWidthTabWidget(this), "TabControl1", 0, 0, kDesignWidth, kTabControlHeight);
    TabControl1->setTabPosition(QTabWidget::South);
    buildStylesTab();
    buildGeneralTab();
    buildBackupTab();
    TabControl1->setCurrentWidget(TabItem2);

    SaveBtn = placed(new QPushButton(QStringLiteral("Save"), this), "SaveBtn", 36, kButtonTop, 80, 22);
    SaveBtn->setToolTip(QStringLiteral("Save Changes per Options Tab"));
    CancelBtn = placed(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn", 124, kButtonTop, 80, 22);
    CancelBtn->setToolTip(QStringLiteral("Close without keeping the changes (Escape)"));
    HelpBtn = placed(new QPushButton(QStringLiteral("Help"), this), "HelpBtn", kHelpBtnLeft, kButtonTop, 65, 22);
    HelpBtn->setToolTip(QStringLiteral("Help with Options"));

    // Connected after the tabs are built: the first values set there, such as 70 for SpinBox1,
    // would otherwise be written into the settings.
    connectHandlers();
    FormCreate();
}

TSetOptions1::~TSetOptions1() = default;

void TSetOptions1::buildStylesTab()
{
    TabItem1 = new QWidget;
    TabItem1->setObjectName(QStringLiteral("TabItem1"));
    ListBox1 = new QListWidget(TabItem1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Listed by the names people read, in order; each item keeps its file's name.
    QStringList files = styleNames();
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return StyleName::displayName(a).compare(StyleName::displayName(b), Qt::CaseInsensitive) < 0;
    });
    for (const QString &file : files) {
        auto *item = new QListWidgetItem(StyleName::displayName(file), ListBox1);
        // ListBox1Click() and FormShow() read the file name from here; the shown text is not
        // enough to find the file.
        item->setData(Qt::UserRole, file);
    }
    auto *layout = new QVBoxLayout(TabItem1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
    TabControl1->addTab(TabItem1, QStringLiteral("Styles"));
}

void TSetOptions1::buildGeneralTab()
{
    TabItem2 = new QWidget;
    TabItem2->setObjectName(QStringLiteral("TabItem2"));
    QWidget *tab = TabItem2;

    Label1 = rightAlignedLabel(QStringLiteral("Use Icon 1 for Items:"), tab, "Label1", 30, 130);
    Edit1 = placed(new QLineEdit(tab), "Edit1", 138, 30, 400, 22);
    Edit1->setToolTip(iconHint);
    Label2 = rightAlignedLabel(QStringLiteral("Use Icon 2 for Items:"), tab, "Label2", 70, 130);
    Edit2 = placed(new QLineEdit(tab), "Edit2", 138, 70, 400, 22);
    Edit2->setToolTip(iconHint);

    Label3 = rightAlignedLabel(QStringLiteral("Load Outline File when Starting App:"), tab, "Label3", 130, 236);
    CMBTITLE = placed(new QComboBox(tab), "CMBTITLE", 246, 130, 200, 22);
    CMBTITLE->setToolTip(QStringLiteral("Select Outline File to load on App Startup"));
    ClearBtn = placed(new QPushButton(QStringLiteral("Clear"), tab), "ClearBtn", 454, 130, 80, 22);
    ClearBtn->setToolTip(QStringLiteral("Do not load any Outline Files at startup"));

    Label4 = rightAlignedLabel(QStringLiteral("Select Height of Item:"), tab, "Label4", 180, 236);
    SpinBox1 = placed(new BoundedSpinBox(tab), "SpinBox1", 246, 180, 100, 22);
    SpinBox1->setRange(50, 250);
    // This value and the one of SpinBox2 last only until FormShow() puts in the settings.
    SpinBox1->setValue(70);
    SpinBox1->setToolTip(QStringLiteral("Select Height of Outline Item"));
    // A height typed outside the range is held to its nearest end: the range is in sight.
    placed(new QLabel(QStringLiteral("%1 to %2 pixels").arg(SpinBox1->minimum()).arg(SpinBox1->maximum()), tab),
           "HeightRange", 354, 180, 180, 22);
    Label5 = rightAlignedLabel(QStringLiteral("Select Font Size for Item:"), tab, "Label5", 220, 236);
    SpinBox2 = placed(new BoundedSpinBox(tab), "SpinBox2", 246, 220, 100, 22);
    SpinBox2->setRange(12, 25);
    SpinBox2->setValue(25);
    SpinBox2->setKeyboardTracking(false);   // reports the size when the editing ends
    SpinBox2->setToolTip(QStringLiteral("Select Font Size of Outline Item"));

    Label6 = rightAlignedLabel(QStringLiteral("Select Font Color for Item:"), tab, "Label6", 260, 236);
    CMBFONTCLR = placed(new QComboBox(tab), "CMBFONTCLR", 246, 260, 200, 22);
    CMBFONTCLR->setToolTip(QStringLiteral("Select Font Color of Outline Item"));
    for (const QString &name : QColor::colorNames()) {
        // The item data is the colour as a signed 32-bit number, the form FONT_COLOR has: opaque
        // black, 0xFF000000, is -16777216.
        const QColor color = QColor::fromString(name);
        if (color.alpha() != 0)   // invisible text is no choice
            CMBFONTCLR->addItem(colorSwatch(color, Qt::white), name, qint32(color.rgba()));
    }
    FontColorSample = placed(new QLabel(QStringLiteral("Item text"), tab), "FontColorSample", 454, 260, 80, 22);
    FontColorSample->setAlignment(Qt::AlignCenter);
    FontColorSample->setAutoFillBackground(true);
    FontColorWarning = placed(new QLabel(tab), "FontColorWarning", 40, 384, 480, 40);
    FontColorWarning->setWordWrap(true);
    FontColorWarning->setText(QStringLiteral("This font colour is hard to read on the outline's background in this "
                                             "style: the items show in the style's text colour instead."));
    FontColorWarning->hide();
    // Comes after the sample and the warning are made, as showFontColor() writes to both.
    showFontColor(qint32(0xFF000000));

    Label7 = rightAlignedLabel(QStringLiteral("Select Font Name for Item:"), tab, "Label7", 300, 236);
    FontNamePicker1 = placed(new QComboBox(tab), "FontNamePicker1", 246, 300, 200, 22);
    FontNamePicker1->addItems(QFontDatabase::families());
    FontNamePicker1->view()->setMinimumWidth(200);

    CHKDEFAULT = placed(new QCheckBox(QStringLiteral("Use these Options as Default for other Outlines."), tab),
                        "CHKDEFAULT", 40, 350, 480, 24);
    CHKDEFAULT->setToolTip(QStringLiteral("You can set Options for all Outlines not using their own Options."));

    TabControl1->addTab(TabItem2, QStringLiteral("General"));
}

void TSetOptions1::buildBackupTab()
{
    TabItem3 = new QWidget;
    TabItem3->setObjectName(QStringLiteral("TabItem3"));
    GroupBox1 = placed(new QGroupBox(QStringLiteral(" Backup or Restore All Files "), TabItem3), "GroupBox1", 40, 40,
                       460, 200);
    RDBACKREST1 = placed(new QRadioButton(QStringLiteral("Backup All Vantrel Organizer Files"), GroupBox1),
                         "RDBACKREST1", 24, 36, 400, 22);
    // Checked before its handler is connected, so the button below gets its matching text by hand.
    RDBACKREST1->setChecked(true);
    RDBACKREST2 = placed(new QRadioButton(QStringLiteral("Restore Vantrel Organizer Files"), GroupBox1),
                         "RDBACKREST2", 24, 70, 400, 22);
    BackRestBtn = placed(new QPushButton(QStringLiteral("Backup"), GroupBox1), "BackRestBtn", 24, 120, 80, 22);
    CHKBACKPICS = placed(new QCheckBox(QStringLiteral("Also your Icons (Bmps) and Styles (Styles)"), GroupBox1),
                         "CHKBACKPICS", 24, 160, 400, 22);
    CHKBACKPICS->setToolTip(QStringLiteral("Back up or restore the Bmps and Styles folders too"));

    // Centred at the design width: (544 - 337) / 2 = 103.
    Panel1 = placed(new QFrame(TabItem3), "Panel1", (kDesignWidth - 337) / 2, 260, 337, 92);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Label10 = new QLabel(QStringLiteral("Copying Files"), Panel1);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(Panel1);
    layout->addWidget(Label10);
    Panel1->hide();

    TabControl1->addTab(TabItem3, QStringLiteral("Backup / Restore"));
}

void TSetOptions1::connectHandlers()
{
    onClick(this, SaveBtn, QStringLiteral("Save Options"), &TSetOptions1::SaveBtnClick);
    onClick(this, CancelBtn, QStringLiteral("Cancel"), &TSetOptions1::CancelBtnClick);
    onClick(this, HelpBtn, QStringLiteral("Help"), &TSetOptions1::HelpBtnClick);
    onClick(this, ClearBtn, QStringLiteral("Clear"), &TSetOptions1::ClearBtnClick);
    onClick(this, BackRestBtn, QStringLiteral("Backup / Restore"), &TSetOptions1::BackRestBtnClick);

    // A click can raise both signals where one click activates an item; the second run only sets
    // the same style again.
    auto pickStyle = [this] { ErrorReport::guarded(QStringLiteral("Style"), [this] { ListBox1Click(); }); };
    connect(ListBox1, &QListWidget::itemClicked, this, pickStyle);
    connect(ListBox1, &QListWidget::itemActivated, this, pickStyle);
    // activated comes only from the user's pick, also of the entry already shown, and not from
    // setCurrentIndex() in fillTitles() or ClearBtnClick().
    connect(CMBTITLE, &QComboBox::activated, this, [this] { CMBTITLEChange(); });
    // valueChanged and currentIndexChanged are raised by code as well, which is why FormShow()
    // blocks the signals of these controls.
    connect(SpinBox1, &QSpinBox::valueChanged, this, [this] { SpinBox1ChangeTracking(); });
    connect(SpinBox2, &QSpinBox::valueChanged, this, [this] { SpinBox2Change(); });
    connect(CMBFONTCLR, &QComboBox::currentIndexChanged, this, [this] { CMBFONTCLRChange(); });
    connect(FontNamePicker1, &QComboBox::activated, this, [this] { FontNamePicker1FontNameSelected(); });
    // toggled comes from both buttons at each switch; only the one that was turned on sets the
    // button's text.
    connect(RDBACKREST1, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RDBACKREST1Change();
    });
    connect(RDBACKREST2, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RDBACKREST2Change();
    });
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
    // A typed icon path is checked when the typing ends.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        // An untouched path is not checked, so passing through the field brings no warning about
        // an icon file that has since gone.
        if (Edit1->text() != m_settings.ICON_PATH1)
            acceptIconPath(Edit1, m_settings.ICON_PATH1);
    });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] {
        if (Edit2->text() != m_settings.ICON_PATH2)
            acceptIconPath(Edit2, m_settings.ICON_PATH2);
    });
}

void TSetOptions1::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget does not close on Escape as a QDialog does.
    if (event->key() == Qt::Key_Escape) {
        CancelBtnClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TSetOptions1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Edit1) {
            ErrorReport::guarded(QStringLiteral("Icon 1 picture"), [this] { Edit1DblClick(); });
            // True keeps the double click from the line edit, which would select a word.
            return true;
        }
        if (watched == Edit2) {
            ErrorReport::guarded(QStringLiteral("Icon 2 picture"), [this] { Edit2Click(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSetOptions1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // FormShow() would then take the choices made so far as the new starting point, and Cancel
    // could not undo them.
    if (!event->spontaneous())
        ErrorReport::guarded(QStringLiteral("Options"), [this] { FormShow(); });
}

void TSetOptions1::closeEvent(QCloseEvent *event)
{
    // Closed any way but by Save, the window keeps none of the choices made in it.
    if (!m_saved)
        restoreShownChoices();
    // Cleared for the next visit, as the same window can be shown again after closing.
    m_saved = false;
    FormClose();
    QWidget::closeEvent(event);
}

void TSetOptions1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Qt sends the first resize event when the window is shown, not from the resize() in the
    // constructor, so both controls exist by now.
    TabControl1->resize(width(), kTabControlHeight);
    // Keeps 544 - 447 = 97 pixels from the button's left edge to the window's right: at a width of
    // 600 it moves to 503.
    HelpBtn->move(width() - (kDesignWidth - kHelpBtnLeft), kButtonTop);
}

// ---- Showing and closing ----

void TSetOptions1::FormCreate()
{
    HLDFILTER_INDEX = 5;
}

void TSetOptions1::FormShow()
{
    const ProgramSettings &settings = m_settings;
    FIRST_TIME_FLG = true;
    // Taken from the settings, not the controls, so a value a control cannot show exactly is still
    // put back as it was.
    keepShownChoices();
    Edit1->setText(settings.ICON_PATH1);
    Edit2->setText(settings.ICON_PATH2);
    // Each visit starts the picture dialog in the Bmps folder again; the filter is kept from the
    // last visit.
    HLDFOLDER = settings.ROOTPATH + settings.FILE_DELIM + QStringLiteral("Bmps");
    fillTitles();

    // Showing the values is no choice of the user's: the fields stay as they are.
    for (QWidget *control : {static_cast<QWidget *>(SpinBox1), static_cast<QWidget *>(SpinBox2),
                             static_cast<QWidget *>(CMBFONTCLR), static_cast<QWidget *>(FontNamePicker1)})
        control->blockSignals(true);
    // setValue() holds a number to the box's range. With the signals blocked a stored height of
    // 300 shows as 250 while the setting stays 300 until the user changes the box.
    SpinBox1->setValue(settings.TREEITEM_HEIGHT);
    SpinBox2->setValue(settings.FONT_SIZE);
    showFontColor(settings.FONT_COLOR);
    showFontName(settings.FONT_NAME);
    for (QWidget *control : {static_cast<QWidget *>(SpinBox1), static_cast<QWidget *>(SpinBox2),
                             static_cast<QWidget *>(CMBFONTCLR), static_cast<QWidget *>(FontNamePicker1)})
        control->blockSignals(false);
    // Making the options the default for others has to be chosen anew at each visit.
    CHKDEFAULT->setChecked(false);

    // The style in use is shown marked in the list (picking it is still a click).
    QListWidgetItem *inUse = nullptr;
    for (int row = 0; row < ListBox1->count() && !inUse; ++row) {
        if (ListBox1->item(row)->data(Qt::UserRole).toString() == settings.STYLE_NAME)
            inUse = ListBox1->item(row);
    }
    // Null, for a style that is not listed, clears the mark. Neither case raises itemClicked or
    // itemActivated, so no style is applied.
    ListBox1->setCurrentItem(inUse);
}

void TSetOptions1::keepShownChoices()
{
    const ProgramSettings &settings = m_settings;
    // The values go in by position, so this order has to match the fields of m_shown.
    m_shown = {settings.STYLE_NAME, settings.ICON_PATH1,      settings.ICON_PATH2, settings.START_OUTLINE,
               settings.FONT_NAME,  settings.TREEITEM_HEIGHT, settings.FONT_SIZE,  settings.FONT_COLOR};
    m_saved = false;
}

void TSetOptions1::restoreShownChoices()
{
    ProgramSettings &settings = m_settings;
    // The style is applied again only if another was picked. This runs before STYLE_NAME is
    // overwritten, as the comparison needs the picked name.
    if (settings.STYLE_NAME != m_shown.style && !StyleFile::apply(settings.STYLE_PATH + m_shown.style))
        qApp->setStyleSheet(QString());   // the style shown before was no file: none
    settings.STYLE_NAME = m_shown.style;
    settings.ICON_PATH1 = m_shown.icon1;
    settings.ICON_PATH2 = m_shown.icon2;
    settings.START_OUTLINE = m_shown.startOutline;
    settings.FONT_NAME = m_shown.fontName;
    settings.TREEITEM_HEIGHT = m_shown.itemHeight;
    settings.FONT_SIZE = m_shown.fontSize;
    settings.FONT_COLOR = m_shown.fontColor;
}

void TSetOptions1::CancelBtnClick()
{
    // With the flag off closeEvent() restores the settings, so Cancel, Escape and the window's
    // close button end alike.
    m_saved = false;
    close();
}

// The box shows the stored start-up outline, or no entry when there is none. A stored outline
// that is no longer listed stays stored (its file may come back) and is named in the empty box.
void TSetOptions1::fillTitles()
{
    const ProgramSettings &settings = m_settings;
    const QSignalBlocker quiet(CMBTITLE);
    CMBTITLE->clear();
    // addItem() makes the first entry of an empty box current, so the index is set at the end in
    // each case; -1 shows the placeholder.
    int shown = -1;
    const QStringList titles = m_host.outlineTitles();
    for (int i = 0; i < titles.size(); ++i) {
        CMBTITLE->addItem(titles[i]);
        // Of two equal titles the last one is shown.
        if (titles[i] == settings.START_OUTLINE)
            shown = i;
    }
    CMBTITLE->setPlaceholderText(settings.START_OUTLINE.isEmpty()
                                     ? noStartOutline
                                     : settings.START_OUTLINE + QStringLiteral(" (not found)"));
    CMBTITLE->setCurrentIndex(shown);
}

void TSetOptions1::showFontColor(qint32 color)
{
    // Names can share a colour, as aqua and cyan do: findData() gives the first, so a stored cyan
    // may show under the other name.
    int index = CMBFONTCLR->findData(color);
    if (index < 0) {
        // A colour stored in the settings that has no name of its own.
        CMBFONTCLR->addItem(colorSwatch(QColor::fromRgba(QRgb(quint32(color))), m_host.outlineBackground()),
                            QColor::fromRgba(QRgb(quint32(color))).name(QColor::HexArgb), color);
        // The added entry stays in the list, so the same colour is found there at the next visit.
        index = CMBFONTCLR->count() - 1;
    }
    CMBFONTCLR->setCurrentIndex(index);
    // Called directly, because currentIndexChanged does not come when the index stays the same or
    // FormShow() has blocked the signals.
    showFontColorReadability();
}

void TSetOptions1::showFontColorReadability()
{
    const QColor background = m_host.outlineBackground();
    // Every swatch is painted again, since a new style can change the background they stand on.
    for (int i = 0; i < CMBFONTCLR->count(); ++i)
        CMBFONTCLR->setItemIcon(i, colorSwatch(QColor::fromRgba(QRgb(CMBFONTCLR->itemData(i).value<qint32>())), background));
    const QColor chosen = CMBFONTCLR->currentIndex() >= 0
                              ? QColor::fromRgba(QRgb(CMBFONTCLR->currentData().value<qint32>()))
                              : QColor(Qt::black);
    // Painted by hand: the style sheet's colours would otherwise override the sample's.
    FontColorSample->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid gray; }")
                                       .arg(background.name(), chosen.name(QColor::HexArgb)));
    FontColorWarning->setVisible(!TextContrast::readable(chosen, background));
}

void TSetOptions1::showFontName(const QString &name)
{
    // An empty name that matches no entry leaves -1, and the box shows no font.
    int index = FontNamePicker1->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !name.isEmpty()) {
        // A family that is not installed: it is still the chosen name.
        FontNamePicker1->insertItem(0, name);
        index = 0;
    }
    FontNamePicker1->setCurrentIndex(index);
}

void TSetOptions1::FormClose()
{
    m_host.windowClosed(WindowHost::Window::Options);
}

// ---- Styles ----

void TSetOptions1::ListBox1Click()
{
    const QListWidgetItem *item = ListBox1->currentItem();
    // A Ctrl click on the marked row takes the mark off but leaves the row current; that is no
    // pick.
    if (!item || !item->isSelected())
        return;
    const QString name = item->data(Qt::UserRole).toString();
    StyleFile::apply(m_settings.STYLE_PATH + name);   // a missing file changes nothing on screen
    m_settings.STYLE_NAME = name;
    showFontColorReadability();   // the outline's background may have changed
}

// ---- General ----

void TSetOptions1::Edit1DblClick()
{
    chooseIconPicture(Edit1, m_settings.ICON_PATH1);
}

void TSetOptions1::Edit2Click()
{
    chooseIconPicture(Edit2, m_settings.ICON_PATH2);
}

bool TSetOptions1::chooseIconPicture(QLineEdit *edit, QString &iconPath)
{
    m_settings.WKFILTER = iconPictureFilter();
    Dialogs::FileRequest request;
    request.filter = m_settings.WKFILTER;
    request.filterIndex = HLDFILTER_INDEX;
    request.folder = HLDFOLDER;
    const Dialogs::FileResult result = Dialogs::instance().openFile(this, request);
    if (!result.accepted)
        return false;
    // acceptIconPath() reads the path from the field, and puts the old one back there if the
    // picture is refused.
    edit->setText(result.fileName);
    if (!acceptIconPath(edit, iconPath))
        return false;
    // Folder and filter are remembered only for an accepted picture; both icon fields share them.
    const int last = InStrRev(result.fileName, m_settings.FILE_DELIM2);
    if (last > 0)
        HLDFOLDER = result.fileName.left(last);
    HLDFILTER_INDEX = result.filterIndex;
    return true;
}

bool TSetOptions1::acceptIconPath(QLineEdit *edit, QString &iconPath)
{
    const QString path = edit->text().trimmed();
    QString problem;
    // An empty field is allowed and clears the icon path.
    if (!path.isEmpty()) {
        QImageReader reader(path);
        // A missing file is told apart from an unreadable one first; canRead() alone fails for
        // both.
        if (!QFileInfo(path).isFile())
            problem = QStringLiteral("there is no such file");
        else if (!reader.canRead())
            problem = QStringLiteral("it is not a picture");
    }
    if (problem.isEmpty()) {
        iconPath = path;
        return true;
    }
    // arg() with both texts replaces them in one pass, so a %2 inside the path stays as it is.
    Dialogs::instance().warning(this, QStringLiteral("The icon %1 cannot be used: %2. The icon stays as it was.")
                                          .arg(QDir::toNativeSeparators(path), problem));
    // The field shows the path in use again, so the next check sees no change.
    edit->setText(iconPath);
    return false;
}

// Every entry the user picks becomes the start-up outline, also the one already shown.
void TSetOptions1::CMBTITLEChange()
{
    if (CMBTITLE->currentIndex() >= 0)
        m_settings.START_OUTLINE = CMBTITLE->currentText();
    FIRST_TIME_FLG = false;
}

void TSetOptions1::ClearBtnClick()
{
    m_settings.START_OUTLINE.clear();
    // The placeholder may still name an outline that was not found.
    CMBTITLE->setPlaceholderText(noStartOutline);
    CMBTITLE->setCurrentIndex(-1);
}

void TSetOptions1::SpinBox1ChangeTracking()
{
    // The box reports while the user types, but only values in range: for 120 nothing comes at 1
    // or 12.
    m_settings.TREEITEM_HEIGHT = SpinBox1->value();
}

void TSetOptions1::SpinBox2Change()
{
    m_settings.FONT_SIZE = SpinBox2->value();
}

void TSetOptions1::CMBFONTCLRChange()
{
    // No current entry carries no colour; the setting stays.
    if (CMBFONTCLR->currentIndex() >= 0)
        m_settings.FONT_COLOR = CMBFONTCLR->currentData().value<qint32>();
    showFontColorReadability();
}

void TSetOptions1::FontNamePicker1FontNameSelected()
{
    if (FontNamePicker1->currentIndex() >= 0)
        m_settings.FONT_NAME = FontNamePicker1->currentText();
}

void TSetOptions1::SaveBtnClick()
{
    // Reloading the outline now would drop the additions not yet saved.
    if (m_document.needsSave()) {
        Dialogs::instance().warning(this, needSaveMessage);
        return;
    }
    // Whichever tab is shown, Save keeps what was chosen on every tab in this visit. Only a path
    // the user changed is checked: the icons in use stay as they are.
    const auto changed = [](QLineEdit *edit, const QString &inUse) { return edit->text() != inUse; };
    // The first refused path ends the save: its warning has been shown, nothing is written and the
    // window stays open with the other choices kept.
    if ((changed(Edit1, m_settings.ICON_PATH1) && !acceptIconPath(Edit1, m_settings.ICON_PATH1))
        || (changed(Edit2, m_settings.ICON_PATH2) && !acceptIconPath(Edit2, m_settings.ICON_PATH2)))
        return;
    // Read once before the reload and used again below. An outline without a file name is neither
    // reloaded nor given a record of its own.
    const QString current = m_document.fileName();
    if (!current.isEmpty())
        m_host.OpenDataFile(current);
    if (CHKDEFAULT->isChecked())
        m_settings.UpDateOptionsFile();
    else
        m_settings.SaveStartOutline();   // the start-up outline is a program option of its own
    // The open outline gets its own record with or without the default box ticked.
    if (!current.isEmpty())
        m_settings.UpDateDataFileOptn(current);
    // Set only after the writes: if one throws, the window stays open and a later Cancel still
    // puts the old values back in the settings.
    m_saved = true;
    close();
}

void TSetOptions1::HelpBtnClick()
{
    m_host.showHelpFrom(WindowHost::Window::Options);
}

// ---- Backup and restore ----

void TSetOptions1::RDBACKREST1Change()
{
    BackRestBtn->setText(QStringLiteral("Backup"));
}

void TSetOptions1::RDBACKREST2Change()
{
    BackRestBtn->setText(QStringLiteral("Restore"));
}

// The folder is chosen with a folder dialog; a summary says what the run did.
void TSetOptions1::BackRestBtnClick()
{
    if (TabControl1->currentWidget() != TabItem3)
        return;
    const bool backup = RDBACKREST1->isChecked();
    const QString title = backup ? QStringLiteral("Select Folder, Drive or Device to Backup Outline Files")
                                 : QStringLiteral("Select Folder, Drive or Device from Outline Files to Restore.");
    const QString folder =
        Dialogs::instance().chooseFolder(this, title, WKFOLDER.isEmpty() ? QDir::homePath() : WKFOLDER);
    if (folder.isEmpty())
        return;
    // BackupAllFiles() and RestoreAllFiles() read the folder from here; it also becomes the
    // dialog's start folder next time.
    WKFOLDER = folder;
    const BackupRestore::Summary summary =
        runShowingPanel(backup ? &TSetOptions1::BackupAllFiles : &TSetOptions1::RestoreAllFiles);
    if (summary.refused.isEmpty())
        Dialogs::instance().information(this, summary.text());
    else
        Dialogs::instance().warning(this, summary.refused);
    // Comes after the message box, also when the restore was refused.
    if (!backup)
        m_host.checkOutlineFile();
}

BackupRestore::Summary TSetOptions1::runShowingPanel(BackupRestore::Summary (TSetOptions1::*run)())
{
    // The destructor hides the panel also when the run throws.
    struct HideWhenDone
    {
        QWidget *panel;
        ~HideWhenDone() { panel->hide(); }
    } hide{Panel1};
    Panel1->show();
    Panel1->raise();
    // The run is called straight after this, before the event loop gets a turn, so the panel is
    // painted now and not at the next event.
    Panel1->repaint();
    return (this->*run)();
}

// The callback holds this window, so the copier must not outlive it; both callers use it up within
// one statement.
BackupRestore TSetOptions1::copier()
{
    return BackupRestore(m_settings.ROOTPATH, m_settings.FILE_DELIM, [this](const QString &path) {
        Dialogs::Choice choice;
        choice.text = BackupRestore::replaceQuestionText(path);
        choice.buttons = BackupRestore::replaceButtons();
        choice.defaultButton = BackupRestore::defaultReplaceButton;
        // Escape gives the same answer as the default button.
        choice.escapeButton = BackupRestore::defaultReplaceButton;
        return BackupRestore::answerOfButton(Dialogs::instance().choose(this, choice));
    });
}

BackupRestore::Summary TSetOptions1::BackupAllFiles()
{
    BackupRestore::Choice choice;
    choice.iconsAndStyles = CHKBACKPICS->isChecked();
    // Only unsaved changes fill this field; a new outline has no file name, so it gets a
    // description instead.
    if (m_document.needsSave())
        choice.unsavedOutline =
            m_document.fileName().isEmpty() ? QStringLiteral("the new outline") : m_document.fileName();
    return copier().backupAll(WKFOLDER, choice);
}

BackupRestore::Summary TSetOptions1::RestoreAllFiles()
{
    // The open outline's unsaved changes stay in the program: a restored copy of its file is
    // offered as any change made elsewhere is (once the summary has been read). A save of it
    // under way ends first.
    m_host.waitForOutlineSave();
    // Unlike in a backup, unsavedOutline is not filled in here.
    BackupRestore::Choice choice;
    choice.iconsAndStyles = CHKBACKPICS->isChecked();
    return copier().restoreAll(WKFOLDER, choice);
}
