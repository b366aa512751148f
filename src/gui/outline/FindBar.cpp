/*
 * Drives an incremental search of the outline tree: a change of the text makes the finder search
 * again, and the result shows in the tree's selection, the count label and the highlighted rows.
 * The finder holds the query and the matches; the bar keeps no list of its own and passes the
 * selected item to the finder to get the next match or the number of the current one. The tree's
 * delegate asks the finder while it paints, so code that changes the matches must repaint the
 * viewport afterwards.
 */
#include "outline/FindBar.h"

#include "document/OutlineFinder.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "outline/OutlineDelegate.h"
#include "outline/OutlineTreeView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

QToolButton *toolButton(QWidget *parent, const char *name, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, so typing in the field can go on after a
    // step.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

bool isReturn(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

FindBar::FindBar(OutlineTreeView *tree, QWidget *parent)
    : QWidget(parent), m_tree(tree), m_finder(new OutlineFinder(tree->outline(), this))
{
    setObjectName(QStringLiteral("FindBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(6);
    auto *label = new QLabel(QStringLiteral("Find:"), this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setPlaceholderText(QStringLiteral("A word in a name, description, comments or link"));
    FindEdit->setToolTip(QStringLiteral("Find items by their name, description, comments or link (Ctrl+F)"));
    FindEdit->setClearButtonEnabled(true);
    label->setBuddy(FindEdit);
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("FindCount"));
    CountLabel->setMinimumWidth(90);
    PreviousBtn = toolButton(this, "FindPreviousBtn", QStringLiteral("Previous match (Shift+F3)"));
    PreviousBtn->setArrowType(Qt::UpArrow);
    NextBtn = toolButton(this, "FindNextBtn", QStringLiteral("Next match (F3 or Return)"));
    NextBtn->setArrowType(Qt::DownArrow);
    CloseBtn = toolButton(this, "FindCloseBtn", QStringLiteral("Close the find bar (Escape)"));
    CloseBtn->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    layout->addWidget(label);
    layout->addWidget(FindEdit, 1);
    layout->addWidget(CountLabel);
    layout->addWidget(PreviousBtn);
    layout->addWidget(NextBtn);
    layout->addWidget(CloseBtn);
    hide();

    connect(FindEdit, &QLineEdit::textChanged, this, &FindBar::search);
    connect(PreviousBtn, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(NextBtn, &QToolButton::clicked, this, &FindBar::findNext);
    connect(CloseBtn, &QToolButton::clicked, this, &FindBar::dismiss);
    connect(m_finder, &OutlineFinder::outlineChanged, this, &FindBar::outlineChanged);
    // "3 of 17" follows a selection made by hand too.
    connect(tree, &OutlineTreeView::selectedItemChanged, this, [this] {
        if (isVisible())
            showCount();
    });
    FindEdit->installEventFilter(this);
    tree->installEventFilter(this);
    if (auto *delegate = qobject_cast<OutlineDelegate *>(tree->itemDelegate())) {
        // The delegate keeps this callback and calls it while painting. It captures the finder's
        // pointer, so it is valid only while the finder lives.
        OutlineFinder *finder = m_finder;
        delegate->setHighlight([finder](const OutlineItem *item) { return finder->isMatch(item); });
    }
}

void FindBar::open()
{
    show();
    m_finder->prepare();   // the index is ready before the first keystroke
    // dismiss() cleared the finder but left the text, so the old text is searched again. Unlike
    // search(), this does not move the selection.
    if (!FindEdit->text().isEmpty()) {
        m_finder->find(FindEdit->text());
        showCount();
        m_tree->viewport()->update();
    }
    FindEdit->setFocus(Qt::ShortcutFocusReason);
    FindEdit->selectAll();
}

void FindBar::dismiss()
{
    hide();
    m_finder->clear();
    m_tree->viewport()->update();
    m_tree->setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext()
{
    step(false);
}

void FindBar::findPrevious()
{
    step(true);
}

void FindBar::search()
{
    m_finder->find(FindEdit->text());
    // Starting from null gives the first match, wherever the selection is now. Without a match the
    // selection stays.
    if (const OutlineItem *first = m_finder->next(nullptr))
        reveal(first);
    showCount();
    m_tree->viewport()->update();
}

void FindBar::step(bool backward)
{
    if (!isVisible()) {
        if (FindEdit->text().isEmpty()) {
            open();
            return;
        }
        show();
        // The matches went when the bar was closed and must be found again before the step below.
        // One key press so reopens the bar and moves on from the selected item, and the focus
        // stays where it is.
        m_finder->find(FindEdit->text());
    }
    if (const OutlineItem *target = m_finder->next(m_tree->Selected(), backward))
        reveal(target);
    showCount();
    m_tree->viewport()->update();
}

void FindBar::reveal(const OutlineItem *item)
{
    // Collected from the item upward, then opened from the outermost down. For C inside B inside A
    // the list is B, A, and A is opened first; C itself is not expanded.
    std::vector<const OutlineItem *> ancestors;
    for (const OutlineItem *p = item->parent(); p; p = p->parent())
        ancestors.push_back(p);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        m_tree->setExpandedItem(*it, true);
    m_tree->select(item);
    m_tree->scrollTo(m_tree->outline()->indexFromItem(item));
}

void FindBar::showCount()
{
    const int count = m_finder->count();
    // Counts from 0 and is negative when the selected item is no match. With 5 matches, 0 shows "1
    // of 5" and -1 shows "5 matches".
    const int number = m_finder->matchNumber(m_tree->Selected());
    // A query of spaces alone counts as no query: the label is emptied instead of saying "No
    // matches".
    if (m_finder->query().trimmed().isEmpty())
        CountLabel->clear();
    else if (count == 0)
        CountLabel->setText(QStringLiteral("No matches"));
    else if (number >= 0)
        CountLabel->setText(QStringLiteral("%1 of %2").arg(number + 1).arg(count));
    else
        CountLabel->setText(count == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(count));
}

// Edits while the bar is open: the count and the highlights follow once the change is done.
void FindBar::outlineChanged()
{
    // Further changes are dropped while a refresh is waiting, so 50 edits in a row cause one
    // refresh.
    if (!isVisible() || m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so a change reported from here on can queue a new refresh. The
        // bar may have been closed since the timer was set, hence the second test.
        m_refreshPending = false;
        if (isVisible()) {
            m_finder->prepare();
            showCount();
            m_tree->viewport()->update();
        }
    });
}

void FindBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == FindEdit && isReturn(key)) {
        step(key->modifiers().testFlag(Qt::ShiftModifier));
        return true;
    }
    // With the bar hidden, Escape passes through to the tree.
    if (key->key() == Qt::Key_Escape && isVisible() && (watched == FindEdit || watched == m_tree)) {
        dismiss();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
