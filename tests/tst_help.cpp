/*
 * Checks the help feature in two layers: the plain help text with its topic and scale rules, and
 * the window that shows them. The first tests work on HelpTopics and HelpTextScale alone and pin
 * line positions, topic numbers and limits. The window tests then each build a TOutline1, take its
 * help window, open it through HelpBtnClick, act on it with clicks or direct calls, and compare
 * the shown lines and geometry with what the first layer fixed. No objects are shared between
 * tests, so each begins from a new main window.
 */
#include "TestSupport.h"

#include "app/TOutline1.h"
#include "help/ContentsList.h"
#include "help/HelpTextArea.h"
#include "help/HelpTopics.h"
#include "help/THelpWin1.h"
#include "platform/ScriptedDialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The leading spaces belong to the expected value, because the title is compared exactly and not
// trimmed.
const QString kTitleLine = QStringLiteral("       Vantrel Organizer");

// Takes the expected lines from the same topic functions that topicRanges() checks against fixed
// numbers. The window tests therefore prove which topic is shown, while the content of a topic is
// settled there.
QStringList expectedTopic(int topic)
{
    return HelpTopics::topicLines(HelpTopics::helpText(), topic);
}

// Clicks the middle of a row in viewport coordinates, which is what visualItemRect() returns, so
// the click goes to the viewport and not to the list widget itself. A failed QVERIFY leaves only
// this helper: the failure is recorded, but the calling test runs on.
void clickContentsRow(THelpWin1 &help, int row)
{
    QListWidgetItem *item = help.ListBox1->item(row);
    QVERIFY(item);
    QTest::mouseClick(help.ListBox1->viewport(), Qt::LeftButton, {},
                      help.ListBox1->visualItemRect(item).center());
}

} // namespace

// Qt Test runs the private slots as tests in the order declared here. A slot whose name ends in
// _data is not a test of its own: it fills the table for the slot with the same name before the
// suffix, which then runs once per row.
class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    // ---- The help text and its topics ----
    void helpTextKeepsItsSections();
    void topicRanges_data();
    void topicRanges();
    void newTopicsTellWhatTheyAreAbout_data();
    void newTopicsTellWhatTheyAreAbout();
    void unknownTopicIsEmpty();
    void contextTopic_data();
    void contextTopic();
    void contentsPositions();
    void scaleSteps();

    // ---- The window ----
    void windowLayout();
    void placedNextToMainWindow();
    void showPicksTopicFromFlags_data();
    void showPicksTopicFromFlags();
    void visibleWindowFollowsTheWindowAskedFrom();
    void contentsListShowsTopicByPosition();
    void reorderedContentsShowByPosition();
    void textSizeSteps_data();
    void textSizeSteps();
    void enlargedTextReflowsWithinTheScreen();
    void buttonsNeverCoverEachOther();
};

