#pragma once

#include "document/ItemFont.h"
#include "document/ItemPicture.h"
#include "storage/RecordTable.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <array>
#include <memory>

class OutlineItem;
class OutlineTreeView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTimer;
class QToolButton;
class QWidget;

// The main window: the outline tree, the editing panel and the program's shared state.
// Its methods are defined in the folder of the subsystem they belong to.
class TOutline1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TOutline1(QWidget *parent = nullptr);
    ~TOutline1() override;

    // ---- State shared with the other windows (names as the program has always used) ----
    QString SELECTED_NODE;
    QString PARENT_NODE;
    bool FROM_FILE_FLG = false;
    bool DRAG_FLG = false;
    bool SKIP_FLG = false;
    bool SKIP_FLG2 = true;
    std::array<QString, 21> NAME_ARR;
    std::array<int, 21> LEVEL_ARR{};
    int WINLEFT = 100;
    int WINTOP = 100;
    int WINHEIGHT = 750;
    int WINWIDTH = 1150;
    int TREEITEM_COUNT = 0;
    int ICON_TYPE = 0;
    QString STYLE_PATH;
    QString STYLE_NAME;
    QString LOCAL_USER;
    QString WKFILTER;
    QString HLDFOLDER;
    QString ICON_PATH;
    QString ICON_PATH1;
    QString ICON_PATH2;
    QString CURRFILE_NAME;
    QString START_OUTLINE;
    int HLDFILTER_INDEX = 3;
    int TREEITEM_HEIGHT = 70;
    int FONT_SIZE = 12;
    QString ROOTPATH;
    QString FILE_DELIM;
    QString ROOT_USER;
    QString FONT_NAME;
    int WKRECNO = 1;
    int WKENDRECNO = 0;
    int WKINDEX = 0;
    qint32 FONT_COLOR = qint32(0xFF000000);
    QChar FILE_DELIM2;
    int WKLEVEL = 0;
    bool NEEDSAVE_FLG = false;
    bool FRMIMPORT_FLG = false;
    bool FRMPRINT_FLG = false;
    bool FRMOPTIONS_FLG = false;

    // The open outline's table and the two settings tables.
    RecordTable ClientDataSet1;
    RecordTable ClientDataSet2;
    RecordTable ClientDataSet3;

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
    QSplitter *Splitter1 = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Label4 = nullptr;
    QComboBox *CMBTITLE = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLabel *Label9 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Image1 = nullptr;
    QToolButton *OpnPicBtn = nullptr;
    QToolButton *ClosePicBtn = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RDICON1 = nullptr;
    QRadioButton *RDICON2 = nullptr;
    OutlineTreeView *TreeView1 = nullptr;
    QTimer *Timer1 = nullptr;

    // The panel photo: the picture Image1 shows (empty when none).
    ItemPicture panelPhoto() const { return m_panelPhoto; }
    void setPanelPhoto(const ItemPicture &picture);

    // ---- Public operations ----
    void AddToTree(const QString &WrkKey, const QString &WrkName, const QString &WrkDesc, int WrkRecNo, int WrkIndex,
                   int WrkLevel);
    void OpenDataFile(const QString &WrkPath);
    void RunBrowser(const QString &WrkUrl);
    int InStrRev(const QString &WrkString, QChar WrkChar) const;
    void ReadOptionsFile();
    void SaveWindowPosition();
    void UpDateOptionsFile();
    void OpenDataFileOptn(const QString &WrkPath);
    void UpDateDataFileOptn(const QString &WrkPath);
    void SaveOutlineFile(const QString &WrkPath);
    void LoadOutlineTitles();
    static bool IsOutlineFileExt(const QString &WrkName);

    // ---- Handlers (public so the other windows and the tests can drive them) ----
    void FormCreate();
    void FormShow();
    void FormPaint();
    void FormCloseQuery(bool &CanClose);
    void Timer1Timer();
    void TQuitBtnClick();
    void ImprtBtnClick();
    void HelpBtnClick();
    void OptnBtnClick();
    void PrntBtnClick();

    void TAddItmBtnClick();
    void TreeView1Change();
    void ShowSelectedItem();
    bool LocateRecord(int WrkRecNo);

    void Edit1Exit();
    void Edit2Exit();
    void Memo1Exit();
    void OpnPicBtnClick();
    void ClosePicBtnClick();
    void RDICON1Change();
    void TDelBtnClick();
    void UndoBtnClick();
    void TreeView1MouseDown(Qt::MouseButton Button, const QPoint &pos);
    bool TreeView1DragChange(OutlineItem *SourceItem, OutlineItem *DestItem);
    void TreeView1DragDrop();
    void LoadBtnClick();
    void TreeView1DblClick();

    void CMBTITLEChangeTracking();
    void NewBtnClick();
    void OpenBtnClick();
    void TSaveBtnClick();
    void RefreshBtnClick();

    // The bound controls show the current record of ClientDataSet1 (Name, Description,
    // Comments, FullPath); does nothing while the table is closed.
    void showCurrentRecord();
    // The shared font of the items built now (FONT_NAME, FONT_SIZE, FONT_COLOR).
    std::shared_ptr<const ItemFont> itemFont();
    // True while the current record of ClientDataSet1 is the record of the item the panel shows
    // (after a load or a successful LocateRecord). Items added since the last load have no
    // record: while one of them is shown, the panel and its edits work on the tree only.
    bool recordBound() const { return ClientDataSet1.active() && m_recordBound; }
    void setRecordBound(bool bound) { m_recordBound = bound; }
    // A record number that no record of the open table and no item of the tree has.
    int nextFreeRecNo() const { return m_highestRecNo + 1; }
    void noteRecNoInUse(int recNo) { m_highestRecNo = qMax(m_highestRecNo, recNo); }
    void resetRecNosInUse(int highest) { m_highestRecNo = highest; }
    // While a load fills the tree, AddToTree places nested items under the item named here
    // (the parent a record's position path names) instead of asking the view for its selection.
    void beginPlacing() { m_placing = true; m_placementParent = nullptr; }
    void setPlacementParent(OutlineItem *parent) { m_placementParent = parent; }
    void endPlacing() { m_placing = false; m_placementParent = nullptr; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildStatusBar();
    void buildPanel();
    void connectHandlers();
    void placeRightEdgeControls();
    QPushButton *addToolButton(const QString &caption, const QString &hint, int left, int width);
    ItemPicture iconPicture();
    ItemPicture lookUpIcon();
    void ShowItemPhoto();
    void WriteTreeRecords();
    // Selects the parent item of the current record; false when the record belongs at the top level.
    bool SelectParentItem();
    void reportSettingsError(const QString &message);
    // Loads the start-up outline named by CURRFILE_NAME; false (and reported) when it is missing or unreadable.
    bool openStartupOutline();

    ItemPicture m_panelPhoto;
    QHash<QString, ItemPicture> m_iconCache;   // icon pictures by file, within one bulk update
    OutlineItem *m_placementParent = nullptr;
    bool m_placing = false;
    std::shared_ptr<const ItemFont> m_itemFont;
    bool m_shownOnce = false;
    bool m_recordBound = false;
    int m_highestRecNo = 0;
    QSet<QString> m_reportedSettingsErrors;   // a settings file that cannot be read is reported once
};

// The main window, which the other windows reach directly.
extern TOutline1 *Outline1;
