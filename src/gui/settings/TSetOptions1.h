#pragma once

#include "host/OptionsHost.h"
#include "settings/BackupRestore.h"

#include <QString>
#include <QWidget>

class OutlineDocument;
class ProgramSettings;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The options window: style, item icons, start-up outline, item height and font, and the
// backup and restore of all outline and settings files. It changes the settings at once; Save
// reloads the open outline in the main window and writes the settings files.
class TSetOptions1 : public QWidget
{
    Q_OBJECT
public:
    TSetOptions1(const OutlineDocument &document, ProgramSettings &settings, OptionsHost &host, QWidget *parent = nullptr);
    ~TSetOptions1() override;

    // The 36 style file names of the style list, in order.
    static const QStringList &styleNames();
    // The filter of the icon picture dialog.
    static QString iconPictureFilter();

    // ---- State ----
    bool FIRST_TIME_FLG = true;   // from showing the window until the user's first pick of a start-up outline
    QString WKFOLDER;        // the backup folder last chosen
    QString HLDFOLDER;       // where the icon picture dialog starts
    int HLDFILTER_INDEX = 5; // 1-based filter of the icon picture dialog

    // ---- Controls ----
    QTabWidget *TabControl1 = nullptr;
    QWidget *TabItem1 = nullptr;
    QWidget *TabItem2 = nullptr;
    QWidget *TabItem3 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *CMBTITLE = nullptr;
    QPushButton *ClearBtn = nullptr;
    QLabel *Label4 = nullptr;
    QSpinBox *SpinBox1 = nullptr;
    QLabel *Label5 = nullptr;
    QSpinBox *SpinBox2 = nullptr;
    QLabel *Label6 = nullptr;
    QComboBox *CMBFONTCLR = nullptr;
    QLabel *FontColorSample = nullptr;    // item text in the chosen colour on the outline's background
    QLabel *FontColorWarning = nullptr;   // shown while that colour is hard to read there
    QLabel *Label7 = nullptr;
    QComboBox *FontNamePicker1 = nullptr;
    QCheckBox *CHKDEFAULT = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *RDBACKREST1 = nullptr;
    QRadioButton *RDBACKREST2 = nullptr;
    QPushButton *BackRestBtn = nullptr;
    QCheckBox *CHKBACKPICS = nullptr;   // icons (Bmps) and styles (Styles) go along
    QFrame *Panel1 = nullptr;
    QLabel *Label10 = nullptr;
    QPushButton *SaveBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    // ---- Handlers (public so the tests can drive them) ----
    void FormCreate();
    void FormShow();
    void FormClose();
    void ListBox1Click();
    void Edit1DblClick();
    void Edit2Click();
    void CMBTITLEChange();
    void ClearBtnClick();
    void SpinBox1ChangeTracking();
    void SpinBox2Change();
    void CMBFONTCLRChange();
    void FontNamePicker1FontNameSelected();
    void SaveBtnClick();
    void CancelBtnClick();   // leaves without keeping anything changed since the window was shown
    void HelpBtnClick();
    void RDBACKREST1Change();
    void RDBACKREST2Change();
    void BackRestBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The choices as they were when the window was shown, put back unless Save keeps them.
    struct Shown
    {
        QString style, icon1, icon2, startOutline, fontName;
        int itemHeight = 0, fontSize = 0;
        qint32 fontColor = 0;
    };
    void keepShownChoices();
    void restoreShownChoices();
    // Whether the path names a picture that can be an item icon (or is empty: no icon of the
    // user's); otherwise says why and puts the edit back to the icon in use.
    bool acceptIconPath(QLineEdit *edit, QString &iconPath);

    void buildStylesTab();
    void buildGeneralTab();
    void buildBackupTab();
    void connectHandlers();
    void fillTitles();
    void showFontColor(qint32 color);
    // The swatches, the sample and the warning, against the outline's background in the style in use.
    void showFontColorReadability();
    void showFontName(const QString &name);
    bool chooseIconPicture(QLineEdit *edit, QString &iconPath);
    BackupRestore::Summary runShowingPanel(BackupRestore::Summary (TSetOptions1::*run)());
    BackupRestore::Summary BackupAllFiles();
    BackupRestore::Summary RestoreAllFiles();
    BackupRestore copier();

    const OutlineDocument &m_document;
    ProgramSettings &m_settings;
    OptionsHost &m_host;
    Shown m_shown;
    bool m_saved = false;   // closed by Save: the choices stay
};