// Pins the text by line index, since the topic ranges and the mid() blocks below count lines.
// Adding or removing a single help line shifts these numbers and those in topicRanges_data(), so
// they have to change together.
void TestHelp::helpTextKeepsItsSections()
{
    const QStringList text = HelpTopics::helpText();
    QCOMPARE(text.size(), 97);
    QCOMPARE(text.at(0), kTitleLine);
    const QList<int> empty{1, 11, 19, 28, 36, 42, 46, 57, 61, 72, 84};
    for (int i = 0; i < text.size(); ++i) {
        if (empty.contains(i))
            QVERIFY2(text.at(i).isEmpty(), qPrintable(QStringLiteral("line %1 should be empty").arg(i)));
        else
            QVERIFY2(!text.at(i).trimmed().isEmpty(), qPrintable(QStringLiteral("line %1 is empty").arg(i)));
        // One list entry must stay one line. An entry with a line break in it would split in two
        // when windowLayout() cuts the text of Memo2 at the breaks and compares it with this list.
        QVERIFY2(!text.at(i).contains(QLatin1Char('\n')), qPrintable(QStringLiteral("line %1 breaks").arg(i)));
    }
    // Joined with line breaks, so a phrase looked up in the whole text has to stand on one line.
    // The blocks further down are joined with spaces instead, so a phrase there is also found when
    // it runs over a line end.
    const QString all = text.join(QLatin1Char('\n'));
    // Nothing the program does otherwise: twelve levels, and no other system named.
    QVERIFY(all.contains(QStringLiteral("up to 12 levels")));
    QVERIFY(!all.contains(QStringLiteral("11 levels")));
    QVERIFY(!all.contains(QStringLiteral("Windows")));
    QVERIFY(text.mid(29, 7).join(QLatin1Char(' ')).contains(QStringLiteral("\"Up\"")));
    QVERIFY(all.contains(QStringLiteral("\"Use these Options as Default for other Outlines.\"")));
    // The report prints the outline as shown, and says so.
    const QString print = text.mid(43, 3).join(QLatin1Char(' '));
    QVERIFY(print.contains(QStringLiteral("unsaved changes included")));
    QVERIFY(print.contains(QStringLiteral("\"Page N of M\"")));
    QVERIFY(!all.contains(QStringLiteral("as it was last saved")));
    // The options window: the start-up outline needs no tick, Cancel keeps nothing.
    const QString options = text.mid(47, 10).join(QLatin1Char(' '));
    QVERIFY(options.contains(QStringLiteral("outline to load at start-up")));
    QVERIFY(!options.contains(QStringLiteral("must be ticked")));
    QVERIFY(options.contains(QStringLiteral("\"Cancel\" or the Escape key")));
    const QString closing = text.mid(58, 3).join(QLatin1Char(' '));
    // The plain C string serves as the failure message too, so a failing run names the missing
    // word.
    for (const char *word : {"2026", "C++", "Qt", "file-system model"})
        QVERIFY2(closing.contains(QString::fromLatin1(word)), word);
}

// First and last are indexes from 0, and both belong to the topic. Neighbouring topics share the
// empty line between them: topic 3 runs from 42 to 46, which is 46 - 42 + 1 = 5 lines, and topic 4
// starts at 46 again.
void TestHelp::topicRanges_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("lastLine");

    const QStringList text = HelpTopics::helpText();
    QTest::newRow("1 create and edit") << 1 << 0 << 28 << kTitleLine << QString();
    QTest::newRow("2 import") << 2 << 28 << 42 << QString() << QString();
    QTest::newRow("3 print") << 3 << 42 << 46 << QString() << QString();
    QTest::newRow("4 options") << 4 << 46 << 57 << QString() << QString();
    QTest::newRow("5 about") << 5 << 57 << 61 << QString() << QString();
    QTest::newRow("6 undo, find and rename") << 6 << 61 << 72 << QString() << QString();
    QTest::newRow("7 outline files") << 7 << 72 << 84 << QString() << QString();
    // The last topic has no follower to share an empty line with. It ends at index 96, the last of
    // the 97 lines, so its last line is real text.
    QTest::newRow("8 recovery copy, lock and backup") << 8 << 84 << 96 << QString() << text.at(96);
}

void TestHelp::topicRanges()
{
    QFETCH(int, topic);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, firstLine);
    QFETCH(QString, lastLine);

    const auto range = HelpTopics::topicRange(topic);
    // The range is empty for an unknown topic, so this check has to come before the range is read
    // below.
    QVERIFY(range);
    QCOMPARE(range->first, first);
    QCOMPARE(range->last, last);

    const QStringList text = HelpTopics::helpText();
    const QStringList lines = HelpTopics::topicLines(text, topic);
    QCOMPARE(lines.size(), last - first + 1);
    QCOMPARE(lines, text.mid(first, last - first + 1));
    QCOMPARE(lines.first(), firstLine);
    QCOMPARE(lines.last(), lastLine);
    // Every topic's text starts right after its leading empty line (after the title in topic 1).
    QVERIFY(!lines.at(topic == 1 ? 2 : 1).isEmpty());
}

void TestHelp::newTopicsTellWhatTheyAreAbout_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("undo, find and rename") << 6 << QStringList{"\"Undo\" (Ctrl+Z)", "\"Redo\"", "Ctrl+F", "F3", "F2",
                                                                "\"Rename\""};
    QTest::newRow("outline files") << 7 << QStringList{"\"Import Outline File\"", "\"Export Outline\"", "OPML",
                                                        "Markdown", "vantrel --export", "vantrel --import"};
    QTest::newRow("recovery copy, lock and backup") << 8 << QStringList{"recovery copy", "\".vantrel.lock\"",
                                                                         "backs up", "icons and styles", "Unsaved"};
}

