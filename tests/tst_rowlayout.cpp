// Where an item's parts stand on screen inside its row: widths that follow the font and the
// room the row has, heights that hold the thumbnail and the comments, texts ended by "…", and
// the tooltip with the whole texts. No window: the layout is worked out from the item alone.
#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "document/RowLayout.h"

#include <QFontMetrics>
#include <QImage>
#include <QTextDocument>
#include <QtTest>

namespace {

constexpr int kIndentation = 20;   // the tree view's indentation per level

struct Row
{
    std::shared_ptr<const ItemFont> itemFont;   // the item points to it
    std::unique_ptr<OutlineItem> item;
    QFont font;
};

Row makeRow(int itemHeight, int fontSize, const QString &name, const QString &description,
            const QString &comments, bool photo = true)
{
    ItemStyle style;
    style.height = itemHeight;
    auto font = std::make_shared<ItemFont>();
    font->family = QStringLiteral("Arial");
    font->size = fontSize;
    style.font = font;
    ItemValue value;
    value.name = name;
    value.description = description;
    value.comments = comments;
    if (photo) {
        QImage image(240, 180, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        value.photo = ItemPicture::fromImage(image);
    }
    Row row;
    row.itemFont = style.font;
    row.item = ItemParts::build(value, style);
    row.font = RowLayout::fontOf(*row.item, QFont());
    return row;
}

int rowWidthAt(int viewWidth, int depth)
{
    return viewWidth - depth * kIndentation;
}

QString threeLines()
{
    return QStringLiteral("Flights booked\nCar from Bergen\nFerry from Bodø");
}

QString longComments()
{
    QString text;
    for (int i = 1; i <= 60; ++i)
        text += QStringLiteral("note %1 about the trip, ").arg(i);
    return text;
}

} // namespace

class TestRowLayout : public QObject
{
    Q_OBJECT
private slots:
    void partsStayInsideTheRow_data();
    void partsStayInsideTheRow();
    void rowHoldsItsContent_data();
    void rowHoldsItsContent();
    void nameColumnFollowsTheFont_data();
    void nameColumnFollowsTheFont();
    void wrapEndsWithEllipsis_data();
    void wrapEndsWithEllipsis();
    void layoutKeepsStoredParts();
    void toolTipHoldsTheWholeTexts();
};

void TestRowLayout::partsStayInsideTheRow_data()
{
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("itemHeight");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<bool>("comments");

    for (int viewWidth : {530, 800, 1134, 1900}) {
        for (int depth : {1, 6, 12}) {
            for (int itemHeight : {35, 70, 150, 250}) {
                for (int fontSize : {8, 12, 25}) {
                    for (bool comments : {false, true}) {
                        QTest::addRow("view %d depth %d height %d font %d%s", viewWidth, depth, itemHeight, fontSize,
                                      comments ? " comments" : "")
                            << viewWidth << depth << itemHeight << fontSize << comments;
                    }
                }
            }
        }
    }
}

// Nothing passes the view's right edge, the parts keep their order left to right and do not
// overlap, and the comments box keeps a readable width whenever the row has room for it.
void TestRowLayout::partsStayInsideTheRow()
{
    QFETCH(int, viewWidth);
    QFETCH(int, depth);
    QFETCH(int, itemHeight);
    QFETCH(int, fontSize);
    QFETCH(bool, comments);

    const Row row = makeRow(itemHeight, fontSize, QStringLiteral("Kitchen renovation"),
                            QStringLiteral("Spring project with a long description"),
                            comments ? threeLines() : QString());
    const int width = rowWidthAt(viewWidth, depth);
    const RowLayout layout(*row.item, row.font, width);

    QVERIFY(layout.icon().right() < layout.name().left());
    QVERIFY(layout.name().right() < layout.description().left() || layout.description().width() == 0);
    QVERIFY(layout.description().right() < layout.photo().left() || layout.description().width() == 0);
    QVERIFY2(layout.photo().right() < width, qPrintable(QStringLiteral("photo right %1").arg(layout.photo().right())));
    QCOMPARE(layout.comments().isNull(), !comments);
    if (!comments)
        return;
    QVERIFY(layout.comments().left() > layout.photo().right());
    QVERIFY2(layout.comments().right() < width,
             qPrintable(QStringLiteral("comments right %1 of %2").arg(layout.comments().right()).arg(width)));
    // Whenever the name, a description of eight characters, the thumbnail and a box of twenty
    // characters fit side by side, they do; with less room the box keeps twelve characters as
    // long as the name, the thumbnail and such a box fit.
    const int average = QFontMetrics(row.font).averageCharWidth();
    const int fixed = layout.name().right() + 1 + 10 + layout.photo().width() + 10 + 4;
    if (fixed + 8 * average + qMax(120, 20 * average) <= width) {
        QVERIFY2(layout.comments().width() >= qMax(120, 20 * average),
                 qPrintable(QStringLiteral("comments width %1").arg(layout.comments().width())));
        QVERIFY(layout.description().width() >= 8 * average);
    } else if (fixed + 12 * average <= width) {
        QVERIFY2(layout.comments().width() >= 12 * average,
                 qPrintable(QStringLiteral("comments width %1").arg(layout.comments().width())));
    }
}

void TestRowLayout::rowHoldsItsContent_data()
{
    QTest::addColumn<int>("itemHeight");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QString>("comments");
    QTest::addColumn<int>("depth");

    for (int itemHeight : {35, 70, 150, 250}) {
        for (int fontSize : {8, 12, 20, 25}) {
            QTest::addRow("height %d font %d no comments", itemHeight, fontSize) << itemHeight << fontSize << QString() << 1;
            QTest::addRow("height %d font %d three lines", itemHeight, fontSize) << itemHeight << fontSize << threeLines() << 1;
            QTest::addRow("height %d font %d long deep", itemHeight, fontSize) << itemHeight << fontSize << longComments() << 12;
        }
    }
}

// The row is at least the item height and holds the name's first line, the whole thumbnail and
// the whole comments box, whose lines all fit inside it (up to the most lines a row grows for).
void TestRowLayout::rowHoldsItsContent()
{
    QFETCH(int, itemHeight);
    QFETCH(int, fontSize);
    QFETCH(QString, comments);
    QFETCH(int, depth);

    const Row row = makeRow(itemHeight, fontSize, QStringLiteral("Trip"), QStringLiteral("June"), comments);
    const RowLayout layout(*row.item, row.font, rowWidthAt(800, depth));
    const QFontMetrics metrics(row.font);

    QVERIFY(layout.height() >= itemHeight);
    QVERIFY(layout.height() >= RowLayout::firstLineBand(*row.item, row.font));
    QVERIFY(layout.photo().top() >= 0);
    QVERIFY(layout.photo().bottom() < layout.height());
    QCOMPARE(layout.photo().height(), itemHeight - 4);
    QVERIFY(layout.icon().bottom() < layout.height());
    if (comments.isEmpty())
        return;
    QVERIFY(layout.comments().bottom() < layout.height());
    const QStringList lines = layout.commentsLines();
    const QStringList all = RowLayout::wrap(comments, row.font, layout.commentsText().width(), 1000);
    const int needed = int(all.size());
    QCOMPARE(lines.size(), qMin(needed, int(RowLayout::MaxCommentLines)));
    QVERIFY((lines.size() - 1) * metrics.lineSpacing() + metrics.height() <= layout.commentsText().height());
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= layout.commentsText().width(), qPrintable(line));
    QCOMPARE(lines.last().endsWith(QChar(0x2026)), needed > RowLayout::MaxCommentLines || all.last().endsWith(QChar(0x2026)));
}

