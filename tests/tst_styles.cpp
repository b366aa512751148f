// The shipped styles reach every part of the main window: the tree's background, text and
// selection, the glyph buttons and the size grip; a font colour that would not read on the tree
// is shown and warned about in the options window, and the items stay readable.
#include "TestSupport.h"

#include "platform/StyleName.h"

#include "app/TOutline1.h"
#include "document/OutlineModel.h"
#include "document/RowLayout.h"
#include "outline/OutlineTreeView.h"
#include "platform/ScriptedDialogs.h"
#include "platform/StyleFile.h"
#include "platform/TextContrast.h"
#include "settings/TSetOptions1.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSizeGrip>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// Renders real windows under the shipped style sheets and judges them by palette and pixel, using
// TextContrast::ratio as the measure. StyledWindow applies a sheet, shows the main window and
// clears the sheet again; the tests grab images from it and pass them to the helpers that look for
// the strongest contrast, count pixels or measure shapes. The sheet is shared by the whole
// application, so a test that sets one must leave it empty for the next. Style names mostly come
// from TSetOptions1::styleNames(), so a style added there is covered without a new row.
const QString kStyles = QStringLiteral(VANTREL_ASSETS_DIR "/Styles/");

// The member order matters: the root folder and the scripted dialogs exist before the window is
// built and outlive it. The sheet is applied once the window exists but before it is shown, and
// cleared while the window is still alive.
struct StyledWindow
{
    TempRoot root;
    ScriptedDialogs dialogs;
    TOutline1 window;

    explicit StyledWindow(const QString &style)
    {
        // A failed check inside a constructor could not end the calling test, so trouble is only
        // logged here and the test goes on with the window as it is.
        if (!StyleFile::apply(kStyles + style))
            qWarning("cannot apply %s", qPrintable(style));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("main window not exposed");
    }
    ~StyledWindow() { qApp->setStyleSheet(QString()); }

    // Adds through the window's own edit field and handler, as a user would. The new item is taken
    // to be the last at the top level, which holds while the outline is flat, as it is in these
    // tests.
    const OutlineItem *add(const QString &name)
    {
        window.Edit1->setText(name);
        window.TAddItmBtnClick();
        return window.TreeView1->outline()->topItem(window.TreeView1->Count() - 1);
    }

    // The area of an item's name as the tree shows it, in the viewport.
    QRect nameArea(const OutlineItem *item) const
    {
        // The layout is worked out again with the tree's font and the row's width. Its name
        // rectangle starts from the row's own corner, so it is moved to the row's place and
        // clipped to the row.
        const QRect row = window.TreeView1->visualRect(window.TreeView1->outline()->indexFromItem(item));
        const RowLayout layout(*item, RowLayout::fontOf(*item, window.TreeView1->font()), row.width());
        return layout.name().translated(row.topLeft()) & row;
    }
};

// The strongest contrast of any pixel in the area with the given background.
double bestContrast(const QImage &image, const QRect &area, const QColor &background)
{
    // A ratio of 1 means equal colours and is the lowest there is, so an empty area also gives 1.
    // The maximum is used because the smoothed edges of letters are blends with weaker contrast
    // than the strokes.
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = qMax(best, TextContrast::ratio(image.pixelColor(x, y), background));
    return best;
}

// The pixels of a small control that stand out from its most common colour (its background).
int standingOut(const QImage &image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    // value() gives 0 for a colour not counted, so the first entry replaces the starting 0 unless
    // that colour really occurs. Unlike operator[] it inserts nothing, which keeps the iterator
    // valid.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    int standing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            standing += TextContrast::ratio(image.pixelColor(x, y), QColor::fromRgb(background)) >= 3 ? 1 : 0;
    return standing;
}

