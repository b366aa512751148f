// Texts through the interchange formats without a window: cuts to a field's width that never
// split a character, whole texts kept in the comments and written whole by every export, OPML
// round trips of any text (a seeded property test), control characters, declared character sets,
// and what an export says it could not hold.
#include "TestSupport.h"

#include "interchange/BookmarksWriter.h"
#include "interchange/CommentFields.h"
#include "interchange/EntryTreeBuilder.h"
#include "interchange/ExportLosses.h"
#include "interchange/HtmlWriter.h"
#include "interchange/ImportFitting.h"
#include "interchange/InterchangeError.h"
#include "interchange/InterchangeFiles.h"
#include "interchange/InterchangeFormat.h"
#include "interchange/MarkdownWriter.h"
#include "interchange/OpmlReader.h"
#include "interchange/OpmlWriter.h"
#include "interchange/OutlineFileEntries.h"
#include "storage/FieldText.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <random>

namespace {

// QFINDTESTDATA looks the file up relative to this source file and the build, so the test does not
// depend on the directory it is started from. A file that is not found gives an empty path, and
// the read that follows fails instead.
QString sample(const QString &name)
{
    return QFINDTESTDATA(QStringLiteral("data/interchange/") + name);
}

// A count of zero gives an empty text.
QString repeated(const QString &text, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// One line per item: indent by level, then name | description | link | comments (line breaks as "/").
void describeInto(const OutlineEntry &entry, int level, QStringList &lines)
{
    // Only the children are printed, so the entry first passed in never has a line of its own.
    // Comparing two descriptions therefore says nothing about their roots.
    for (const OutlineEntry &child : entry.children) {
        QStringList parts = {QString(2 * level, QLatin1Char(' ')) + child.name, child.description, child.link,
                             QString(child.comments).replace(QLatin1Char('\n'), QLatin1Char('/'))};
        // Empty parts are dropped from the end only, and the name always stays. An item with just
        // a name gives "Name", while one with a name and a link gives "Name |  | link", the empty
        // description still holding its place.
        while (parts.size() > 1 && parts.last().isEmpty())
            parts.removeLast();
        lines.append(parts.join(QStringLiteral(" | ")));
        // An item's line comes before those of its children, so order and nesting both show in the
        // list.
        describeInto(child, level + 1, lines);
    }
}

// Top items start at level 0, without indent. Icons, creation dates and photos are not in the
// lines; a test that must check those uses compareOutlines.
QStringList describe(const OutlineEntry &root)
{
    QStringList lines;
    describeInto(root, 0, lines);
    return lines;
}

// A text for a failure message: control characters and line breaks made visible.
QString visible(const QString &text)
{
    QString out;
    for (const QChar c : text)
        out += c.unicode() < 0x20 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
    return out;
}

// The same colour gives the same bytes within a run, so photos can be compared byte by byte after
// a round trip. The picture is plain and tiny to keep generated outlines small.
QByteArray pngOf(const QColor &color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Works on its own copy, so the caller's outline stays as generated. Both sides of a round trip go
// through this same fitting: the texts are then shortened alike, and a difference that remains
// comes from the writer or the reader.
ImportedOutline fittedToTop(ImportedOutline outline)
{
    ImportFitting::fit(outline, EntryTreeBuilder::MaxLevels, EntryTreeBuilder::MaxItems);
    // The notes tell what the fitting did, which differs between a first and a second pass. Tests
    // that care about notes read them from the reader directly.
    outline.notes.clear();
    return outline;
}

// ---- Generated outlines ----

// Texts made of the pieces that are hardest to carry: line breaks, tabs, control characters,
// emoji (with modifiers, flags and joined families), combining marks, markup, escapes, and lines
// that look like the fields kept in the comments.
class TextGenerator
{
public:
    // A fixed seed makes a build generate the same outlines on each run, so the round named in a
    // failure can be reached again.
    explicit TextGenerator(quint32 seed) : m_random(seed) {}

    // Gives 0 to n - 1; n must be above zero, as the remainder by zero is undefined. The plain
    // remainder is slightly uneven, which does not matter here, and it avoids the standard
    // distributions, whose results differ between libraries.
    int below(int n) { return int(m_random() % quint32(n)); }

    // Each piece is drawn on its own, so neighbours can join into something new: a combining mark
    // after a tab, or a field-like line right after a line break. Zero pieces give an empty text.
    QString text(int pieces, bool lineBreaks)
    {
        static const QStringList words = {
            QStringLiteral("plan"), QStringLiteral("Ünïcødé"), QStringLiteral("文件"), QStringLiteral("a&b<c>\"d'"),
            QStringLiteral("back\\slash"), QStringLiteral("\\u0041"), QStringLiteral("&#8;"), QStringLiteral("x"),
            QStringLiteral("😀"), QStringLiteral("👍🏽"), QStringLiteral("🇩🇪"), QStringLiteral("👨‍👩‍👧"),
            QStringLiteral("e\u0301"), QStringLiteral("ñ\u0303\u0304"), QStringLiteral("…"), QStringLiteral("\uFFFD"),
            QStringLiteral("Name: kept"), QStringLiteral("Description: kept"), QStringLiteral("Type: rss"),
            QStringLiteral("Tags: a,b"), QStringLiteral("Web page: https://w.example/"), QStringLiteral("  "),
        };
        QString out;
        for (int i = 0; i < pieces; ++i) {
            // Of ten kinds, 0 to 5 take a word, 6 a space, 7 a tab, 8 a control character and 9 a
            // line break. Without line breaks kind 9 adds nothing, so a text may have fewer pieces
            // than asked for, or none.
            const int kind = below(10);
            if (kind < 6) {
                out += words.at(below(int(words.size())));
            } else if (kind == 6) {
                out += QLatin1Char(' ');
            } else if (kind == 7) {
                out += QLatin1Char('\t');
            } else if (kind == 8) {
                // A control character XML cannot hold, or DEL and a C1 control, which it can.
                static const char16_t controls[] = {0x01, 0x08, 0x0B, 0x0C, 0x1B, 0x1F, 0x7F, 0x85};
                // The bound 8 is the length of the array above and has to change with it; the same
                // holds for the 5 line breaks below.
                out += QChar(controls[below(8)]);
            } else if (lineBreaks) {
                static const QString breaks[] = {QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\n\n"),
                                                 QStringLiteral("\n "), QStringLiteral("\r")};
                out += breaks[below(5)];
            }
        }
        return out;
    }

    // Builds one item and, by calling itself, everything below it. Each optional field is left out
    // about half the time, so missing fields are covered along with full ones.
    OutlineEntry entry(int depth)
    {
        OutlineEntry made;
        // Mostly 1 to 8 pieces, and in one case of four up to 40. Words here have as many as 28
        // characters, so both names that fit their field and names that must be shortened turn up.
        made.name = text(1 + below(below(4) == 0 ? 40 : 8), below(4) == 0);
        if (below(2) == 0)
            made.description = text(1 + below(below(3) == 0 ? 150 : 10), below(2) == 0);
        if (below(2) == 0)
            made.comments = text(below(60), true);
        // Line breaks are off for links, but tabs, control characters and emoji still get in, so a
        // link has to survive the same escaping as the other texts.
        if (below(2) == 0)
            made.link = QStringLiteral("https://example.com/") + text(below(below(4) == 0 ? 160 : 6), false);
        made.iconType = 1 + below(2);
        // Days stop at 28 so that each month has them, and hours run from 8 to 19, away from the
        // night hours in which clocks are usually put forward and a local time may not exist.
        // Seconds are whole, with no milliseconds to lose.
        if (below(2) == 0)
            made.created = QDateTime(QDate(2000 + below(30), 1 + below(12), 1 + below(28)),
                                     QTime(8 + below(12), below(60), below(60)));
        if (below(6) == 0)
            made.photo = below(2) == 0 ? pngOf(Qt::red) : pngOf(Qt::blue);
        // The top item gets 0 to 4 children, the next three levels 0 to 2, and depth 4 none, which
        // ends the recursion. One call thus makes at most 1 + 4 + 8 + 16 + 32 = 61 items on five
        // levels.
        const int children = depth < 4 ? below(depth == 0 ? 5 : 3) : 0;
        for (int i = 0; i < children; ++i)
            made.children.push_back(entry(depth + 1));
        return made;
    }

private:
    std::mt19937 m_random;
};

// Compares two outlines field by field, naming the first difference. An outline file gives an
// item without a creation date the date it was added, so that date may be compared only when known.
void compareOutlines(const OutlineEntry &actual, const OutlineEntry &expected, const QString &where,
                     bool onlyKnownDates = false)
{
    // The counts come first because the loop indexes both lists by the expected size. A mismatch
    // returns here, before a missing child could be read.
    QCOMPARE(actual.children.size(), expected.children.size());
    for (std::size_t i = 0; i < expected.children.size(); ++i) {
        const OutlineEntry &a = actual.children[i];
        const OutlineEntry &e = expected.children[i];
        // The path of positions counted from zero: "round 3/0/2" is the third child of the first
        // item in round 3.
        const QString at = where + QStringLiteral("/%1").arg(i);
        QVERIFY2(a.name == e.name, qPrintable(at + ": name " + visible(a.name) + " <> " + visible(e.name)));
        QVERIFY2(a.description == e.description,
                 qPrintable(at + ": description " + visible(a.description) + " <> " + visible(e.description)));
        QVERIFY2(a.comments == e.comments,
                 qPrintable(at + ": comments " + visible(a.comments) + " <> " + visible(e.comments)));
        QVERIFY2(a.link == e.link, qPrintable(at + ": link " + visible(a.link) + " <> " + visible(e.link)));
        QVERIFY2(a.iconType == e.iconType, qPrintable(at + ": icon"));
        // With onlyKnownDates any date is accepted where none was expected. A date that was
        // expected must still match exactly.
        QVERIFY2(a.created == e.created || (onlyKnownDates && !e.created.isValid()), qPrintable(at + ": created"));
        QVERIFY2(a.photo == e.photo, qPrintable(at + ": photo"));
        compareOutlines(a, e, at, onlyKnownDates);
        // A failed check returns only from the function it stands in. Without this test the loops
        // of the outer levels would go on and report further differences after the first.
        if (QTest::currentTestFailed())
            return;
    }
}

// Looks for a lone half of a surrogate pair in names, descriptions and links at any depth, the
// sign of a cut through an emoji. The passed entry itself and the comments are not looked at.
bool holdsHalfCharacter(const OutlineEntry &entry)
{
    for (const OutlineEntry &child : entry.children)
        if (!child.name.isValidUtf16() || !child.description.isValidUtf16() || !child.link.isValidUtf16() ||
            holdsHalfCharacter(child))
            return true;
    return false;
}

} // namespace

// Qt Test calls a slot ending in _data first to fill a table, then runs the slot of the same name
// once per row. The two names must stay paired, and column names must match those in QFETCH.
class TestInterchangeTexts : public QObject
{
    Q_OBJECT
private slots:
    void cutsFallBetweenGraphemes_data();
    void cutsFallBetweenGraphemes();
    void keptFieldsReadBackExactly_data();
    void keptFieldsReadBackExactly();
    void opmlRoundTripOfGeneratedOutlines();
    void multiLineKeptTextsSurviveRoundTrips();
    void exportsWriteWholeTexts_data();
    void exportsWriteWholeTexts();
    void forbiddenControlCharactersAreLeftOut();
    void malformedFileWithControlCharactersIsRefused();
    void declaredCharacterSets_data();
    void declaredCharacterSets();
    void exportsSayWhatTheyCannotHold_data();
    void exportsSayWhatTheyCannotHold();
    void controlCharactersReadBackFromEveryExport_data();
    void controlCharactersReadBackFromEveryExport();
};

void TestInterchangeTexts::cutsFallBetweenGraphemes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("shortened");

    // 48 or 49 plain letters put the interesting character right at the limit of 50, so a count
    // that is off by one, or made in UTF-16 units, gives a wrong result.
    const QString a48 = QString(48, QLatin1Char('a'));
    const QString a49 = QString(49, QLatin1Char('a'));
    QTest::newRow("fits") << QStringLiteral("Seed catalogue") << 50 << "Seed catalogue" << "Seed catalogue";
    // Fifty characters, but more UTF-16 units than that: it fits.
    QTest::newRow("emoji counted as one") << a49 + "😀" << 50 << a49 + "😀" << a49 + "😀";
    // 51 characters: the cut keeps 50, the emoji being the last. Shortening must also find room
    // for the ellipsis, so it keeps 49 letters and the emoji goes.
    QTest::newRow("emoji at the cut") << a49 + "😀x" << 50 << a49 + "😀" << a49 + "…";
    QTest::newRow("emoji across the cut") << a48 + "b😀x" << 50 << a48 + "b😀" << a48 + "b…";
    // A flag is two characters but one grapheme. The cut has room for 48 + 2. Shortening may keep
    // 49, which would halve the flag, so the result is 48 letters and the ellipsis, one short of
    // the width.
    QTest::newRow("flag") << a48 + "🇩🇪b" << 50 << a48 + "🇩🇪" << a48 + "…";
    QTest::newRow("flag across the cut") << a49 + "🇩🇪" << 50 << a49 << a49 + "…";
    QTest::newRow("skin tone") << a49 + "👍🏽" << 50 << a49 << a49 + "…";
    // The family is five characters, three people and two joiners, and 48 + 5 passes 50. It goes
    // as a whole; cutting at 50 would leave one person and a dangling joiner.
    QTest::newRow("joined family") << a48 + "👨‍👩‍👧b" << 50 << a48 << a48 + "…";
    QTest::newRow("accent") << a49 + "e\u0301" << 50 << a49 << a49 + "…";
    // A carriage return and its line feed are one grapheme, so the return is not left behind alone
    // at place 50.
    QTest::newRow("line break pair") << a49 + "\r\n" << 50 << a49 << a49 + "…";
    // A grapheme wider than the field is cut between two characters, never inside a pair.
    QTest::newRow("one wide grapheme") << "e" + QString(60, QChar(0x0301)) << 10 << "e" + QString(9, QChar(0x0301))
                                       << "e" + QString(8, QChar(0x0301)) + "…";
}

void TestInterchangeTexts::cutsFallBetweenGraphemes()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, cut);
    QFETCH(QString, shortened);
    QCOMPARE(FieldText::cut(text, width), cut);
    QCOMPARE(FieldText::shortened(text, width), shortened);
    // The ellipsis counts towards the width, and the length is in characters, not UTF-16 units.
    QVERIFY(FieldText::length(FieldText::shortened(text, width)) <= width);

    // An import shortens a name the same way and keeps it whole in the comments.
    ImportedOutline outline;
    OutlineEntry item;
    item.name = text;
    outline.root.children = {item};
    ImportFitting::fit(outline, 12, 100);
    const OutlineEntry &fitted = outline.root.children[0];
    // An import uses its own name width whatever the row says. The last row tests width 10, so its
    // column does not apply and the expected name is worked out anew for 50.
    QCOMPARE(fitted.name, width == ImportFitting::NameWidth ? shortened : FieldText::shortened(text, 50));
    QVERIFY(fitted.name.isValidUtf16());
    // A name that fits is left alone, and nothing is then expected in the comments.
    if (fitted.name != text)
        QCOMPARE(CommentFields::value(fitted.comments, CommentFields::Name), text);
}