// The topic's lines are joined with spaces, so a phrase broken over two lines still matches. The
// comparison respects case, and a failure names the phrase that was not found.
void TestHelp::newTopicsTellWhatTheyAreAbout()
{
    QFETCH(int, topic);
    QFETCH(QStringList, words);
    const QString text = HelpTopics::topicLines(HelpTopics::helpText(), topic).join(QLatin1Char(' '));
    for (const QString &word : words)
        QVERIFY2(text.contains(word), qPrintable(word));
}

void TestHelp::unknownTopicIsEmpty()
{
    // Valid topics run from 1 to 8, so 0 and 9 are the nearest values outside on either side.
    for (int topic : {-1, 0, 9, 100}) {
        QVERIFY(!HelpTopics::topicRange(topic));
        QVERIFY(HelpTopics::topicLines(HelpTopics::helpText(), topic).isEmpty());
    }
    // Lines past the end of a shortened text are simply missing.
    QCOMPARE(HelpTopics::topicLines(HelpTopics::helpText().mid(0, 44), 3).size(), 2);
}

// Covers all eight combinations of the three flags. Options wins over print, print wins over
// import, and with no flag set the choice falls back to topic 1. Import and print together
// therefore give 3, and adding options makes it 4.
void TestHelp::contextTopic_data()
{
    QTest::addColumn<bool>("fromImport");
    QTest::addColumn<bool>("fromPrint");
    QTest::addColumn<bool>("fromOptions");
    QTest::addColumn<int>("topic");

    QTest::newRow("none") << false << false << false << 1;
    QTest::newRow("import") << true << false << false << 2;
    QTest::newRow("print") << false << true << false << 3;
    QTest::newRow("options") << false << false << true << 4;
    QTest::newRow("import and print") << true << true << false << 3;
    QTest::newRow("import and options") << true << false << true << 4;
    QTest::newRow("print and options") << false << true << true << 4;
    QTest::newRow("all three") << true << true << true << 4;
}

void TestHelp::contextTopic()
{
    QFETCH(bool, fromImport);
    QFETCH(bool, fromPrint);
    QFETCH(bool, fromOptions);
    QFETCH(int, topic);
    QCOMPARE(HelpTopics::contextTopic(fromImport, fromPrint, fromOptions), topic);
}

// Rows count from 0 and topics from 1, so row 0 stands for topic 1. A row outside the list, below
// or above, falls back to topic 1, whereas topicRange() gives nothing for an unknown topic.
void TestHelp::contentsPositions()
{
    QCOMPARE(HelpTopics::contentsItems().size(), HelpTopics::TopicCount);
    for (int index = 0; index < HelpTopics::TopicCount; ++index)
        QCOMPARE(HelpTopics::topicForContentsIndex(index), index + 1);
    QCOMPARE(HelpTopics::topicForContentsIndex(-1), 1);
    QCOMPARE(HelpTopics::topicForContentsIndex(HelpTopics::TopicCount), 1);
}

// One step is 0.1, starting from 1.0. Ten steps up give 2.0 and five more give 2.5, and from there
// 18 steps down reach 0.7. A step beyond either end returns false and leaves the scale where it
// was.
void TestHelp::scaleSteps()
{
    HelpTextScale scale;
    QCOMPARE(scale.pixelSize(14), 14);
    for (int i = 0; i < 10; ++i)
        QVERIFY(scale.enlarge());
    // Compared with a small tolerance, because tenths have no exact float value.
    QVERIFY(qAbs(scale.scaleX() - 2.0f) < 1e-5f);
    QVERIFY(qAbs(scale.scaleY() - 2.0f) < 1e-5f);
    QCOMPARE(scale.pixelSize(14), 28);
    for (int i = 0; i < 5; ++i)
        QVERIFY(scale.enlarge());
    QVERIFY(!scale.enlarge());   // 2.5 is the largest
    QVERIFY(qAbs(scale.scaleY() - 2.5f) < 1e-5f);
    for (int i = 0; i < 18; ++i)
        QVERIFY(scale.reduce());
    QVERIFY(!scale.reduce());    // 0.7 the smallest
    QVERIFY(qAbs(scale.scaleX() - 0.7f) < 1e-5f);
    // 14 times 0.7 is 9.8, so the pixel size is rounded to the nearest whole number and not cut
    // off to 9.
    QCOMPARE(scale.pixelSize(14), 10);
}