// The widths of the rows of pixels in the area that stand out from its most common colour, top
// to bottom, from the first such row to the last.
QList<int> inkRows(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The area has to contain at least one pixel, because the first entry of the counts is read
    // without a check.
    QRgb background = counts.cbegin().key();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    QList<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int width = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            width += TextContrast::ratio(image.pixelColor(x, y), QColor::fromRgb(background)) >= 3 ? 1 : 0;
        // Blank rows above the shape are skipped, but those inside it are kept as 0, and the loop
        // below drops the trailing ones. Rows of 0, 1, 3, 5, 0 give 1, 3, 5.
        if (width > 0 || !rows.isEmpty())
            rows << width;
    }
    while (!rows.isEmpty() && rows.last() == 0)
        rows.removeLast();
    return rows;
}

} // namespace

class TestStyles : public QObject
{
    Q_OBJECT
private slots:
    void contrast_data();
    void contrast();
    void everyStyleReachesTree_data();
    void everyStyleReachesTree();
    void glyphsAndGripShowInEveryStyle_data();
    void glyphsAndGripShowInEveryStyle();
    void spinBoxArrowsInEveryStyle_data();
    void spinBoxArrowsInEveryStyle();
    void optionsWarnUnreadableFontColor_data();
    void optionsWarnUnreadableFontColor();
};

// The rows follow the order of choice: the chosen colour if it reads, else the style's text
// colour, else black or white, whichever stands out from the background.
void TestStyles::contrast_data()
{
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("styleText");
    QTest::addColumn<QColor>("shown");
    const QColor black(Qt::black), white(Qt::white), yellow(Qt::yellow);
    const QColor dark(0x2b, 0x2c, 0x30), light(0xe8, 0xea, 0xed), red(Qt::red);
    QTest::newRow("black on white") << black << white << dark << black;
    // Red on white has a ratio of about 4.0 and must be kept, so the limit for readable text
    // cannot be raised above that without changing this row.
    QTest::newRow("red on white reads") << red << white << dark << red;
    QTest::newRow("white on white: the style's text") << white << white << dark << dark;
    QTest::newRow("yellow on white: the style's text") << yellow << white << dark << dark;
    QTest::newRow("black on a dark tree: the style's text") << black << dark << light << light;
    QTest::newRow("style text unreadable too: white") << black << dark << QColor(0x30, 0x30, 0x30) << white;
    QTest::newRow("style text unreadable too: black") << white << white << QColor(0xf0, 0xf0, 0xf0) << black;
    // Alpha 40 of 255 over white leaves a grey of about 215, a ratio near 1.4. Judged without its
    // alpha the colour would pass as black.
    QTest::newRow("translucent black is seen as grey") << QColor(0, 0, 0, 40) << white << dark << dark;
}

void TestStyles::contrast()
{
    QFETCH(QColor, chosen);
    QFETCH(QColor, background);
    QFETCH(QColor, styleText);
    QFETCH(QColor, shown);
    QCOMPARE(TextContrast::readableOn(chosen, background, styleText), shown);
    // Black on white is the top of the scale, (1 + 0.05) / (0 + 0.05) = 21. It is rounded because
    // the result is a floating-point number.
    QCOMPARE(qRound(TextContrast::ratio(Qt::black, Qt::white)), 21);
    QCOMPARE(TextContrast::ratio(Qt::white, Qt::white), 1.0);
}

void TestStyles::everyStyleReachesTree_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QColor>("fontColor");
    for (const QString &style : TSetOptions1::styleNames())
        QTest::newRow(qPrintable(style)) << style << QColor(Qt::black);
    // The loop above pairs the styles with black. These rows add font colours that come close to
    // the tree's background, where the item text has to be shown in another colour.
    QTest::newRow("white font on a light style") << "Air.Style" << QColor(Qt::white);
    QTest::newRow("yellow font on a light style") << "Light.Style" << QColor(Qt::yellow);
    QTest::newRow("white font on a dark style") << "Dark.style" << QColor(Qt::white);
    QTest::newRow("navy font on a dark style") << "Stellar.Style" << QColor(Qt::darkBlue);
}

