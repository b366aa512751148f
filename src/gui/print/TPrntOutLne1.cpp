#include "print/TPrntOutLne1.h"

#include "document/OutlineDocument.h"
#include "document/OutlineModel.h"
#include "host/PrintHost.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/LinkOpener.h"
#include "platform/Placed.h"
#include "print/OutlineReport.h"
#include "print/PdfCanvas.h"
#include "print/PrinterCanvas.h"
#include "settings/ProgramSettings.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace {

bool printersIgnored = false;
int progressShownAfter = 1000;   // milliseconds
const QString cancelledText = QStringLiteral("Printing cancelled: nothing printed.");

// A long report keeps the window busy for a while; the cursor says so.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TPrntOutLne1::TPrntOutLne1(const OutlineDocument &document, const ProgramSettings &settings, PrintHost &host,
                           QWidget *parent)
    : QWidget(parent, Qt::Window), m_document(document), m_settings(settings), m_host(host)
{
    setObjectName(QStringLiteral("PrntOutLne1"));
    setWindowTitle(QStringLiteral("Print Outline"));

    Label1 = placed(new QLabel(this), "Label1", 56, 48, 337, 49);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label18 = placed(new QLabel(QStringLiteral("Select Font Size for Printout:"), this), "Label18", 64, 164, 207, 23);
    Label18->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    SpinBox2 = placed(new QSpinBox(this), "SpinBox2", 272, 165, 60, 22);
    SpinBox2->setRange(2, 7);
    SpinBox2->setSingleStep(1);
    SpinBox2->setValue(3);
    SpinBox2->setToolTip(QStringLiteral("Select Font Size for Printouts:"));
    OKBtn = placed(new QPushButton(QStringLiteral("OK"), this), "OKBtn", 24, 216, 80, 22);
    HelpBtn = placed(new QPushButton(QStringLiteral("Help"), this), "HelpBtn", 336, 216, 80, 22);

    connect(SpinBox2, &QSpinBox::valueChanged, this, &TPrntOutLne1::SpinBox2Change);
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        ErrorReport::guarded(QStringLiteral("Printing"), [this] { OKBtnClick(); });
    });
    connect(HelpBtn, &QPushButton::clicked, this, &TPrntOutLne1::HelpBtnClick);
    resize(442, 259);
}

TPrntOutLne1::~TPrntOutLne1() = default;

void TPrntOutLne1::setPrintersIgnored(bool ignored)
{
    printersIgnored = ignored;
}

void TPrntOutLne1::setProgressShownAfter(int milliseconds)
{
    progressShownAfter = milliseconds;
}

void TPrntOutLne1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TPrntOutLne1::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    FormClose();
}

// The report uses the factor the number box shows, the one chosen last.
void TPrntOutLne1::FormShow()
{
    MULTPLYFONT = SpinBox2->value();
    const QString file = m_document.fileName();
    Label1->setText(file.isEmpty() ? QStringLiteral("Please Select Outline File to Print")
                                   : QStringLiteral("Print Outline - ") + file);
}

void TPrntOutLne1::FormClose()
{
    m_host.windowClosed(WindowHost::Window::Print);
}

void TPrntOutLne1::SpinBox2Change()
{
    MULTPLYFONT = SpinBox2->value();
}

void TPrntOutLne1::OKBtnClick()
{
    PrintReport();
    close();
}

void TPrntOutLne1::HelpBtnClick()
{
    m_host.showHelpFrom(WindowHost::Window::Print);
}

// "<outline> Report.pdf", with the outline's name shortened when the whole would be longer than
// the file system allows.
QString TPrntOutLne1::reportFileName() const
{
    QString title = QFileInfo(m_document.fileName()).completeBaseName();
    if (title.isEmpty())
        title = QStringLiteral("Outline");
    return QDir(m_settings.ROOTPATH)
        .filePath(AtomicFile::fittedName(m_settings.ROOTPATH, title, QStringLiteral(" Report.pdf")));
}

