#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QMenu;
class QToolButton;

// A tool bar whose buttons stand at fixed places laid out for a design width. Buttons kept at
// the right edge keep their distance to it. When the bar is narrower than its layout, the
// buttons that no longer fit before the right-edge group are hidden and offered instead in the
// menu of a "»" button, so no two buttons ever overlap.
class FoldingToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit FoldingToolBar(int designWidth, QWidget *parent = nullptr);

    // Places a button (a child of this bar) at its layout's place, top and size included.
    void place(QAbstractButton *button, const QRect &designPlace, bool keptAtRight);
    // The "»" button; hidden while every button fits.
    QToolButton *overflowButton() const { return m_overflow; }
    // The buttons folded into the "»" menu, in tool bar order.
    QList<QAbstractButton *> foldedButtons() const;
    // The narrowest width at which the first button and the right-edge group still stand apart.
    int minimumLayoutWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry
    {
        QAbstractButton *button;
        QRect designPlace;
        bool keptAtRight;
    };
    void relayout();
    void fillOverflowMenu();

    int m_designWidth;
    QList<Entry> m_entries;
    QToolButton *m_overflow;
    QMenu *m_overflowMenu;
};