void TestInterchangeTexts::keptFieldsReadBackExactly_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rest");

    QTest::newRow("one line") << "A description" << "My own notes";
    QTest::newRow("several lines") << "First line\nSecond line\nThird" << "My own notes\n\nmore";
    QTest::newRow("blank lines inside") << "Para one\n\nPara two\n\n" << "Notes";
    // Such lines belong to the description. Reading them as fields of their own would cut the
    // value short and make up a name and tags.
    QTest::newRow("lines that look like fields") << "x\nName: not a field\nTags: nor this" << "Notes";
    // Blanks at the start of a line and a line holding just a blank are part of the value;
    // trimming while reading back would lose them.
    QTest::newRow("leading blanks") << "x\n  indented\n \n" << QString();
    QTest::newRow("nothing after") << "only\nthis" << QString();
}

void TestInterchangeTexts::keptFieldsReadBackExactly()
{
    QFETCH(QString, value);
    QFETCH(QString, rest);
    // The description stands last among the fields, directly before the user's own text, where the
    // end of a value of several lines is hardest to tell.
    const QString comments =
        CommentFields::prepended({{CommentFields::Tags, QStringLiteral("t")}, {CommentFields::Description, value}}, rest);
    QCOMPARE(CommentFields::value(comments, CommentFields::Description), value);
    QCOMPARE(CommentFields::value(comments, CommentFields::Tags), QStringLiteral("t"));
    // Taking both fields out must give the user's text to the character, with its blank lines and
    // without the separator put in front of it.
    QCOMPARE(CommentFields::without(comments, {CommentFields::Description, CommentFields::Tags}), rest);
    // Nothing to add leaves the comments as they are, and so does a field they hold already.
    QCOMPARE(CommentFields::prepended({}, comments), comments);
    QCOMPARE(CommentFields::prepended({{CommentFields::Description, value}}, comments), comments);

    // Comments kept by an earlier version: a description of several lines without a blank line
    // inside comes back with no blank line added after its first line.
    const QString old = QStringLiteral("Description: first\nsecond\nthird\n\nMy notes");
    QCOMPARE(CommentFields::prepended({}, old), old);
    // In this older form the blank line ends the value, so "My notes" is not taken into the
    // description.
    QCOMPARE(CommentFields::value(old, CommentFields::Description), QStringLiteral("first\nsecond\nthird"));
}

