// The editing rules on the document alone, without a window.
#include "TestSupport.h"

#include "document/OutlineDocument.h"
#include "document/OutlineEditor.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"

#include <QSignalSpy>
#include <QtTest>

using Refusal = OutlineEditor::Refusal;
using Step = OutlineEditor::Step;
using Place = OutlineEditor::Place;

namespace {

// "A(A1,A2),B,C": A with two sub-items, then B and C.
struct Outline
{
    // The editor is constructed with this document, so the document must be declared first. It is
    // then built before the editor and destroyed after it.
    OutlineDocument document;
    OutlineEditor editor{document};

    Outline()
    {
        const OutlineItem *a = add(QStringLiteral("A"), nullptr);
        add(QStringLiteral("A1"), a);
        add(QStringLiteral("A2"), a);
        add(QStringLiteral("B"), nullptr);
        add(QStringLiteral("C"), nullptr);
        // Building the outline leaves undo steps behind. Clearing them lets the tests count from
        // zero and keeps undo from taking the starting outline apart.
        document.undoStack()->clear();
    }
    // Items go straight into the document and bypass the editor and its current item. A null
    // parent means the top level.
    const OutlineItem *add(const QString &name, const OutlineItem *parent)
    {
        ItemValue value;
        value.name = name;
        return document.addItem(value, parent);
    }
    // The path is followed from the root one name at a time, so "A/A2" finds A and then its child
    // A2. If siblings share a name the first is taken, and a step that finds nothing gives null,
    // which the deletion tests rely on.
    const OutlineItem *named(const QString &path) const
    {
        const OutlineItem *node = document.model()->root();
        for (const QString &name : path.split(QLatin1Char('/'))) {
            const OutlineItem *found = nullptr;
            for (int i = 0; i < node->count() && !found; ++i)
                found = node->child(i)->name() == name ? node->child(i) : nullptr;
            if (!found)
                return nullptr;
            node = found;
        }
        return node;
    }
    // The leading colons are needed because this member hides the free function of the same name.
    // Without them the call would refer to the member, which takes no argument.
    QString shape() const { return ::shape(document.model()->root()); }
};

ItemValue valueNamed(const QString &name)
{
    ItemValue value;
    value.name = name;
    return value;
}

// A chain of `levels` items, each under the one before.
const OutlineItem *chain(Outline &outline, int levels)
{
    const OutlineItem *parent = nullptr;
    // The first pass has a null parent, so L1 is a new top-level item. With 3 levels the result is
    // L1(L2(L3)) and L3 is returned, the deepest one; with 0 levels nothing is added and null is
    // returned.
    for (int level = 1; level <= levels; ++level)
        parent = outline.add(QStringLiteral("L%1").arg(level), parent);
    return parent;
}

} // namespace

class TestEditor : public QObject
{
    Q_OBJECT
private slots:
    void moves_data();
    void moves();
    void drops_data();
    void drops();
    void movesPastTheLevelsAreRefused();
    void names_data();
    void names();
    void nextItemGoesUnderTheCurrentOne();
    void deleteShowsTheNextItem_data();
    void deleteShowsTheNextItem();
    void currentItemIsForgottenWhenItGoes();
    void importIsOneStepUnderTheCurrentItem();
    void itemsOutsideTheTreeAreNeverChanged();
};

