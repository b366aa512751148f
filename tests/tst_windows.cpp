// The secondary windows as desktop windows: tied to the main window (it is their transient
// parent), centred on it when first shown, closed by Escape; the main window fits its screen;
// a second start of the same root folder brings the running one to the front.
#include "TestSupport.h"

#include "app/AppStart.h"
#include "app/FrontRequests.h"
#include "app/TOutline1.h"
#include "document/OutlineModel.h"
#include "help/THelpWin1.h"
#include "import/TImport1.h"
#include "outline/LinkDialog.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "platform/WindowPlacement.h"
#include "print/TPrntOutLne1.h"
#include "settings/TSetOptions1.h"

#include <QApplication>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

struct MainWindow
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;

    MainWindow()
    {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("the main window did not become active");
    }

    // The window a main window button shows, as it shows it.
    QWidget *open(const QString &button)
    {
        if (button == QLatin1String("OptnBtn")) {
            w.OptnBtn->click();
            return &w.optionsWindow();
        }
        if (button == QLatin1String("ImprtBtn")) {
            w.ImprtBtn->click();
            return &w.importWindow();
        }
        if (button == QLatin1String("PrntBtn")) {
            w.PrntBtn->click();
            return &w.printWindow();
        }
        w.HelpBtn->click();
        return &w.helpWindow();
    }
};

QRect available(const QWidget &window)
{
    return window.screen()->availableGeometry();
}

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT
private slots:
    void secondaryWindowsAreTiedToTheMainWindow_data();
    void secondaryWindowsAreTiedToTheMainWindow();
    void linkDialogIsTiedAndEscapeCancels();
    void firstWindowFitsItsScreen_data();
    void firstWindowFitsItsScreen();
    void mainWindowFitsTheScreenItOpensOn();
    void secondStartBringsTheRunningOneToTheFront();
    void secondStartThatGetsNoAnswerSaysSo();
};

void TestWindows::secondaryWindowsAreTiedToTheMainWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("options") << "OptnBtn";
    QTest::newRow("import") << "ImprtBtn";
    QTest::newRow("print") << "PrntBtn";
    QTest::newRow("help") << "HelpBtn";
}

void TestWindows::secondaryWindowsAreTiedToTheMainWindow()
{
    QFETCH(QString, button);
    MainWindow f;
    f.w.move(available(f.w).topLeft() + QPoint(30, 20));
    QWidget *window = f.open(button);
    QTRY_VERIFY(window->isVisible());

    // A window of its own, above the main window and minimised with it.
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), &f.w);
    QVERIFY(window->windowHandle());
    QCOMPARE(window->windowHandle()->transientParent(), f.w.windowHandle());

    // Centred on the main window, as far as the screen allows.
    const QRect expected = WindowPlacement::centred(window->frameGeometry().size(), f.w.frameGeometry(), available(f.w));
    const QPoint offset = window->frameGeometry().topLeft() - expected.topLeft();
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
    QVERIFY(available(f.w).contains(window->frameGeometry()));

    // Moved by the user, it stays where it was put when shown again.
    window->move(window->pos() + QPoint(7, 5));
    const QPoint moved = window->pos();

    // Escape closes it, wherever the focus is inside it.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(f.w.isVisible());

    f.open(button);
    QTRY_VERIFY(window->isVisible());
    QCOMPARE(window->pos(), moved);
}