// The tree takes the colours of the style's other lists, and every item's name reads on its row,
// selected or not, whatever the font colour.
void TestStyles::everyStyleReachesTree()
{
    QFETCH(QString, style);
    QFETCH(QColor, fontColor);
    StyledWindow f(style);
    TOutline1 &w = f.window;
    const QPalette tree = w.TreeView1->palette();
    // An ordinary edit field serves as the reference: the tree must take its background, text and
    // selection colours from the same style rules.
    const QPalette field = w.Edit2->palette();
    QCOMPARE(tree.color(QPalette::Base), field.color(QPalette::Base));
    QCOMPARE(tree.color(QPalette::Text), field.color(QPalette::Text));
    QCOMPARE(tree.color(QPalette::Highlight), field.color(QPalette::Highlight));
    QVERIFY(TextContrast::readable(tree.color(QPalette::Text), tree.color(QPalette::Base)));
    QVERIFY(TextContrast::readable(tree.color(QPalette::HighlightedText), tree.color(QPalette::Highlight)));

    // The colour is set before the items are added, so both are created while it is in force.
    w.settings().FONT_COLOR = qint32(fontColor.rgba());
    const OutlineItem *plain = f.add(QStringLiteral("Plain"));
    const OutlineItem *selected = f.add(QStringLiteral("Chosen"));
    w.TreeView1->select(selected);
    w.TreeView1->setFocus();
    QApplication::processEvents();
    const QImage shown = w.TreeView1->viewport()->grab().toImage();
    // Each name is measured against the background it lies on, the tree's base for the plain row
    // and the highlight for the selected one. One common background would misjudge one of them.
    QVERIFY(bestContrast(shown, f.nameArea(plain), tree.color(QPalette::Base)) >= TextContrast::kReadable);
    QVERIFY(bestContrast(shown, f.nameArea(selected), tree.color(QPalette::Highlight)) >= TextContrast::kReadable);
    // The row behind the name is the tree's own background.
    const QRect area = f.nameArea(plain);
    // The corner pixel is used because the short name leaves it free of ink.
    QCOMPARE(shown.pixelColor(area.right(), area.bottom()), tree.color(QPalette::Base));
}

void TestStyles::glyphsAndGripShowInEveryStyle_data()
{
    QTest::addColumn<QString>("style");
    for (const QString &style : TSetOptions1::styleNames())
        QTest::newRow(qPrintable(style)) << style;
}

void TestStyles::glyphsAndGripShowInEveryStyle()
{
    QFETCH(QString, style);
    StyledWindow f(style);
    // At least 10 pixels must reach a ratio of 3 against the button's commonest colour; a glyph
    // that blends into the button leaves too few.
    for (QToolButton *button : {f.window.OpnPicBtn, f.window.ClosePicBtn})
        QVERIFY2(standingOut(button->grab().toImage()) >= 10, qPrintable(button->objectName()));
    auto *grip = f.window.StatusBar1->findChild<QSizeGrip *>();
    // The grip is grabbed as a part of the status bar, so its marks are judged on the bar's real
    // background. Its geometry is in the coordinates of its parent.
    QVERIFY(standingOut(f.window.StatusBar1->grab(grip->geometry()).toImage()) >= 6);   // on the bar
}

void TestStyles::spinBoxArrowsInEveryStyle_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("no style") << QString();
    for (const QString &style : TSetOptions1::styleNames())
        QTest::newRow(qPrintable(style)) << style;
}

