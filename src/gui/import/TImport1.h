#pragma once

#include "import/ImportEntry.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

class DirectoryView;
class QCheckBox;
class OutlineDocument;
class ImportHost;
class OutlineItem;
class ProgramSettings;
class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QToolButton;

// The import window: browses any folder and turns the chosen entries (Internet shortcut files,
// other files and folders) into items of the open outline. Files and folders dropped on its
// list are added the same way.
class TImport1 : public QWidget
{
    Q_OBJECT
public:
    TImport1(OutlineDocument &document, const ProgramSettings &settings, ImportHost &host, QWidget *parent = nullptr);
    ~TImport1() override;

    // ---- State ----
    QString WKDRV;                 // drive of the Windows profile roots
    QString STARTPATH;             // the folder the window starts in
    QString HLDFLDRPATH;           // the folder loaded whenever the window is shown
    int CMBFILTER_INDEX = 0;
    int TOTAL_FILTERS = 18;        // index of the last filled row of the filter table
    std::array<QString, 51> FILELABEL_ARR;
    std::array<QString, 51> FILEFILTR_ARR;

    // ---- Controls ----
    QWidget *ToolBar1 = nullptr;
    QPushButton *OpenBtn = nullptr;
    QPushButton *TAddItmBtn = nullptr;
    QToolButton *PriorBtn = nullptr;
    QToolButton *NextBtn = nullptr;
    QComboBox *CMBFILTER = nullptr;
    QPushButton *HelpBtn = nullptr;
    QWidget *NavBar1 = nullptr;      // the row of the folder shown
    QPushButton *UpBtn = nullptr;
    QLineEdit *Edit1 = nullptr;      // the folder shown; a folder typed here is shown
    QComboBox *CMBPLACES = nullptr;  // home and the mounted disks
    QCheckBox *CHKHIDDEN = nullptr;  // whether the list shows hidden files (Ctrl+H)
    QWidget *StatusBar1 = nullptr;
    QLabel *Label1 = nullptr;
    DirectoryView *DirectryView1 = nullptr;

    // ---- Handlers (public so the tests can drive them) ----
    void FormCreate();
    void FormShow();
    void PriorBtnClick();
    void NextBtnClick();
    void CMBFILTERChange();
    void DirectryView1AfterSelectNode(const QModelIndex &entry);
    void DirectryView1DblClick();
    void OpenBtnClick();   // opens the focused entry, as a double click does
    void FormCloseQuery(bool &CanClose);
    void FormClose();
    void HelpBtnClick();
    void TAddItmBtnClick();
    void TQuitBtnClick();
    void UpBtnClick();
    void Edit1Enter();
    void CMBPLACESChange();
    void CHKHIDDENChange();

    // Adds files and folders, given by path, to the outline as "Add Items" adds the entries
    // chosen in the list (a folder with its own files under it).
    void importPaths(const QStringList &paths);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildToolBar();
    void buildNavigationBar();
    void buildStatusBar();
    void fillPlaces();
    void showFolderPath(const QString &folder);
    void connectHandlers();
    void FillFilterTables();
    void loadRoot(const QString &folder);
    QString ReadShortcutUrl(const QString &path) const;
    void addEntries(const std::vector<ImportEntry> &entries);
    void AddFolderFiles(const OutlineItem *folderItem, const std::vector<ImportEntry> &files);
    const OutlineItem *addImportedItem(const QString &key, const QString &name, const QString &description);
    static QString levelLimitLine(const ImportEntry &folder);
    // One message for the entries refused and the texts shortened since the last report.
    void reportFitting();

    OutlineDocument &m_document;
    const ProgramSettings &m_settings;
    ImportHost &m_host;
    QStringList m_refusedEntries;   // entries whose link or path does not fit, by name
    int m_shortenedTexts = 0;
};