void TestEditor::moves_data()
{
    // The enum values travel through the table as int, which Qt Test can store and print without
    // registering the enum types. The test casts them back.
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("shape");
    QTest::newRow("up") << "B" << int(Step::Up) << int(Refusal::None) << "B,A(A1,A2),C";
    QTest::newRow("up at the top") << "A" << int(Step::Up) << int(Refusal::Unchanged) << "A(A1,A2),B,C";
    QTest::newRow("down") << "A/A1" << int(Step::Down) << int(Refusal::None) << "A(A2,A1),B,C";
    QTest::newRow("down at the end") << "C" << int(Step::Down) << int(Refusal::Unchanged) << "A(A1,A2),B,C";
    // Moving in makes the item the last child of the sibling before it, so B joins A after A1 and
    // A2.
    QTest::newRow("in") << "B" << int(Step::In) << int(Refusal::None) << "A(A1,A2,B),C";
    // A1 is the first child of A and has no sibling before it that could take it in.
    QTest::newRow("in without an item before") << "A/A1" << int(Step::In) << int(Refusal::Unchanged)
                                                << "A(A1,A2),B,C";
    // Moving out places the item directly after its former parent, so A1 ends up between A and B
    // and not at the end.
    QTest::newRow("out") << "A/A1" << int(Step::Out) << int(Refusal::None) << "A(A2),A1,B,C";
    QTest::newRow("out at the top level") << "B" << int(Step::Out) << int(Refusal::Unchanged) << "A(A1,A2),B,C";
}

void TestEditor::moves()
{
    QFETCH(QString, item);
    QFETCH(int, step);
    QFETCH(int, refusal);
    QFETCH(QString, shape);
    Outline outline;
    QCOMPARE(int(outline.editor.move(outline.named(item), Step(step))), refusal);
    QCOMPARE(outline.shape(), shape);
    // A move is one undo step; a refused one is none.
    QCOMPARE(outline.document.undoStack()->count(), refusal == int(Refusal::None) ? 1 : 0);
    // Undoing on an empty stack does nothing, so the same two lines serve both cases: an accepted
    // move is taken back and a refused one has left the outline as it was.
    outline.document.undoStack()->undo();
    QCOMPARE(outline.shape(), QStringLiteral("A(A1,A2),B,C"));
}

void TestEditor::drops_data()
{
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("shape");
    QTest::newRow("on an item") << "C" << "A" << int(Place::On) << int(Refusal::None) << "A(A1,A2,C),B";
    // Before and After make the dragged item a sibling of the target, so C enters A's list ahead
    // of A2.
    QTest::newRow("before a row") << "C" << "A/A2" << int(Place::Before) << int(Refusal::None) << "A(A1,C,A2),B";
    QTest::newRow("after a row") << "A/A1" << "B" << int(Place::After) << int(Refusal::None) << "A(A2),B,A1,C";
    QTest::newRow("on empty space") << "A/A1" << "" << int(Place::On) << int(Refusal::None) << "A(A2),B,C,A1";
    QTest::newRow("onto itself") << "A" << "A" << int(Place::On) << int(Refusal::OntoItself) << "A(A1,A2),B,C";
    // The place after A2 is inside A itself, so A would become its own descendant. The refusal
    // therefore has to look at the target's parents and not just at the target.
    QTest::newRow("below itself") << "A" << "A/A2" << int(Place::After) << int(Refusal::OntoItself)
                                  << "A(A1,A2),B,C";
    // B already stands directly after A. Such a drop is accepted and changes nothing, unlike a
    // move step without effect, which returns Unchanged.
    QTest::newRow("where it is") << "B" << "A" << int(Place::After) << int(Refusal::None) << "A(A1,A2),B,C";
}

void TestEditor::drops()
{
    QFETCH(QString, dragged);
    QFETCH(QString, target);
    QFETCH(int, place);
    QFETCH(int, refusal);
    QFETCH(QString, shape);
    Outline outline;
    const OutlineItem *onto = target.isEmpty() ? nullptr : outline.named(target);
    QCOMPARE(int(outline.editor.drop(outline.named(dragged), onto, Place(place))), refusal);
    QCOMPARE(outline.shape(), shape);
}

