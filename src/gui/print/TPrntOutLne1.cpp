#include "print/TPrntOutLne1.h"

#include "app/TOutline1.h"
#include "platform/ErrorReport.h"
#include "platform/LinkOpener.h"
#include "print/OutlineReport.h"
#include "print/PdfCanvas.h"
#include "print/PrinterCanvas.h"

#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSpinBox>

TPrntOutLne1 *PrntOutLne1 = nullptr;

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

template <typename W>
W *placed(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

} // namespace

TPrntOutLne1::TPrntOutLne1(QWidget *parent) : QWidget(parent, Qt::Window)
{
    if (!PrntOutLne1)
        PrntOutLne1 = this;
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

TPrntOutLne1::~TPrntOutLne1()
{
    if (PrntOutLne1 == this)
        PrntOutLne1 = nullptr;
}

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
    const QString file = Outline1 ? Outline1->CURRFILE_NAME : QString();
    Label1->setText(file.isEmpty() ? QStringLiteral("Please Select Outline File to Print")
                                   : QStringLiteral("Print Outline - ") + file);
}

void TPrntOutLne1::FormClose()
{
    if (Outline1)
        Outline1->FRMPRINT_FLG = false;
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
    if (!Outline1)
        return;
    Outline1->FRMPRINT_FLG = true;
    Outline1->HelpBtnClick();
}

QString TPrntOutLne1::reportFileName() const
{
    QString title = Outline1 ? QFileInfo(Outline1->CURRFILE_NAME).completeBaseName() : QString();
    if (title.isEmpty())
        title = QStringLiteral("Outline");
    const QString root = Outline1 ? Outline1->ROOTPATH : QDir::currentPath();
    return QDir(root).filePath(title + QStringLiteral(" Report.pdf"));
}

// Nothing is printed, and no file is made, when there is nothing to print: a print job
// always has a page, so none is started. A cancelled report leaves no file and no print job.
void TPrntOutLne1::PrintReport()
{
    if (!Outline1 || !Outline1->ClientDataSet1.active()) {
        setStatus(QStringLiteral("No Outline File is open: nothing printed."));
        return;
    }
    RecordTable &table = Outline1->ClientDataSet1;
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
    const QString file = reportFileName();
    bool done = false;
    {
        PdfCanvas canvas(file);
        done = printOn(canvas, table);
    }
    if (!done) {
        setStatus(cancelledText);
        return;
    }
    setStatus(QStringLiteral("No printer installed: Outline Report saved as ") + QDir::toNativeSeparators(file));
    LinkOpener::open(file);
}

// The report walks the table to its end. The editing panel writes its edits into the current
// record, so the record that was current before becomes current again, whatever happens.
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
    report.setFontName(Outline1->FONT_NAME);
    report.setOutlineName(QFileInfo(Outline1->CURRFILE_NAME).completeBaseName());
    report.setProgress([&progress, &sinceUpdate](int done, int total) {
        // The dialog is told a few times a second; each time it answers the user.
        if (done == 1 || done == total || sinceUpdate.elapsed() >= 50) {
            progress.setMaximum(total);
            progress.setValue(done);
            sinceUpdate.restart();
        }
        return !progress.wasCanceled();
    });
    const QVariant current = table.recNo() > 0 ? table.value(QStringLiteral("ID")) : QVariant();
    const auto returnToCurrent = qScopeGuard([&] {
        if (!current.isNull())
            table.locate(QStringLiteral("ID"), current);
    });
    report.PrintReport(table);
    return !report.cancelled();
}

void TPrntOutLne1::setStatus(const QString &text)
{
    if (Outline1 && Outline1->Label1)
        Outline1->Label1->setText(text);
}
