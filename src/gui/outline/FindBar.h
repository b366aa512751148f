#pragma once

#include <QWidget>

class OutlineFinder;
class OutlineItem;
class OutlineTreeView;
class QLabel;
class QLineEdit;
class QToolButton;

// The find bar over the outline tree. As the user types, the items whose texts contain the
// typed text are highlighted and the first is selected and shown (its branch opened); the bar
// counts them ("3 of 17"). Return and the next button go to the next match, Shift+Return and
// the previous button to the one before; Escape closes the bar and keeps the selection.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    explicit FindBar(OutlineTreeView *tree, QWidget *parent = nullptr);

    QLineEdit *FindEdit = nullptr;
    QLabel *CountLabel = nullptr;
    QToolButton *PreviousBtn = nullptr;
    QToolButton *NextBtn = nullptr;
    QToolButton *CloseBtn = nullptr;

    OutlineFinder *finder() const { return m_finder; }

    // Shows the bar with the focus in its field and the text there selected, so typing replaces it.
    void open();
    // Hides the bar and its highlights; the selection stays and the tree takes the focus.
    void dismiss();
    // The next (previous) match after the selected item, wrapping around. With the bar closed,
    // it shows the bar again with the last text, or opens it to type one.
    void findNext();
    void findPrevious();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search();
    void step(bool backward);
    void reveal(const OutlineItem *item);
    void showCount();
    void outlineChanged();

    OutlineTreeView *m_tree;
    OutlineFinder *m_finder;
    bool m_refreshPending = false;
};