void TestEditor::movesPastTheLevelsAreRefused()
{
    Outline outline;
    // The chain is added at the top level after C and uses every permitted level, so its last item
    // can take no child.
    const OutlineItem *deepest = chain(outline, OutlineDocument::MaxLevels);
    const OutlineItem *a = outline.named(QStringLiteral("A"));
    const QString before = outline.shape();
    // A, with a sub-item, under the deepest item: two levels too many.
    QCOMPARE(outline.editor.drop(a, deepest, Place::On), Refusal::TooDeep);
    // One level higher is still too deep. A itself would fit on the last level, but A1 and A2
    // would be one below it, so the check must count the height of the moved branch.
    QCOMPARE(outline.editor.moveTo(a, deepest->parent(), 0), Refusal::TooDeep);
    QCOMPARE(outline.shape(), before);
    QCOMPARE(outline.editor.addUnder(valueNamed(QStringLiteral("13")), deepest), Refusal::TooDeep);
    // B alone fits under the item above the deepest.
    QCOMPARE(outline.editor.drop(outline.named(QStringLiteral("B")), deepest->parent(), Place::On), Refusal::None);
}

void TestEditor::names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("name");
    QTest::newRow("renamed") << "Bee" << int(Refusal::None) << "Bee";
    QTest::newRow("blanks at the ends go") << "  Bee  " << int(Refusal::None) << "Bee";
    QTest::newRow("empty") << "" << int(Refusal::EmptyName) << "B";
    QTest::newRow("only blanks") << "   " << int(Refusal::EmptyName) << "B";
    // The ends are trimmed before the comparison, so " B " equals the present name and does not
    // count as a change.
    QTest::newRow("the same name") << " B " << int(Refusal::Unchanged) << "B";
    QTest::newRow("fifty characters") << QString(50, QLatin1Char('x')) << int(Refusal::None) << QString(50, QLatin1Char('x'));
    // Each of these emoji takes two UTF-16 units in a QString. The text is 48 + 2 * 2 = 52 units
    // long but has 50 characters, so a limit checked with size() would refuse it.
    QTest::newRow("fifty characters, emoji counted once") << QString(48, QLatin1Char('x')) + QString::fromUtf8("\U0001F339\U0001F339")
                                                   << int(Refusal::None)
                                                   << QString(48, QLatin1Char('x')) + QString::fromUtf8("\U0001F339\U0001F339");
    QTest::newRow("fifty-one characters") << QString(51, QLatin1Char('x')) << int(Refusal::NameTooLong) << "B";
}

void TestEditor::names()
{
    QFETCH(QString, typed);
    QFETCH(int, refusal);
    QFETCH(QString, name);
    Outline outline;
    const OutlineItem *b = outline.named(QStringLiteral("B"));
    QCOMPARE(int(outline.editor.rename(b, typed)), refusal);
    QCOMPARE(b->name(), name);
    // The outline starts with a cleared undo stack, so a refused name must leave nothing to save
    // and an accepted one must leave something.
    QCOMPARE(outline.document.needsSave(), refusal == int(Refusal::None));
}

void TestEditor::nextItemGoesUnderTheCurrentOne()
{
    Outline outline;
    const OutlineItem *added = nullptr;
    // Nothing is current yet, so D goes to the end of the top level, and the new item comes back
    // through the second argument.
    QCOMPARE(outline.editor.add(valueNamed(QStringLiteral("D")), &added), Refusal::None);
    // A top-level item reports a null parent, although the model also has a root that holds it.
    QCOMPARE(added->parent(), nullptr);
    outline.editor.setCurrent(outline.named(QStringLiteral("B")));
    QVERIFY(outline.editor.nextGoesUnderCurrent());
    outline.editor.add(valueNamed(QStringLiteral("B1")), &added);
    QCOMPARE(added->parent(), outline.named(QStringLiteral("B")));
    // Without a current item, adds go to the top level again. E therefore follows D instead of
    // joining B1 under B.
    outline.editor.clearCurrent();
    outline.editor.add(valueNamed(QStringLiteral("E")));
    QCOMPARE(outline.shape(), QStringLiteral("A(A1,A2),B(B1),C,D,E"));
}

void TestEditor::deleteShowsTheNextItem_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("next");
    QTest::newRow("the one below") << "A/A1" << "A/A2";
    QTest::newRow("else the one before") << "A/A2" << "A/A1";
    QTest::newRow("the last at the top level") << "C" << "B";
}