// Any outline, as an import leaves it, comes back from OPML exactly: every field, every kept
// line, line breaks, tabs, control characters, emoji and combining marks; and it reads the same
// from an outline file.
void TestInterchangeTexts::opmlRoundTripOfGeneratedOutlines()
{
    TextGenerator generator(20260315);
    QTemporaryDir dir;
    // Each round goes on with the same generator, so what a round gets depends on all the rounds
    // before it.
    for (int round = 0; round < 300; ++round) {
        ImportedOutline generated;
        generated.root.children.push_back(generator.entry(0));
        // Generated texts may be too long for their fields. They are fitted before the first
        // export, because the expected outline must already have the form an import leaves.
        const ImportedOutline source = fittedToTop(generated);
        QVERIFY2(!holdsHalfCharacter(source.root), qPrintable(QStringLiteral("round %1").arg(round)));

        const QByteArray opml = OpmlWriter::write(source.root);
        const ImportedOutline back = fittedToTop(OpmlReader::read(opml));
        compareOutlines(back.root, source.root, QStringLiteral("round %1").arg(round));
        // The checks in compareOutlines end only that function, so the failure has to be asked for
        // here to stop the test.
        if (QTest::currentTestFailed())
            return;

        // A second trip changes nothing either.
        const ImportedOutline again = fittedToTop(OpmlReader::read(OpmlWriter::write(back.root)));
        // Compared with the source and not with the first result, so a small change in each trip
        // cannot pass unseen.
        compareOutlines(again.root, source.root, QStringLiteral("round %1, again").arg(round));
        if (QTest::currentTestFailed())
            return;

        // Rounds 0, 10, 20 and so on up to 290 also go through an outline file, 30 files in all,
        // each under its own name in the temporary directory.
        if (round % 10 == 0) {
            const QString file = dir.filePath(QStringLiteral("round%1.cds").arg(round));
            OutlineFileEntries::write(file, source.root);
            // The result is not fitted again: what was stored must already be equal. The last
            // argument lets a date pass where the source had none.
            compareOutlines(OutlineFileEntries::read(file).root, source.root,
                            QStringLiteral("round %1, outline file").arg(round), true);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// The texts the issue saw change: a multi-line description and a name with a line break, too
// long for their fields, in bookmark exports, Markdown notes and outliner exports.
void TestInterchangeTexts::multiLineKeptTextsSurviveRoundTrips()
{
    OutlineEntry item;
    item.name = QStringLiteral("A name with\na line break that is far longer than fifty characters");
    // Twelve lines of 28 characters and 20 more make 356. The break that ends the twelfth line and
    // the one after it form a blank line inside the description, which must not be taken for its
    // end.
    item.description = repeated(QStringLiteral("Line of a long description.\n"), 12) + QStringLiteral("\nAfter a blank line.");
    item.comments = QStringLiteral("The user's own notes.\n\nSecond paragraph.");
    item.link = QStringLiteral("https://example.com/") + QString(300, QLatin1Char('x'));
    item.iconType = OutlineEntry::DocumentIcon;
    ImportedOutline outline;
    outline.root.children = {item};
    const ImportedOutline first = fittedToTop(outline);
    const OutlineEntry &kept = first.root.children[0];
    QCOMPARE(CommentFields::value(kept.comments, CommentFields::Description), item.description);
    QCOMPARE(CommentFields::value(kept.comments, CommentFields::Name), item.name);
    QCOMPARE(CommentFields::value(kept.comments, CommentFields::Link), item.link);
    // The user's notes come last, after a blank line, with their own paragraph break intact.
    QVERIFY(kept.comments.endsWith(QStringLiteral("\n\nThe user's own notes.\n\nSecond paragraph.")));

    // The export writes the whole texts and leaves the kept lines out of the note.
    const QByteArray opml = OpmlWriter::write(first.root);
    // The break must be written as a character reference: an XML parser turns a plain line break
    // inside an attribute into a space, and the name would come back on one line.
    QVERIFY(opml.contains("text=\"A name with&#10;a line break that is far longer than fifty characters\""));
    QVERIFY(opml.contains("_note=\"The user's own notes.&#10;&#10;Second paragraph.\""));
    ImportedOutline back = fittedToTop(OpmlReader::read(opml));
    // The file holds the whole texts, so fitting the result shortens them again and has to build
    // the same kept lines in the comments as the first time.
    QCOMPARE(describe(back.root), describe(first.root));
    back = fittedToTop(OpmlReader::read(OpmlWriter::write(back.root)));
    QCOMPARE(describe(back.root), describe(first.root));
}

void TestInterchangeTexts::exportsWriteWholeTexts_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("OPML") << int(InterchangeFormat::Opml);
    QTest::newRow("Markdown") << int(InterchangeFormat::Markdown);
    QTest::newRow("bookmarks") << int(InterchangeFormat::Bookmarks);
    QTest::newRow("HTML page") << int(InterchangeFormat::Html);
}

void TestInterchangeTexts::exportsWriteWholeTexts()
{
    QFETCH(int, format);
    // The emoji is character 50 of 64. The shortened name keeps the 49 letters before it, so an
    // export that wrote the stored name would lack the rest.
    const QString name = QString(49, QLatin1Char('n')) + QStringLiteral("🌌 Cosmos Policy");
    const QString older = QString(48, QLatin1Char('o')) + QStringLiteral("🌌 Old cut");
    const QString description = QString(249, QLatin1Char('d')) + QStringLiteral("é tail of the description");
    const QString link = QStringLiteral("https://example.com/") + QString(240, QLatin1Char('l')) + QStringLiteral("/end");

    ImportedOutline outline;
    OutlineEntry item;
    item.name = name;
    item.description = description;
    item.link = link;
    outline.root.children = {item};
    outline = fittedToTop(outline);
    QCOMPARE(outline.root.children[0].name, QString(49, QLatin1Char('n')) + QStringLiteral("…"));
    // A name cut by an earlier version kept half of its emoji, stored as the replacement character.
    OutlineEntry legacy;
    // 48 letters, the replacement character and the ellipsis make 50, so this name looks like one
    // that fits. It is added after the fitting and reaches the export just as it stands.
    legacy.name = QString(48, QLatin1Char('o')) + QStringLiteral("\uFFFD…");
    legacy.comments = QStringLiteral("Name: ") + older;
    outline.root.children.push_back(legacy);

    QTemporaryDir dir;
    const auto chosen = InterchangeFormat(format);
    const QString path = dir.filePath(QStringLiteral("out") + InterchangeFormats::extension(chosen));
    InterchangeFiles::write(path, chosen, outline.root, false);
    const QString written = QString::fromUtf8(fileBytes(path));
    // The names hold nothing that HTML escaping changes, so the same check serves all four
    // formats.
    for (const QString &whole : {name, older})
        QVERIFY2(written.contains(whole.toHtmlEscaped()), qPrintable(whole));
    QVERIFY(written.contains(description));
    QVERIFY(written.contains(link));
    // The shortened name must give way to the whole one from the comments. As fromUtf8 turns
    // invalid bytes into this same character, the check also catches an emoji written in halves.
    QVERIFY(!written.contains(QStringLiteral("\uFFFD")));
}

void TestInterchangeTexts::forbiddenControlCharactersAreLeftOut()
{
    const ImportedOutline outline =
        InterchangeFiles::read(sample("outliner-control-characters.opml"), InterchangeFormat::Opml);
    QCOMPARE(outline.root.descendantCount(), 40);
    QCOMPARE(outline.root.children[6].name, QStringLiteral("Entry 7"));
    QCOMPARE(outline.root.children[22].name, QStringLiteral("Entry 23"));
    QCOMPARE(outline.root.children[30].comments, QStringLiteral("Step 31 done"));
    // One note covers the whole file, with the number of characters left out and the place of the
    // first, rather than a note for each.
    QCOMPARE(outline.notes, QStringList{"4 control characters that XML does not allow were left out (the first at "
                                        "line 11, column 23)."});

    // A file that is well-formed keeps its texts as they are, references to allowed characters too.
    const ImportedOutline clean = OpmlReader::read("<opml><body><outline text=\"a&#9;b &amp;#8; \\u0008\"/></body></opml>");
    // A tab given as a reference stays a tab. The escaped ampersand is decoded once, so "&#8;" is
    // left as plain text and is not decoded again into a control character.
    QCOMPARE(clean.root.children[0].name, QStringLiteral("a\tb &#8; \\u0008"));
    QVERIFY(clean.notes.isEmpty());
}

void TestInterchangeTexts::malformedFileWithControlCharactersIsRefused()
{
    // The error is told where it stands in the file, control characters before it counted: the
    // end of "</body>" in the third line.
    const QByteArray bytes = "<opml><body>\n<outline text=\"a\x08\x08\"/>\n<outline text=\"b\x08\"></body></opml>";
    // The outline element in the third line is never closed, so the closing body tag does not
    // match.
    try {
        OpmlReader::read(bytes);
        QFAIL("not refused");
    } catch (const InterchangeError &error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("it is not well-formed XML: ")), qPrintable(error.message()));
        // In the third line the outline tag takes columns 1 to 19, the control character being
        // column 17, and the closing body tag columns 20 to 26. If left-out characters were not
        // counted, the place would be column 25.
        QVERIFY2(error.message().endsWith(QStringLiteral("(line 3, column 26)")), qPrintable(error.message()));
    }
}