// Where the report goes when no printer is installed: its usual file, or, when a report is there
// already, that file only once the user has said so, or another one the user chooses. "" when
// the user cancelled.
QString TPrntOutLne1::chooseReportFile()
{
    const QString usual = reportFileName();
    if (!QFileInfo::exists(usual))
        return usual;
    enum { Replace, SaveAs, Cancel };
    Dialogs::Choice choice;
    choice.text = QStringLiteral("The report %1 already exists. Do you want to replace it?")
                      .arg(QDir::toNativeSeparators(usual));
    choice.buttons = {QStringLiteral("Replace"), QStringLiteral("Save As…"), QStringLiteral("Cancel")};
    choice.defaultButton = Cancel;
    choice.escapeButton = Cancel;
    switch (Dialogs::instance().choose(this, choice)) {
    case Replace:
        return usual;
    case SaveAs: {
        Dialogs::FileRequest request;
        request.title = QStringLiteral("Save Outline Report");
        request.folder = m_settings.ROOTPATH;
        request.fileName = usual;
        request.filter = QStringLiteral("PDF Files | *.pdf");
        request.defaultSuffix = QStringLiteral("pdf");
        request.confirmOverwrite = true;
        const Dialogs::FileResult chosen = Dialogs::instance().saveFile(this, request);
        if (!chosen.accepted || chosen.fileName.isEmpty())
            return QString();
        QString path = chosen.fileName;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        return path;
    }
    default:
        return QString();
    }
}

// Nothing is printed, and no file is made, when there is nothing to print: a print job
// always has a page, so none is started. A report file is written under a temporary name and
// takes its own only once it is complete: a cancelled or failed report leaves every file as it was.
void TPrntOutLne1::PrintReport()
{
    if (m_document.fileName().isEmpty() && m_document.model()->Count() == 0) {
        setStatus(QStringLiteral("No Outline File is open: nothing printed."));
        return;
    }
    // The outline as the window shows it, unsaved changes included.
    RecordTable table;
    m_document.writeRecords(table);
    if (!OutlineReport::hasRecords(table)) {
        setStatus(QStringLiteral("The Outline has no records: nothing printed."));
        return;
    }
    const QString printer = printersIgnored ? QString() : PrinterCanvas::defaultPrinterName();
    if (!printer.isEmpty()) {
        PrinterCanvas canvas;
        const bool done = printOn(canvas, table);
        setStatus(done ? QStringLiteral("Outline Report sent to the printer ") + canvas.printerName() : cancelledText);
        return;
    }
    const QString file = chooseReportFile();
    if (file.isEmpty()) {
        setStatus(cancelledText);
        return;
    }
    if (const QString problem = AtomicFile::nameProblem(file); !problem.isEmpty()) {
        failReport(file, problem);
        return;
    }
    const QString temporary = AtomicFile::temporaryPath(file);
    bool done = false;
    {
        PdfCanvas canvas(temporary, file);
        done = printOn(canvas, table);
    }
    if (!done) {
        QFile::remove(temporary);
        setStatus(cancelledText);
        return;
    }
    if (const QString why = AtomicFile::replace(temporary, file); !why.isEmpty()) {
        failReport(file, why);
        return;
    }
    setStatus(QStringLiteral("No printer installed: Outline Report saved as ") + QDir::toNativeSeparators(file));
    LinkOpener::open(file);
}

void TPrntOutLne1::failReport(const QString &file, const QString &reason)
{
    setStatus(QStringLiteral("The Outline Report was not saved: nothing printed."));
    Dialogs::instance().warning(this, QStringLiteral("The report cannot be saved as %1: %2.")
                                          .arg(QDir::toNativeSeparators(file), reason));
}

// A report that takes more than a second shows its progress, with Cancel. Returns false when
// the user cancelled it.
bool TPrntOutLne1::printOn(ReportCanvas &canvas, RecordTable &table)
{
    const WaitCursor busy;
    QProgressDialog progress(QStringLiteral("Printing the Outline Report…"), QStringLiteral("Cancel"), 0,
                             table.recordCount(), this);
    progress.setWindowTitle(QStringLiteral("Print Outline"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressShownAfter);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QElapsedTimer sinceUpdate;
    sinceUpdate.start();

    OutlineReport report(canvas);
    report.setFontFactor(MULTPLYFONT);
    report.setFontName(m_settings.FONT_NAME);
    report.setOutlineName(QFileInfo(m_document.fileName()).completeBaseName());
    report.setProgress([&progress, &sinceUpdate](int done, int total) {
        // The dialog is told a few times a second; each time it answers the user.
        if (done == 1 || done == total || sinceUpdate.elapsed() >= 50) {
            progress.setMaximum(total);
            progress.setValue(done);
            sinceUpdate.restart();
        }
        return !progress.wasCanceled();
    });
    report.PrintReport(table);
    return !report.cancelled();
}

void TPrntOutLne1::setStatus(const QString &text)
{
    m_host.showStatus(text);
}
