#pragma once

#include <QString>
#include <QWidget>

class OutlineDocument;
class PrintHost;
class ProgramSettings;
class QLabel;
class QPushButton;
class QSpinBox;
class RecordTable;
class ReportCanvas;

// The print window: prints the open outline as a paged report, with a font size factor
// from 2 to 7. The report goes to the default printer; with no printer installed it is
// written to a PDF file in the root folder and opened with the desktop's viewer. A report file
// that is there already is replaced only when the user says so.
class TPrntOutLne1 : public QWidget
{
    Q_OBJECT
public:
    TPrntOutLne1(const OutlineDocument &document, const ProgramSettings &settings, PrintHost &host,
                 QWidget *parent = nullptr);
    ~TPrntOutLne1() override;

    int MULTPLYFONT = 3;

    // ---- Controls ----
    QLabel *Label1 = nullptr;
    QLabel *Label18 = nullptr;
    QSpinBox *SpinBox2 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    // ---- Handlers ----
    void FormShow();
    void FormClose();
    void SpinBox2Change();
    void OKBtnClick();
    void HelpBtnClick();

    // The PDF file a report goes to when no printer is installed.
    QString reportFileName() const;
    // For tests: act as if no printer were installed, so no report reaches a real printer.
    static void setPrintersIgnored(bool ignored);
    // How long a report runs before its progress dialog shows (1000 ms; tests use 0).
    static void setProgressShownAfter(int milliseconds);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void PrintReport();
    QString chooseReportFile();
    void failReport(const QString &file, const QString &reason);
    bool printOn(ReportCanvas &canvas, RecordTable &table);
    void setStatus(const QString &text);

    const OutlineDocument &m_document;
    const ProgramSettings &m_settings;
    PrintHost &m_host;
};