// The buttons of a spin box show arrows that point up and down, not bars.
void TestStyles::spinBoxArrowsInEveryStyle()
{
    QFETCH(QString, style);
    if (!style.isEmpty())
        QVERIFY(StyleFile::apply(kStyles + style));
    // A failing QVERIFY returns at once, so the sheet is cleared by a guard and not by a last
    // statement. The box is declared later and is therefore destroyed before the guard runs.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    QSpinBox box;
    box.setRange(0, 10);
    box.setValue(5);
    box.resize(100, 24);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QImage shown = box.grab().toImage();
    // The option describes the box to its style, which can then say where the two buttons lie.
    // Both steps are enabled so that neither arrow is treated as greyed out.
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    option.frame = true;
    for (const QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        // Two pixels are cut from each side so that the button's border is not counted as part of
        // the arrow.
        const QRect area =
            box.style()->subControlRect(QStyle::CC_SpinBox, &option, button, &box).adjusted(2, 2, -2, -2);
        const QList<int> rows = inkRows(shown, area);
        const QString shape = QStringLiteral("%1 rows %2").arg(button == QStyle::SC_SpinBoxUp ? "up" : "down")
                                  .arg([&rows] {
                                      QStringList widths;
                                      for (int width : rows)
                                          widths << QString::number(width);
                                      return widths.join(QLatin1Char(','));
                                  }());
        // With fewer than three rows no slope can be told. An up arrow of widths 1, 3, 5 passes
        // because 1 < 5; a bar of 6, 6, 6 fails for either button.
        QVERIFY2(rows.size() >= 3, qPrintable(shape));
        // An arrow narrows towards its point; a bar is as wide at the top as at the bottom.
        if (button == QStyle::SC_SpinBoxUp)
            QVERIFY2(rows.first() < rows.last(), qPrintable(shape));
        else
            QVERIFY2(rows.first() > rows.last(), qPrintable(shape));
    }
}

void TestStyles::optionsWarnUnreadableFontColor_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("warned");
    QTest::newRow("black on a light style") << "Air.Style" << "black" << false;
    QTest::newRow("white on a light style") << "Air.Style" << "white" << true;
    QTest::newRow("yellow on a light style") << "Light.Style" << "yellow" << true;
    QTest::newRow("black on a dark style") << "Dark.style" << "black" << true;
    QTest::newRow("white on a dark style") << "Dark.style" << "white" << false;
}

void TestStyles::optionsWarnUnreadableFontColor()
{
    QFETCH(QString, style);
    QFETCH(QString, color);
    QFETCH(bool, warned);
    // The window always starts in Air.Style; the style under test is chosen later in the options
    // window, so the switch itself is part of the test.
    StyledWindow f(QStringLiteral("Air.Style"));
    QVERIFY(QDir().mkpath(f.root.file(QStringLiteral("Styles"))));
    // The style is copied into the root's Styles folder before the options window opens, so that
    // choosing it in the list finds a file.
    QVERIFY(QFile::copy(kStyles + style, f.root.file(QStringLiteral("Styles/") + style)));
    TSetOptions1 &options = f.window.optionsWindow();
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    // The list shows display names, not file names. constFirst() needs a match, so the style must
    // be in the list under exactly that name.
    options.ListBox1->setCurrentItem(
        options.ListBox1->findItems(StyleName::displayName(style), Qt::MatchExactly).constFirst());
    options.ListBox1Click();
    options.CMBFONTCLR->setCurrentIndex(options.CMBFONTCLR->findText(color));
    // Picking the colour stores it at once, even when it is unreadable: the window warns but does
    // not replace the choice.
    QCOMPARE(f.window.settings().FONT_COLOR, qint32(QColor::fromString(color).rgba()));

    // isHidden() reports whether the label itself was hidden, regardless of the state of its
    // parents.
    QCOMPARE(!options.FontColorWarning->isHidden(), warned);
    // The colour is shown on the tree's background: in the sample and in its swatch.
    const QColor background = f.window.TreeView1->palette().color(QPalette::Base);
    const QImage sample = options.FontColorSample->grab().toImage();
    QCOMPARE(sample.pixelColor(3, 3), background);
    QCOMPARE(options.FontColorSample->palette().color(QPalette::WindowText), QColor::fromString(color));
    const QImage swatch = options.CMBFONTCLR->itemIcon(options.CMBFONTCLR->currentIndex()).pixmap(16, 16).toImage();
    // Pixel (1, 1) is near the corner of the 16 by 16 swatch and shows the tree's background; (8,
    // 8) is in the middle and shows the font colour.
    QCOMPARE(swatch.pixelColor(1, 1), background);
    QCOMPARE(swatch.pixelColor(8, 8), QColor::fromString(color));
}

QTEST_MAIN(TestStyles)
#include "tst_styles.moc"