void TestInterchangeTexts::declaredCharacterSets_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("notes");

    QTest::newRow("old Mac browser's hotlist, X-MAC-SYSTEM")
        << "hotlist-x-mac-system.html" << QStringList{"Käse & Brötchen", "  Grüezi – Straße |  | http://www.example.ch/"}
        << QStringList();
    QTest::newRow("x-sjis") << "bookmarks-x-sjis.html"
                            << QStringList{"日本語のページ | ニュース | http://www.example.jp/"} << QStringList();
    QTest::newRow("cp1251") << "bookmarks-cp1251.html" << QStringList{"Привет, мир |  | http://example.ru/"}
                            << QStringList();
    // The two empty parts are the description and the link; the note of the outline comes back as
    // comments.
    QTest::newRow("x-euc-jp in OPML") << "outline-x-euc-jp.opml" << QStringList{"東京の会議 |  |  | 午後三時"}
                                      << QStringList();
    QTest::newRow("MacRoman in OPML") << "outline-mac-roman.opml" << QStringList{"Crème brûlée für Jürgen"}
                                      << QStringList();
    QTest::newRow("a name no codec knows") << "bookmarks-unknown-charset.html"
                                           << QStringList{"Café |  | https://example.org/"}
                                           << QStringList{"The file declares the character set \"x-klingon\", which "
                                                          "is unknown here: it was read as UTF-8."};
}