// The link dialog belongs to the main window too; Escape cancels it and keeps the link.
void TestWindows::linkDialogIsTiedAndEscapeCancels()
{
    MainWindow f;
    f.w.Edit1->setText(QStringLiteral("Site"));
    f.w.TAddItmBtnClick();
    const OutlineItem *item = f.w.document().model()->topItem(0);
    f.w.TreeView1->select(item);
    f.w.EditLinkClick();
    auto *dialog = f.w.findChild<LinkDialog *>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowHandle()->transientParent(), f.w.windowHandle());
    const QPoint offset = dialog->frameGeometry().center() - f.w.frameGeometry().center();
    QVERIFY2(qAbs(offset.x()) <= 10 && qAbs(offset.y()) <= 10, "the dialog is centred on the main window");
    dialog->findChild<QLineEdit *>()->setText(QStringLiteral("https://changed.example/"));
    QTest::keyClick(dialog->findChild<QLineEdit *>(), Qt::Key_Escape);
    QTRY_VERIFY(!f.w.findChild<LinkDialog *>() || !f.w.findChild<LinkDialog *>()->isVisible());
    QVERIFY(item->link().isEmpty());
}

void TestWindows::firstWindowFitsItsScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("placed");
    const QRect seed(100, 100, 1150, 750);
    QTest::newRow("large screen: the seed's place") << QRect(0, 0, 1920, 1040) << seed << seed;
    QTest::newRow("1366 x 768 with a panel: the available area")
        << QRect(0, 0, 1366, 728) << seed << QRect(0, 0, 1366, 728);
    QTest::newRow("second screen to the right") << QRect(1920, 0, 1366, 728) << QRect(2020, 100, 1150, 750)
                                                << QRect(1920, 0, 1366, 728);
    QTest::newRow("fits, but hangs over an edge: moved in")
        << QRect(0, 0, 1920, 1040) << QRect(900, 500, 1150, 750) << QRect(770, 290, 1150, 750);
}

void TestWindows::firstWindowFitsItsScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, wanted);
    QFETCH(QRect, placed);
    QCOMPARE(WindowPlacement::fitted(wanted, screen), placed);
}

void TestWindows::mainWindowFitsTheScreenItOpensOn()
{
    MainWindow f;
    // The seed's window is larger than the test screen: it takes the screen's available area.
    QVERIFY(available(f.w).width() < 1150 || available(f.w).height() < 750);
    QVERIFY2(available(f.w).contains(f.w.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(f.w.frameGeometry().x())
                            .arg(f.w.frameGeometry().y())
                            .arg(f.w.frameGeometry().width())
                            .arg(f.w.frameGeometry().height())));
}

// The second start asks the first to come to the front and ends (status 0), saying nothing.
void TestWindows::secondStartBringsTheRunningOneToTheFront()
{
    TempRoot temp;
    ScriptedDialogs dialogs;
    AppStart first;
    QCOMPARE(first.run(temp.path()), AppStart::Outcome::Start);
    QVERIFY(first.frontRequests() && first.frontRequests()->listening());
    QSignalSpy asked(first.frontRequests(), &FrontRequests::requested);

    TOutline1 window;
    window.show();
    window.showMinimized();
    QObject::connect(first.frontRequests(), &FrontRequests::requested, &window,
                     [&window] { WindowPlacement::bringToFront(window); });
    {
        AppStart second;
        QCOMPARE(second.run(temp.path()), AppStart::Outcome::AlreadyRunning);
        QVERIFY(!second.frontRequests());
    }
    QTRY_COMPARE(asked.count(), 1);
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QVERIFY(dialogs.warnings().isEmpty());
    QVERIFY(QFile::exists(AppStart::lockFileName(temp.path())));
}

// A running Vantrel that does not answer (one of an earlier version, say) is named, and the
// second start ends all the same.
void TestWindows::secondStartThatGetsNoAnswerSaysSo()
{
    TempRoot temp;
    ScriptedDialogs dialogs;
    QLockFile running(AppStart::lockFileName(temp.path()));   // holds the folder, listens for nobody
    QVERIFY(running.tryLock(0));
    AppStart second;
    QCOMPARE(second.run(temp.path()), AppStart::Outcome::AlreadyRunning);
    QCOMPARE(dialogs.warnings().size(), 1);
    QVERIFY2(dialogs.warnings()[0].contains(QStringLiteral("already working in the folder")),
             qPrintable(dialogs.warnings()[0]));
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
