/*
 * Lays buttons out at places fixed for a design width and folds those that do not fit into a menu
 * behind a "»" button. Placing a button and resizing the bar both run relayout(), which shifts the
 * right-edge group and hides the other buttons from the first that does not fit. Which buttons are
 * folded is kept only in their hidden state, from which the menu is filled each time it opens.
 */
#include "app/FoldingToolBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {
constexpr int kGap = 8;
constexpr int kOverflowWidth = 30;
} // namespace

FoldingToolBar::FoldingToolBar(int designWidth, QWidget *parent)
    : QWidget(parent), m_designWidth(designWidth), m_overflow(new QToolButton(this)), m_overflowMenu(new QMenu(this))
{
    setAttribute(Qt::WA_StyledBackground);   // a style sheet's background reaches this subclass too
    m_overflow->setObjectName(QStringLiteral("ToolBarOverflow"));
    m_overflow->setText(QStringLiteral("»"));
    m_overflow->setToolTip(QStringLiteral("More Commands"));
    m_overflow->setPopupMode(QToolButton::InstantPopup);
    m_overflow->setMenu(m_overflowMenu);
    m_overflow->hide();
    m_overflowMenu->setToolTipsVisible(true);
    connect(m_overflowMenu, &QMenu::aboutToShow, this, &FoldingToolBar::fillOverflowMenu);
}

// Folding goes by the order of these calls, so buttons outside the right-edge group belong here
// from left to right.
void FoldingToolBar::place(QAbstractButton *button, const QRect &designPlace, bool keptAtRight)
{
    m_entries.append({button, designPlace, keptAtRight});
    relayout();
}

QList<QAbstractButton *> FoldingToolBar::foldedButtons() const
{
    QList<QAbstractButton *> folded;
    for (const Entry &entry : m_entries) {
        // isHidden() is the button's own state, so a bar that is itself not on screen does not
        // make its buttons count as folded.
        if (!entry.keptAtRight && entry.button->isHidden())
            folded.append(entry.button);
    }
    return folded;
}

// For a design width of 800, a first button at 8 that is 80 wide and a right-edge group from 700,
// this gives 88 + 8 + 30 + 8 + 100 = 234.
int FoldingToolBar::minimumLayoutWidth() const
{
    int firstRight = 0;
    int rightGroupLeft = m_designWidth;
    for (const Entry &entry : m_entries) {
        if (entry.keptAtRight)
            rightGroupLeft = qMin(rightGroupLeft, entry.designPlace.left());
        else if (firstRight == 0)
            firstRight = entry.designPlace.left() + entry.designPlace.width();
    }
    // The first button, the "»" button and the right-edge group, each a gap apart.
    return firstRight + kGap + kOverflowWidth + kGap + (m_designWidth - rightGroupLeft);
}

void FoldingToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void FoldingToolBar::relayout()
{
    // Negative when the bar is narrower than its design, which moves the right-edge group left.
    const int shift = width() - m_designWidth;
    int rightGroupLeft = width();
    for (const Entry &entry : m_entries) {
        if (entry.keptAtRight) {
            entry.button->setGeometry(entry.designPlace.translated(shift, 0));
            rightGroupLeft = qMin(rightGroupLeft, entry.button->x());
        }
    }

    // Every button at its place when all fit; otherwise the longest run from the left that
    // leaves room for the "»" button.
    bool allFit = true;
    // right() is the last pixel inside: a button at 8, 80 wide, has 87, and 87 + 8 is below 96, so
    // it just fits before a group starting at 96.
    for (const Entry &entry : m_entries) {
        if (!entry.keptAtRight && entry.designPlace.right() + kGap >= rightGroupLeft)
            allFit = false;
    }
    const int limit = allFit ? rightGroupLeft : rightGroupLeft - kGap - kOverflowWidth;
    int lastShownRight = 0;
    bool folding = false;
    for (const Entry &entry : m_entries) {
        if (entry.keptAtRight)
            continue;
        // Once set, folding stays set, so a later button is never shown after a folded one.
        folding = folding || entry.designPlace.right() + kGap >= limit;
        entry.button->setGeometry(entry.designPlace);
        entry.button->setHidden(folding);
        if (!folding)
            lastShownRight = entry.designPlace.right() + 1;
    }
    // With no button shown, lastShownRight is 0 and the "»" button stands at the left edge, one
    // gap in.
    m_overflow->setGeometry(lastShownRight + kGap, 8, kOverflowWidth, 22);
    m_overflow->setVisible(!allFit);
}

void FoldingToolBar::fillOverflowMenu()
{
    m_overflowMenu->clear();
    for (QAbstractButton *button : foldedButtons()) {
        QAction *action = m_overflowMenu->addAction(button->text());
        action->setToolTip(button->toolTip());
        action->setEnabled(button->isEnabled());
        // Goes through the button's own click(), so the menu entry does whatever the button does.
        connect(action, &QAction::triggered, button, &QAbstractButton::click);
    }
}