void TestInterchangeTexts::declaredCharacterSets()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, notes);
    // The format is found from the file name and used without a check, so each name in the table
    // needs an ending that forImport knows.
    const ImportedOutline outline = InterchangeFiles::read(sample(file), *InterchangeFormats::forImport(file));
    QCOMPARE(describe(outline.root), expected);
    QCOMPARE(outline.notes, notes);
}

void TestInterchangeTexts::exportsSayWhatTheyCannotHold_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("withComments");
    QTest::addColumn<int>("withPhotos");
    QTest::addColumn<QStringList>("said");
    const int bookmarks = int(InterchangeFormat::Bookmarks);
    // Both losses share one sentence, and the wording changes with the counts: "12 items have"
    // here, "1 item has" in the next two rows.
    QTest::newRow("bookmarks: both") << bookmarks << 12 << 3
                                     << QStringList{"Comments and photos are not part of a bookmarks file: 12 items "
                                                    "have comments, 3 photos."};
    QTest::newRow("bookmarks: comments") << bookmarks << 1 << 0
                                         << QStringList{"Comments are not part of a bookmarks file: 1 item has comments."};
    QTest::newRow("bookmarks: a photo") << bookmarks << 0 << 1
                                        << QStringList{"Photos are not part of a bookmarks file: 1 item has a photo."};
    QTest::newRow("bookmarks: nothing lost") << bookmarks << 0 << 0 << QStringList();
    QTest::newRow("OPML holds all") << int(InterchangeFormat::Opml) << 12 << 3 << QStringList();
}