void TestRowLayout::nameColumnFollowsTheFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fontSize");

    for (const char *name : {"Applications", "Kitchen renovation", "Garden"}) {
        for (int fontSize : {8, 12, 16, 20, 25})
            QTest::addRow("%s %d", name, fontSize) << QString::fromLatin1(name) << fontSize;
    }
}

// The name column is wide enough for each word of a name at any font size, so the lines hold
// whole words, and the description starts after the wider column.
void TestRowLayout::nameColumnFollowsTheFont()
{
    QFETCH(QString, name);
    QFETCH(int, fontSize);

    const Row row = makeRow(70, fontSize, name, QStringLiteral("Description"), QString());
    const RowLayout layout(*row.item, row.font, 1134 - kIndentation);
    QVERIFY(layout.name().width() >= 75);
    QVERIFY(layout.description().left() > layout.name().right());
    const QStringList lines = layout.nameLines();
    QCOMPARE(lines.join(QLatin1Char(' ')), name);
    const QStringList words = name.split(QLatin1Char(' '));
    for (const QString &line : lines) {
        for (const QString &word : line.split(QLatin1Char(' ')))
            QVERIFY2(words.contains(word), qPrintable(line));
    }
}

void TestRowLayout::wrapEndsWithEllipsis_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("widthInChars");   // the width, in widths of "x"
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QStringList>("expected");   // the lines; a trailing "…" is checked, not the exact cut

    const QChar more(0x2026);
    QTest::newRow("fits") << QStringLiteral("Garden") << 20 << 1 << QStringList{QStringLiteral("Garden")};
    QTest::newRow("wraps at words") << QStringLiteral("Seeds to order now") << 9 << 3
                                    << QStringList{QStringLiteral("Seeds to"), QStringLiteral("order now")};
    QTest::newRow("cut on the last line") << QStringLiteral("Seeds to order now and later") << 9 << 2
                                          << QStringList{QStringLiteral("Seeds to"), QString(more)};
    QTest::newRow("one line elided") << QStringLiteral("Two nights near the old harbour") << 12 << 1
                                     << QStringList{QString(more)};
    QTest::newRow("line breaks kept") << QStringLiteral("one\ntwo\r\nthree") << 20 << 3
                                      << QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    QTest::newRow("more lines than shown") << QStringLiteral("one\ntwo\nthree") << 20 << 2
                                           << QStringList{QStringLiteral("one"), QString(more)};
    QTest::newRow("word wider than the line") << QStringLiteral("Applications and more") << 5 << 3
                                              << QStringList{QString(more)};
    QTest::newRow("empty") << QString() << 20 << 3 << QStringList();
    QTest::newRow("no room") << QStringLiteral("Garden") << 0 << 3 << QStringList();
}

