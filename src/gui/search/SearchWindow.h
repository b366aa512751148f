#pragma once

#include "search/OutlineSearch.h"

#include <QWidget>

class OutlineSearch;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QTimer;
class SearchHitModel;
class SearchHost;

// The window that finds items across every outline of the root folder as the user types: a query
// field, a choice of where to look (all outlines, the open outline, the selected item and its
// sub-items), the count of hits and the first 200 hits, each with its outline, the item's path,
// the field and a snippet with the matches highlighted. Up and Down (also from the query field)
// move through the hits; Return or a double click opens the hit's outline and selects its item;
// F3 and Shift+F3 open the next and the previous hit; Escape closes the window.
//
// While the index is built or brought up to date the window shows its progress with a button that
// stops it, and searches again when it is done.
class SearchWindow : public QWidget
{
    Q_OBJECT
public:
    explicit SearchWindow(SearchHost *host, QWidget *parent = nullptr);
    ~SearchWindow() override;

    QLineEdit *QueryEdit = nullptr;
    QComboBox *ScopeBox = nullptr;
    QLabel *CountLabel = nullptr;
    QLabel *MessageLabel = nullptr;
    QListView *HitList = nullptr;
    QProgressBar *IndexProgress = nullptr;
    QPushButton *StopBtn = nullptr;

    OutlineSearch *search() const { return m_search; }
    SearchHitModel *hits() const { return m_hits; }

    // Shows the window with the focus in the query field, its text selected, and brings the
    // index up to date.
    void open();
    // Searches now for what the query field holds.
    void searchNow();
    // Selects the next (previous) hit, wrapping around, and opens it.
    void openNext();
    void openPrevious();
    // Opens the selected hit.
    void openSelected();

    // "1,204 hits in 7 outlines".
    static QString countText(int hits, int outlines, bool more);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void queryEdited();
    void showResults(const SearchResults &results);
    void showCount(quint64 id, int count, int outlines);
    void showProgress(int done, int total, const QString &file);
    void indexUpdated();
    void showMessage(const QString &message);
    void moveSelection(int step);
    SearchScope scope() const;

    SearchHost *m_host;
    OutlineSearch *m_search;
    SearchHitModel *m_hits;
    QTimer *m_typing;
    quint64 m_shownSearch = 0;
    int m_pending = 0;
};