void TestInterchangeTexts::exportsSayWhatTheyCannotHold()
{
    QFETCH(int, format);
    QFETCH(int, withComments);
    QFETCH(int, withPhotos);
    QFETCH(QStringList, said);
    OutlineEntry root;
    // Comments and photos are both given from the first item on. With 12 and 3 the first three
    // items have both, and each must count in both numbers.
    for (int i = 0; i < 20; ++i) {
        OutlineEntry item;
        item.name = QStringLiteral("Item %1").arg(i);
        // Tags, a keyword and whole texts are part of a bookmarks file; they are no loss.
        item.comments = i < withComments ? QStringLiteral("Tags: x\n\nA note") : QStringLiteral("Tags: x\nKeyword: k");
        if (i < withPhotos)
            item.photo = pngOf(Qt::green);
        root.children.push_back(item);
    }
    // The whole sentence is compared, so a change of wording in ExportLosses needs the same change
    // in the table.
    QCOMPARE(ExportLosses::of(InterchangeFormat(format), root), said);
}

void TestInterchangeTexts::controlCharactersReadBackFromEveryExport_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("OPML") << int(InterchangeFormat::Opml);
    QTest::newRow("bookmarks") << int(InterchangeFormat::Bookmarks);
    QTest::newRow("Markdown") << int(InterchangeFormat::Markdown);
}