void TestRowLayout::wrapEndsWithEllipsis()
{
    QFETCH(QString, text);
    QFETCH(int, widthInChars);
    QFETCH(int, maxLines);
    QFETCH(QStringList, expected);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const int width = widthInChars * metrics.horizontalAdvance(QLatin1Char('x'));
    const QStringList lines = RowLayout::wrap(text, font, width, maxLines);
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(metrics.horizontalAdvance(lines[i]) <= width, qPrintable(lines[i]));
        if (expected[i] == QString(QChar(0x2026))) {
            QVERIFY2(lines[i].endsWith(QChar(0x2026)), qPrintable(lines[i]));
            const QString shown = lines[i].chopped(1);
            QVERIFY2(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).contains(shown), qPrintable(lines[i]));
        } else {
            QCOMPARE(lines[i], expected[i]);
        }
    }
}

// The screen layout starts from the parts' stored places and changes nothing of the item,
// whatever the font and the room.
void TestRowLayout::layoutKeepsStoredParts()
{
    const Row row = makeRow(70, 25, QStringLiteral("Applications"), QStringLiteral("All of them"), threeLines());
    const RowLayout layout(*row.item, row.font, 1134);
    QVERIFY(layout.name().width() > 75);
    // The icon grows to a text line's height and the name starts past it.
    QCOMPARE(layout.icon().height(), QFontMetrics(row.font).height());
    QCOMPARE(layout.name().top(), 2);
    QVERIFY(layout.name().left() > layout.icon().right());
    QCOMPARE(layout.photo().top(), 2);
    QCOMPARE(layout.photo().width(), 66);
    QCOMPARE(layout.comments().top(), 2);
    QVERIFY(layout.height() > 70);
    QCOMPARE(row.item->height(), 70);
}

void TestRowLayout::toolTipHoldsTheWholeTexts()
{
    OutlineDocument document;
    const OutlineModel &model = *document.model();
    const QString name = QStringLiteral("Kitchen <renovation> with a name far longer than its column");
    ItemValue value;
    value.name = name;
    value.description = QStringLiteral("Spring project");
    value.comments = threeLines();
    value.link = QStringLiteral("https://example.org/cabinets");
    const OutlineItem *item = document.addItem(value, nullptr);
    const OutlineItem *empty = document.addItem(ItemValue(), nullptr);

    QTextDocument tip;
    tip.setHtml(model.data(model.indexFromItem(item), Qt::ToolTipRole).toString());
    const QString text = tip.toPlainText();
    QVERIFY2(text.contains(name), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Spring project")));
    for (const QString &line : threeLines().split(QLatin1Char('\n')))
        QVERIFY2(text.contains(line), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("example.org/cabinets")));
    QVERIFY(!model.data(model.indexFromItem(empty), Qt::ToolTipRole).isValid());
}

QTEST_MAIN(TestRowLayout)
#include "tst_rowlayout.moc"