void TestHelp::windowLayout()
{
    // Locals are destroyed in reverse order, so the main window goes first, while the scripted
    // dialogs and the temporary root still exist. The help window is a reference obtained from the
    // main window and is used only within that window's lifetime.
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    THelpWin1 &help = w.helpWindow();

    QCOMPARE(help.windowTitle(), QStringLiteral("Help with Vantrel Organizer"));
    QCOMPARE(help.size(), QSize(467, 598));
    QCOMPARE(help.ToolBar1->geometry(), QRect(0, 0, 467, 40));
    QCOMPARE(help.ContBtn->text(), QStringLiteral("Contents"));
    QCOMPARE(help.ContBtn->pos(), QPoint(16, 10));
    QCOMPARE(help.SizeBtn->text(), QStringLiteral("Reduce"));
    QCOMPARE(help.SizeBtn->toolTip(), QStringLiteral("Double Click to reduce Text Size"));
    QCOMPARE(help.SizeBtn->pos(), QPoint(368, 10));
    // The text area starts where the 40 pixel tool bar ends and takes the rest of the window: 598
    // - 40 = 558.
    QCOMPARE(help.Memo1->geometry(), QRect(0, 40, 467, 558));
    QCOMPARE(help.Memo1->toolTip(), QStringLiteral("Double Click to enlarge Text"));
    QVERIFY(help.Memo1->isReadOnly());
    QCOMPARE(help.ListBox1->geometry(), QRect(8, 41, 223, 151));
    QVERIFY(help.ListBox1->isHidden());
    QCOMPARE(help.Memo2->geometry(), QRect(208, 272, 201, 121));
    QVERIFY(help.Memo2->isHidden());
    // The hidden Memo2 holds the complete help text, while Memo1 shows one topic at a time.
    QCOMPARE(help.Memo2->toPlainText().split(QLatin1Char('\n')), HelpTopics::helpText());

    QStringList items;
    for (int row = 0; row < help.ListBox1->count(); ++row)
        items << help.ListBox1->item(row)->text();
    // The order matters as much as the wording, because a click is turned into a topic by row
    // number: the caption in row n has to describe topic n + 1.
    QCOMPARE(items, QStringList({"Create and Edit Vantrel Organizer", "Import Web Sites and File addresses",
                                 "Print Outlines", "Vantrel Organizer Options", "About Vantrel Organizer",
                                 "Undo, Find and Rename", "Import and Export Outline Files",
                                 "Recovery Copy, Lock and Backup"}));

    // "Reduce" keeps to the right edge when the window grows.
    help.show();
    // Grows the window by 100 pixels each way. "Reduce" moves from 368 to 468 and the text area
    // grows from 558 to 658 in height. The first check waits, since the new layout may need the
    // event loop to run.
    help.resize(567, 698);
    QTRY_COMPARE(help.SizeBtn->pos(), QPoint(468, 10));
    QCOMPARE(help.ToolBar1->width(), 567);
    QCOMPARE(help.Memo1->geometry(), QRect(0, 40, 567, 658));
}

void TestHelp::placedNextToMainWindow()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    w.move(120, 80);
    THelpWin1 &help = w.helpWindow();
    // The help window sits 50 pixels right of and below the main window: 120 + 50 and 80 + 50.
    QCOMPARE(help.pos(), QPoint(170, 130));
}

// Calling the other data function here adds its columns and rows to this test's own table. The
// QFETCH names in showPicksTopicFromFlags() therefore have to match the columns declared in
// contextTopic_data().
void TestHelp::showPicksTopicFromFlags_data()
{
    contextTopic_data();   // the window follows the same rule as the plain topic choice
}

