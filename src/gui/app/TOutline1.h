#pragma once

#include "document/ItemFont.h"
#include "document/ItemPicture.h"
#include "document/OutlineDocument.h"
#include "document/OutlineEditor.h"
#include "interchange/InterchangeFormat.h"
#include "outline/OutlineTreeView.h"
#include "document/PhotoFile.h"
#include "host/HelpHost.h"
#include "host/ImportHost.h"
#include "host/OptionsHost.h"
#include "host/PrintHost.h"
#include "links/LinkCheckHost.h"
#include "search/SearchHost.h"
#include "settings/ProgramSettings.h"
#include "storage/RecordTable.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <array>
#include <memory>

class FindBar;
class SearchWindow;
class LinkCheckWindow;
class QFileSystemWatcher;
class OutlineActions;
class THelpWin1;
class TImport1;
class TPrntOutLne1;
class TSetOptions1;
class OutlineItem;
class QAction;
class QMenu;
class QMimeData;
class QUrl;
class PhotoChoice;
class OutlineFileWatch;
class RecoveryCopy;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTimer;
class QToolButton;
class QWidget;

// The main window: a view and controller over the open outline (OutlineDocument), with the
// editing panel. Its handlers read the controls, call the document with explicit values and show
// what the document announces. It shares the document and the program's settings with the
// options, import, print and help windows, which it makes when they are first shown and which
// ask it for the rest through the small host interface each of them gets.
class TOutline1 : public QMainWindow,
                  public HelpHost,
                  public PrintHost,
                  public OptionsHost,
                  public ImportHost,
                  public SearchHost,
                  public LinkCheckHost
{
    Q_OBJECT
    // Declared first: the fields below that belong to the document refer into it, and the
    // secondary windows to both.
    OutlineDocument m_document;
    OutlineEditor m_editor;
    ProgramSettings m_settings;

public:
    explicit TOutline1(QWidget *parent = nullptr);
    ~TOutline1() override;

    // ---- State shared with the other windows (names as the program has always used) ----
    bool SKIP_FLG = false;
    int ICON_TYPE = 1;   // "Use Icon 1" is checked at start
    QString ICON_PATH;
    const QString &CURRFILE_NAME;   // the document's file name (the document changes it)
    const bool &NEEDSAVE_FLG;       // the document's needs-save state (the document changes it)
    bool FRMIMPORT_FLG = false;
    bool FRMPRINT_FLG = false;
    bool FRMOPTIONS_FLG = false;

    // The open outline's file as last read or written (the document's, read-only).
    const OutlineFileRecords &ClientDataSet1;

    // ---- Controls ----
    QWidget *ToolBar1 = nullptr;
    QPushButton *OpenBtn = nullptr;
    QPushButton *TAddItmBtn = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *TSaveBtn = nullptr;
    QPushButton *TDelBtn = nullptr;
    QPushButton *UndoBtn = nullptr;
    QPushButton *RefreshBtn = nullptr;
    QPushButton *ImprtBtn = nullptr;
    QPushButton *LoadBtn = nullptr;
    QPushButton *PrntBtn = nullptr;
    QPushButton *OptnBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *TQuitBtn = nullptr;
    QWidget *StatusBar1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QWidget *Panel1 = nullptr;
    QComboBox *CMBTITLE = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Image1 = nullptr;
    QToolButton *OpnPicBtn = nullptr;
    QToolButton *ClosePicBtn = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RDICON1 = nullptr;
    QRadioButton *RDICON2 = nullptr;
    OutlineTreeView *TreeView1 = nullptr;

    // The panel photo: the picture Image1 shows (empty when none).
    ItemPicture panelPhoto() const { return m_panelPhoto; }
    void setPanelPhoto(const ItemPicture &picture);

    // The rules of editing the outline shown: the current item and where the next item goes.
    const OutlineEditor &editor() const { return m_editor; }
    OutlineDocument &document() { return m_document; }
    const OutlineDocument &document() const { return m_document; }
    ProgramSettings &settings() { return m_settings; }
    const ProgramSettings &settings() const { return m_settings; }
    // The secondary windows, made when first asked for; they live as long as this window.
    TSetOptions1 &optionsWindow();
    TImport1 &importWindow();
    TPrntOutLne1 &printWindow();
    THelpWin1 &helpWindow();
    SearchWindow &searchWindow();
    LinkCheckWindow &linkCheckWindow();
    RecoveryCopy &recoveryCopy() { return *m_recovery; }

    // ---- Public operations ----
    // Adds an item built from the panel (comments, photo, icon) and these values: at the top
    // level when WrkLevel is 0, otherwise under the selected item. Returns nullptr, with the
    // levels message, when it would lie deeper than an outline holds.
    const OutlineItem *AddToTree(const QString &WrkKey, const QString &WrkName, const QString &WrkDesc, int WrkRecNo, int WrkIndex,
                   int WrkLevel);
    void OpenDataFile(const QString &WrkPath) override;
    void RunBrowser(const QString &WrkUrl) override;
    // The program options and the outline options of WrkPath are read into the settings, and
    // the style they name is applied; a file that cannot be read is reported once.
    void ReadOptionsFile();
    void OpenDataFileOptn(const QString &WrkPath);
    void SaveOutlineFile(const QString &WrkPath);
    void LoadOutlineTitles();
    static bool IsOutlineFileExt(const QString &WrkName);

    // ---- Handlers (public so the tests can drive them) ----
    void FormShow();
    void FormCloseQuery(bool &CanClose);
    void Timer1Timer();
    void TQuitBtnClick();
    void HelpBtnClick();
    void OptnBtnClick();

    void TAddItmBtnClick();

    void Edit1Exit();
    void Edit2Exit();
    void Memo1Exit();
    void OpnPicBtnClick();
    // True while a chosen photo is being prepared; finishPhotoChoice() waits for it and shows it.
    bool photoPending() const;
    void finishPhotoChoice();
    void ClosePicBtnClick();
    void TDelBtnClick();
    void UndoBtnClick();
    void TreeView1MouseDown(Qt::MouseButton Button, const QPoint &pos);
    void LoadBtnClick();
    void TreeView1DblClick();

    void NewBtnClick();
    void OpenBtnClick();
    void TSaveBtnClick();
    void RefreshBtnClick();
    // Where a command would drop unsaved changes: asks Save, Discard or Cancel with this text.
    // True when the command may go on: saved, or the changes discarded (as Refresh does, unless
    // revertOnDiscard is false because the tree goes anyway).
    bool resolveUnsavedChanges(const QString &text, bool revertOnDiscard = true);
    // Refresh without the question: the outline as last saved, or empty when it has no file.
    void revertToSaved();

    // The document builds items with the window's item settings (height, font, icons, width).
    void updateItemStyle();
    int nextFreeRecNo() const { return m_document.nextFreeRecNo(); }

    // The panel's two roles. Editing: an item is selected and Edit1 still holds the name it
    // showed, so leaving a field, the photo buttons and the icon buttons change that item.
    // Composing: otherwise; the panel is the form of the next new item and changes nothing.
    bool isEditing() const { return editedItem() != nullptr; }
    // Renames an item in the tree (label, tag and record together); an empty name or one
    // longer than a name field holds is refused with a message. Returns whether it renamed.
    bool renameItem(const OutlineItem *item, const QString &name);
    // The tree's context menu for item (nullptr: the empty tree), its commands enabled for it;
    // the window owns it.
    QMenu *contextMenuFor(const OutlineItem *item);
    // A command of the window by its name (the button's name, or e.g. "SaveAction").
    QAction *command(const QString &name) const;
    // What the user is still typing becomes a change, as if the field were left: every command
    // does this first.
    void commitPendingEdit();
    QAction *undoAction() const { return m_undoAction; }
    // Imports an OPML, bookmarks or Markdown file under parent (or at the top level) as one undo
    // step.
    bool importOutlineFileAt(const QString &path, const OutlineItem *parent);
    // Exports the outline to path in format.
    bool exportOutlineTo(const QString &path, InterchangeFormat format);
    // Ends the editing role (the panel was emptied or refilled for something else).
    void endEditing();

    // ---- Find, links and copying items (the context menu and the keys call these) ----
    // Ctrl+F, F3 and Shift+F3 work anywhere in the window; Ctrl+C, Ctrl+X and Ctrl+V in the tree.
    void showFindBar();
    // Opens the link dialog for the selected item; OK writes the link (undoable).
    void EditLinkClick();
    FindBar *findBar() const { return m_findBar; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ---- State and controls only this window's handlers use ----
    bool m_loading = false;   // while a load rebuilds the tree, a selection reaches no panel
    QSplitter *Splitter1 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
    QTimer *Timer1 = nullptr;

    // ---- Handlers and operations only this window uses ----
    int InStrRev(const QString &WrkString, QChar WrkChar) const;
    void FormCreate();
    void ImprtBtnClick();
    void PrntBtnClick();
    void TreeView1Change();
    void ShowSelectedItem();
    // The rest of choosing a photo, once the chosen file is decoded (or has failed).
    void PhotoChosen(const QString &path, int filterIndex, const PhotoFile::Prepared &photo);
    void RDICON1Change();
    void CMBTITLEChangeTracking();
    // The shared font of the items built now (FONT_NAME, FONT_SIZE, FONT_COLOR).
    std::shared_ptr<const ItemFont> itemFont();
    const OutlineItem *editedItem() const;
    // Opens the inline editor on the selected item's name.
    void startRename();
    // Ctrl+S: saves to the open outline's file without a dialog (with none, as Save does).
    void saveToOpenFile();
    // Insert: the panel becomes the form of a sub-item of the selected item.
    void composeChild();
    void moveSelectedUp();
    void moveSelectedDown();
    void moveSelectedIn();
    void moveSelectedOut();
    void setBranchExpanded(const OutlineItem *item, bool expanded);
    void showContextMenu(const QPoint &pos);
    QAction *redoAction() const { return m_redoAction; }
    // Ctrl+Shift+I: imports an OPML, bookmarks or Markdown file under the selected item (or at
    // the top level) as one undo step. Ctrl+E: exports the outline to a format the user picks.
    void ImportOutlineFile();
    void ExportOutline();
    // Files, folders and links dropped on the tree from other programs, under target.
    void dropFromOutside(const QMimeData *data, const OutlineItem *target);
    const OutlineItem *addDroppedLink(const QUrl &link, const QString &title, const OutlineItem *target);
    static QString droppedLinkTitle(const QMimeData *data, const QUrl &link);
    // Empties the panel: name, description, comments, photo and photo path, icon 1; ends editing.
    void clearPanel();
    // The same, but for the name: the form of a new item as the user starts it.
    void emptyComposingForm();
    // Label3 shows what a save writes as the FullPath of the item the panel shows.
    void showShownItemPath();

    // ---- Find, links and copying items (the context menu and the keys call these) ----
    void findNext();
    void findPrevious();
    void copyLink();
    // The selected item with its sub-items and every field, and its names as plain text.
    void copyItems();
    void cutItems();
    // As the last sub-items of the selected item, or at the top level; one undo step.
    void pasteItems();
    // At start: offers the recovery copy that a run which did not end properly left behind,
    // then keeps the copy of this run.
    void offerRecovery();
    // Offers to load the outline again from its file, which another program has changed; says
    // so when the file has gone instead (keepGoneOutline()).
    void offerReload(const QString &path);
    void keepGoneOutline();
    OutlineFileWatch &fileWatch() { return *m_fileWatch; }

    // ---- What the secondary windows ask of this window (their host interfaces) ----
    void showHelpFrom(Window from) override;
    void windowClosed(Window which) override;
    int helpTopic() const override;
    QPoint mainWindowPosition() const override;
    void checkOutlineFile() override;
    void waitForOutlineSave() override;
    QStringList outlineTitles() const override;
    QColor outlineBackground() const override;
    void showStatus(const QString &text) override;
    void beginImport() override;
    void endImport() override;
    const OutlineItem *addImportedItem(const QString &key, const QString &name, const QString &description) override;
    void advanceImportPlace() override;
    int newItemIconType() const override;
    QString searchRootFolder() const override;
    const OutlineDocument *searchDocument() const override;
    const OutlineItem *searchSelectedItem() const override;
    void openSearchHit(const SearchHit &hit) override;
    // Ctrl+Shift+F: find in every outline of the root folder.
    void showSearchWindow();
    QString rootFolder() const override;
    OutlineDocument &openDocument() override;
    // Ctrl+Shift+L: check the links of the outline (or of every outline).
    void showLinkCheckWindow();
    // Opens the outline file outlinePath (as picking its title does; "" or the open file: stays)
    // and selects the item at positions; false when it is not there.
    bool selectItemIn(const QString &outlinePath, const QList<int> &positions);
    bool &helpFlag(Window which);
    void applyStyle();

    void buildToolBar();
    void buildStatusBar();
    void buildPanel();
    void connectHandlers();
    void connectFileGuards();
    void placeRightEdgeControls();
    QPushButton *addToolButton(const QString &caption, const QString &hint, int left, int width);
    ItemPicture iconPicture(const QString &path);
    void showPanelRole();
    void showItemInPanel(const OutlineItem *item);
    void afterLoad();
    void warnLevels();
    void buildActions();
    void addButtonCommands();
    void addTreeCommands();
    void buildContextMenus();
    void expandSelectedBranch();
    void collapseSelectedBranch();
    void expandAll();
    void collapseAll();
    // The caption's mark: unsaved changes, or a field whose text differs from the item's.
    void showModifiedMark();
    void showUndoneItem();
    bool yieldsUndoKeys(QObject *field, const QKeyEvent *event) const;
    void saveTo(const QString &path);
    void saveInBackground(const QString &path);
    void backgroundSaveFinished(const QString &path, const QString &error);
    void showSaveFailure(const QString &path, const QString &reason);
    void showSavedFile();
    // Carries out a drop (see OutlineEditor::drop), keeping the dragged item shown.
    bool moveDroppedItem(const OutlineItem *dragged, const OutlineItem *target,
                         OutlineTreeView::DropZone zone = OutlineTreeView::DropZone::On);
    // Alt+Up, Alt+Down, Alt+Right, Alt+Left (see OutlineEditor::move), keeping the item selected.
    void moveSelected(OutlineEditor::Step step);
    // Shows the outcome of a move: the item selected and shown, or the message of a refusal.
    bool showMoved(const OutlineItem *item, bool wasSelected, OutlineEditor::Refusal refusal);
    // The message of a refusal the user is told about ("" for none).
    void warnRefusal(OutlineEditor::Refusal refusal);
    void reportSettingsError(const QString &message);
    // Loads the start-up outline at path; false (and reported) when it is missing or unreadable.
    // withOptions: the outline's own display options are read first (its title is listed).
    bool openStartupOutline(const QString &path, bool withOptions);
    // The find bar above the tree, the keys of find and of the item clipboard, the link display.
    void installItemActions();
    // Label1 shows the link of item (nullptr: of the selected item) while it has one.
    void showLinkInStatus(const OutlineItem *item);
    // The file a save goes to, from the save dialog ("" when cancelled).
    QString chooseSavePath(const QString &proposed);
    // Whether a save may write path: asks first when another program has changed that file
    // since it was opened; Save As… may choose another path.
    bool confirmSavePath(QString &path);
    // The title box shows the open outline's file without counting as a change of title.
    void showCurrentTitle();
    // Tab order, the comments' Ctrl+Tab, the name limit as it is reached, a deselection ending
    // the editing role, a title typed and entered.
    void installPanelKeys();
    bool isEditingShownItem() const;
    bool panelKeyHandled(QObject *watched, QEvent *event);
    void openTypedTitle();
    // The title list follows the outline files in Files while the program runs.
    void watchOutlineFiles();
    // Keeps how the outline shown is expanded and selected for its next opening; shows a loaded
    // outline as it was kept (false: nothing was kept for it).
    void rememberViewState();
    bool restoreViewState();
    struct ViewState
    {
        QString file;       // "" when there is nothing to keep
        QString expanded;   // position paths, one a line
        QString selected;
    };
    ViewState captureViewState() const;
    void writeViewState(const ViewState &state);
    // The caption, with the mark of unsaved changes where the desktop puts it.
    void showCaption(const QString &text);
    void recoverCopy(const QString &outline);

    ItemPicture m_panelPhoto;
    QString m_panelPhotoPath;   // the file the panel photo was chosen from
    PhotoChoice *m_photoChoice = nullptr;
    const OutlineItem *m_photoTarget = nullptr;   // the item a photo being prepared is for
    std::shared_ptr<const ItemFont> m_itemFont;
    bool m_shownOnce = false;
    OutlineActions *m_actions = nullptr;
    QFileSystemWatcher *m_filesWatch = nullptr;
    QMenu *m_itemMenu = nullptr;
    QMenu *m_emptyMenu = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    // The item the panel shows for editing and the texts it showed, so an exit writes only what
    // the user changed.
    const OutlineItem *m_editedItem = nullptr;
    QString m_shownName;
    QString m_shownDescription;
    QString m_shownComments;
    QSet<QString> m_reportedSettingsErrors;   // a settings file that cannot be read is reported once
    FindBar *m_findBar = nullptr;
    QString m_statusLink;   // the link text Label1 shows for an item; "" when it shows none
    RecoveryCopy *m_recovery = nullptr;
    OutlineFileWatch *m_fileWatch = nullptr;
    bool m_reloadWaiting = false;
    QString m_viewStateFile;   // the file of the outline shown, whose view is kept when it goes
    FileFingerprint m_reloadAskedAbout;   // the state of the file the reload question last named
    std::unique_ptr<TSetOptions1> m_optionsWindow;
    std::unique_ptr<TImport1> m_importWindow;
    std::unique_ptr<TPrntOutLne1> m_printWindow;
    std::unique_ptr<THelpWin1> m_helpWindow;
    std::unique_ptr<SearchWindow> m_searchWindow;
    std::unique_ptr<LinkCheckWindow> m_linkCheckWindow;
};