// A name or description with control characters reads back as it was written: the file never
// holds a text that its reader gives back otherwise.
void TestInterchangeTexts::controlCharactersReadBackFromEveryExport()
{
    QFETCH(int, format);
    OutlineEntry folder;
    folder.name = QStringLiteral("Bell\a and escape\x1B folder");
    folder.iconType = OutlineEntry::FolderIcon;
    OutlineEntry item;
    item.name = QStringLiteral("Back\bspace \x01 start, \x0B vertical tab, unit\x1Fseparator");
    // The blank after the escape is needed: a hex escape takes every hex digit that follows, so
    // without it the letters of "feed" would become part of the number.
    item.description = QStringLiteral("form\x0C feed");
    item.link = QStringLiteral("https://example.com/page");
    item.iconType = OutlineEntry::DocumentIcon;
    // The list takes a copy, so the item has to be complete before this line, and the folder
    // before it is put into the root.
    folder.children = {item};
    OutlineEntry root;
    root.children = {folder};

    QTemporaryDir dir;
    const auto chosen = InterchangeFormat(format);
    const QString path = dir.filePath(QStringLiteral("out") + InterchangeFormats::extension(chosen));
    InterchangeFiles::write(path, chosen, root, false);
    const ImportedOutline back = InterchangeFiles::read(path, chosen);
    // The texts and the nesting are compared. Icons are not part of the description, so a format
    // that gives back another icon still passes.
    QCOMPARE(describe(back.root), describe(root));
}

// Runs with a core application only, so no display is needed; QImage works without one. The
// include below brings in the code moc makes for the class, which is declared in a source file and
// not in a header.
QTEST_GUILESS_MAIN(TestInterchangeTexts)
#include "tst_interchangetexts.moc"