void TestHelp::showPicksTopicFromFlags()
{
    QFETCH(bool, fromImport);
    QFETCH(bool, fromPrint);
    QFETCH(bool, fromOptions);
    QFETCH(int, topic);

    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    THelpWin1 &help = w.helpWindow();
    w.FormShow();
    // The flags are set before the help button is clicked, as that click is what picks the topic
    // from them.
    w.FRMIMPORT_FLG = fromImport;
    w.FRMPRINT_FLG = fromPrint;
    w.FRMOPTIONS_FLG = fromOptions;

    w.HelpBtnClick();
    QVERIFY(help.isVisible());
    QCOMPARE(help.Memo1->lines(), expectedTopic(topic));
    if (topic == 1)
        QCOMPARE(help.Memo1->lines().first(), kTitleLine);
    QVERIFY(dialogs.shown.isEmpty());
}

void TestHelp::visibleWindowFollowsTheWindowAskedFrom()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    THelpWin1 &help = w.helpWindow();
    w.FormShow();

    w.HelpBtnClick();
    QCOMPARE(help.Memo1->lines(), expectedTopic(1));

    // Help asked for from another window while the help window is open turns to that window's topic.
    w.FRMPRINT_FLG = true;
    w.HelpBtnClick();
    QVERIFY(help.isVisible());
    QCOMPARE(help.Memo1->lines(), expectedTopic(3));
    // The print flag has to be cleared before the import step. Print wins over import, so with
    // both set the window would stay on topic 3 and not turn to topic 2.
    w.FRMPRINT_FLG = false;
    w.FRMIMPORT_FLG = true;
    w.HelpBtnClick();
    QCOMPARE(help.Memo1->lines(), expectedTopic(2));

    // Closed and asked for again, it picks the topic afresh.
    help.close();
    QVERIFY(!help.isVisible());
    w.FRMIMPORT_FLG = false;
    w.HelpBtnClick();
    QCOMPARE(help.Memo1->lines(), expectedTopic(1));
}

void TestHelp::contentsListShowsTopicByPosition()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    THelpWin1 &help = w.helpWindow();
    w.FormShow();
    w.HelpBtnClick();

    // Goes from the last row to the first, so that each click changes the topic. The window opens
    // on topic 1, and starting with row 0 would pass even if the click did nothing.
    for (int row = HelpTopics::TopicCount - 1; row >= 0; --row) {
        QTest::mouseClick(help.ContBtn, Qt::LeftButton);
        QVERIFY(help.ListBox1->isVisible());
        // While it is open, the text starts below it.
        QVERIFY(help.Memo1->geometry().top() > help.ListBox1->geometry().bottom());
        clickContentsRow(help, row);
        QCOMPARE(help.Memo1->lines(), expectedTopic(row + 1));
        if (row == 4)
            QCOMPARE(help.Memo1->lines().size(), 5);
        // Once a topic is chosen the list closes, and the text has the whole window again.
        QVERIFY(help.ListBox1->isHidden());
        QCOMPARE(help.Memo1->geometry(), QRect(0, 40, help.width(), help.height() - 40));
    }

    // Text put into the area otherwise is gone when a topic is shown again.
    help.Memo1->setPlainText(QStringLiteral("typed"));
    help.ContBtnClick();
    clickContentsRow(help, 2);
    QCOMPARE(help.Memo1->lines().size(), 5);
    QCOMPARE(help.Memo1->lines(), expectedTopic(3));

    // "Contents" opens and closes the list; its state outlives hiding.
    help.ContBtnClick();
    // The list is open when the window is hidden, so it has to be open again after HelpBtnClick()
    // shows the window. The next click on "Contents" then closes it.
    help.hide();
    w.HelpBtnClick();
    QVERIFY(help.ListBox1->isVisible());
    QTest::mouseClick(help.ContBtn, Qt::LeftButton);
    QVERIFY(help.ListBox1->isHidden());
    QCOMPARE(help.Memo1->geometry().top(), 40);
}