void TestEditor::deleteShowsTheNextItem()
{
    QFETCH(QString, deleted);
    QFETCH(QString, next);
    Outline outline;
    // The neighbour is looked up before the deletion and compared by pointer afterwards, so it
    // must be the very same item and not one with the same name.
    const OutlineItem *expected = outline.named(next);
    outline.editor.setCurrent(outline.named(deleted));
    // The returned item is the one to show next. The editor does not make it current, so the
    // caller has to select it.
    QCOMPARE(outline.editor.removeCurrent(), expected);
    QCOMPARE(outline.named(deleted), nullptr);
    // Nothing is current, so a second Delete removes nothing.
    QCOMPARE(outline.editor.current(), nullptr);
    QCOMPARE(outline.editor.removeCurrent(), nullptr);
}

void TestEditor::currentItemIsForgottenWhenItGoes()
{
    Outline outline;
    QSignalSpy lost(&outline.editor, &OutlineEditor::currentLost);
    outline.editor.setCurrent(outline.named(QStringLiteral("A/A2")));
    // A2 is current and B is not above it, so this removal must not raise the signal.
    outline.document.removeItem(outline.named(QStringLiteral("B")));   // another branch
    QCOMPARE(lost.count(), 0);
    // Removing A takes A2 with it. The editor has to notice that a parent of its current item is
    // going, or it would keep a pointer to an item no longer in the tree.
    outline.document.removeItem(outline.named(QStringLiteral("A")));   // its parent
    QCOMPARE(lost.count(), 1);
    QCOMPARE(outline.editor.current(), nullptr);
    outline.editor.add(valueNamed(QStringLiteral("Z")));   // at the top level, not under a gone item
    QCOMPARE(outline.shape(), QStringLiteral("C,Z"));
    outline.editor.setCurrent(outline.named(QStringLiteral("C")));
    // Clearing the document also removes the current item. The spy's count is cumulative, so this
    // second loss brings it to 2.
    outline.document.clear();
    QCOMPARE(lost.count(), 2);
    QCOMPARE(outline.editor.current(), nullptr);
}

void TestEditor::importIsOneStepUnderTheCurrentItem()
{
    Outline outline;
    outline.editor.setCurrent(outline.named(QStringLiteral("B")));
    // B is made current before the import begins, and the imported items go under it. The model
    // reports that it is updating from here until endImport.
    outline.editor.beginImport();
    QVERIFY(outline.document.model()->updating());
    outline.editor.addImported(valueNamed(QStringLiteral("B1")));
    // This moves the insertion place past the item just added, so B2 follows B1 in the order of
    // the calls.
    outline.editor.advanceImportPlace();
    outline.editor.addImported(valueNamed(QStringLiteral("B2")));
    outline.editor.endImport();
    QVERIFY(!outline.document.model()->updating());
    QCOMPARE(outline.shape(), QStringLiteral("A(A1,A2),B(B1,B2),C"));
    // Two items were added but there is one undo step, so a single undo removes the whole import.
    QCOMPARE(outline.document.undoStack()->count(), 1);
    outline.document.undoStack()->undo();
    QCOMPARE(outline.shape(), QStringLiteral("A(A1,A2),B,C"));
}

void TestEditor::itemsOutsideTheTreeAreNeverChanged()
{
    // An item of another outline (or one that has gone) is refused by the document.
    Outline outline;
    // Both outlines hold an item called B, so the refusal must depend on which tree the item
    // belongs to and not on its name.
    Outline other;
    const OutlineItem *foreign = other.named(QStringLiteral("B"));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, outline.document.setName(foreign, QStringLiteral("X")));
    QVERIFY_THROWS_EXCEPTION(std::logic_error, outline.document.removeItem(foreign));
    QCOMPARE(foreign->name(), QStringLiteral("B"));
    QCOMPARE(other.shape(), QStringLiteral("A(A1,A2),B,C"));
    // The check must come before an undo step is pushed, so a refused call leaves the stack empty
    // as well as both outlines unchanged.
    QCOMPARE(outline.document.undoStack()->count(), 0);
}

QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