void TestHelp::reorderedContentsShowByPosition()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    THelpWin1 &help = w.helpWindow();
    w.FormShow();
    w.HelpBtnClick();
    help.ContBtnClick();

    // "Print Outlines" dragged onto the first item takes its place.
    help.ListBox1->moveItemOnto(2, 0);
    QCOMPARE(help.ListBox1->item(0)->text(), QStringLiteral("Print Outlines"));
    QCOMPARE(help.ListBox1->item(1)->text(), QStringLiteral("Create and Edit Vantrel Organizer"));
    QCOMPARE(help.ListBox1->item(2)->text(), QStringLiteral("Import Web Sites and File addresses"));
    // The row decides and not the caption: row 0 now reads "Print Outlines" but still shows topic
    // 1.
    clickContentsRow(help, 0);
    QCOMPARE(help.Memo1->lines(), expectedTopic(1));

    // Dragged down onto the last item, the first item goes last.
    help.ListBox1->moveItemOnto(0, 4);
    // Taking row 0 out moves the rows after it up by one, so "About" goes from 4 to 3 and "Print
    // Outlines" lands on 4, which shows topic 5.
    QCOMPARE(help.ListBox1->item(4)->text(), QStringLiteral("Print Outlines"));
    QCOMPARE(help.ListBox1->item(3)->text(), QStringLiteral("About Vantrel Organizer"));
    clickContentsRow(help, 4);
    QCOMPARE(help.Memo1->lines(), expectedTopic(5));
    clickContentsRow(help, 1);
    QCOMPARE(help.Memo1->lines(), expectedTopic(2));
    // An item is moved and not copied, so the number of rows must stay the same.
    QCOMPARE(help.ListBox1->count(), HelpTopics::TopicCount);
}

// Each double click is worth one step of 0.1 in scale and 25 pixels in window size. Ten clicks on
// "Reduce" therefore stop after three steps, at 0.7, and the window shrinks by only three steps as
// well, to 392 by 523.
void TestHelp::textSizeSteps_data()
{
    QTest::addColumn<QString>("clicks");   // "text" or "reduce": single clicks; "double text", "double reduce"
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("steps");        // how far the window grew (negative: shrank)

    QTest::newRow("single clicks on the text change nothing") << "text" << 10 << 1.0f << 0;
    QTest::newRow("ten double clicks on the text") << "double text" << 10 << 2.0f << 10;
    QTest::newRow("twenty double clicks on the text stop at 2.5") << "double text" << 20 << 2.5f << 15;
    QTest::newRow("single clicks on Reduce change nothing") << "reduce" << 10 << 1.0f << 0;
    QTest::newRow("ten double clicks on Reduce stop at 0.7") << "double reduce" << 10 << 0.7f << -3;
}

// The text grows and shrinks a step per click, a double click being two, within readable bounds;
// the window follows, never past the screen, and its buttons never cover each other.
void TestHelp::textSizeSteps()
{
    QFETCH(QString, clicks);
    QFETCH(int, count);
    QFETCH(float, scale);
    QFETCH(int, steps);

    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    THelpWin1 &help = w.helpWindow();
    w.FormShow();
    w.HelpBtnClick();

    // The end of the "clicks" text picks the target and its beginning picks the gesture, so new
    // rows have to keep to these words. Clicks on the text go to the viewport, the child widget of
    // a scroll area that receives its mouse events.
    QWidget *target = clicks.endsWith(QLatin1String("reduce")) ? static_cast<QWidget *>(help.SizeBtn)
                                                                : help.Memo1->viewport();
    const QPoint at = clicks.endsWith(QLatin1String("reduce")) ? help.SizeBtn->rect().center() : QPoint(40, 40);
    for (int i = 0; i < count; ++i) {
        // As the window system delivers a double click: a click, then the double click in place
        // of the second press.
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        if (clicks.startsWith(QLatin1String("double")))
            QTest::mouseDClick(target, Qt::LeftButton, {}, at);
        // Checked after every click and not just at the end, so that the sizes in between are
        // covered too.
        QVERIFY(help.ContBtn->geometry().right() < help.SizeBtn->geometry().left());
    }
    QVERIFY(qAbs(help.Memo1->scale().scaleX() - scale) < 1e-5f);
    QVERIFY(qAbs(help.Memo1->scale().scaleY() - scale) < 1e-5f);
    QCOMPARE(help.Memo1->font().pixelSize(), qRound(HelpTextArea::BasePixelSize * scale));
    // Fifteen steps ask for 467 + 375 = 842 by 598 + 375 = 973 pixels. Where the screen is
    // smaller, width and height are each cut to the free area less the window frame, so the
    // expected size depends on the screen the test runs on.
    const QSize wanted(467 + 25 * steps, 598 + 25 * steps);
    const QSize frame = help.frameGeometry().size() - help.size();   // title bar and edges
    QTRY_COMPARE(help.size(), wanted.boundedTo(help.screen()->availableGeometry().size() - frame));
    QCOMPARE(help.Memo1->geometry(), QRect(0, 40, help.width(), help.height() - 40));
    QCOMPARE(help.Memo1->lines(), expectedTopic(1));
    // The window stays on the screen, and the text is read-only.
    QVERIFY(help.screen()->availableGeometry().contains(help.frameGeometry()));
    // Sends real key events to the text area, so that read-only is proved by behaviour and not
    // just by the property.
    QTest::keyClicks(help.Memo1, QStringLiteral("typed"));
    QCOMPARE(help.Memo1->lines(), expectedTopic(1));
    QVERIFY(!help.Memo1->toPlainText().contains(QStringLiteral("typed")));
}

// The lines of a paragraph flow as one, so the text wraps at words at any size; a window
// enlarged near the screen's edge moves back onto it.
void TestHelp::enlargedTextReflowsWithinTheScreen()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    THelpWin1 &help = w.helpWindow();
    w.FormShow();
    w.HelpBtnClick();
    const QRect screen = help.screen()->availableGeometry();
    // Leaves 500 by 620 pixels to the right and below, enough for the 467 by 598 window before it
    // grows but not for the enlarged one. The window has to move to pass the check below.
    help.move(screen.right() - 500, screen.bottom() - 620);
    // Fifteen steps of 0.1 lead from 1.0 exactly to the upper limit of 2.5.
    for (int i = 0; i < 15; ++i)
        QTest::mouseDClick(help.Memo1->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QVERIFY(qAbs(help.Memo1->scale().scaleX() - 2.5f) < 1e-5f);
    QTRY_VERIFY(screen.contains(help.frameGeometry()));

    const QStringList text = HelpTopics::helpText();
    const QTextBlock welcome = help.Memo1->document()->findBlockByNumber(2);
    QStringList paragraph;
    for (int line = 2; line <= 10; ++line)
        paragraph << text.at(line);
    QCOMPARE(welcome.text(), paragraph.join(QLatin1Char(' ')));
    // Wrapped at the window's width, each of its lines ends at a word.
    const QTextLayout *layout = welcome.layout();
    // Without at least two laid-out lines the loop below would have nothing to check and would
    // pass unnoticed.
    QVERIFY(layout->lineCount() > 1);
    // The last line is left out because it ends with the paragraph and not at a wrap.
    for (int i = 0; i + 1 < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        // A line's length includes the space it was wrapped at, so its last character is a space
        // when the break fell between words and a letter when a word was cut.
        const QChar last = welcome.text().at(line.textStart() + line.textLength() - 1);
        QVERIFY2(last.isSpace(), qPrintable(welcome.text().mid(line.textStart(), line.textLength())));
    }
}

// Made as small as it goes by hand, the window still shows both buttons apart.
void TestHelp::buttonsNeverCoverEachOther()
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 w;
    THelpWin1 &help = w.helpWindow();
    w.HelpBtnClick();
    // Asks for far less than the window can take. The minimum size has to stop it, and that
    // minimum must leave room for both buttons side by side and for some text below them.
    help.resize(50, 50);
    QTRY_VERIFY(help.width() >= help.minimumWidth());
    QVERIFY(help.ContBtn->geometry().right() < help.SizeBtn->geometry().left());
    QVERIFY(help.SizeBtn->geometry().right() < help.width());
    QVERIFY(help.Memo1->height() > 0);
    // The lines stay centred.
    QCOMPARE(help.Memo1->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    const QTextBlock welcome = help.Memo1->document()->findBlockByNumber(2);
    // At least one laid-out line shows that the paragraph is still arranged at the smallest size.
    QVERIFY(welcome.layout()->lineCount() > 0);
}

// Supplies main() with an application object and runs the slots of TestHelp. As the Q_OBJECT class
// is declared in a source file, the generated moc code has to be included after it, or its
// meta-object members would be missing at link time.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
