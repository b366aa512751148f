/*
 * Runs a search as the user types and shows its hits. An edit of the query restarts a short timer;
 * its end, or a change of scope, runs searchNow(), which passes the open document, the text, the
 * scope and the selected item to OutlineSearch and fills the list from the answer. A count still
 * pending then comes later through showCount(), matched by the search's id. The index signals
 * drive the progress row, and the end of an index update repeats the search. Key presses in the
 * query field and the list reach the window first through eventFilter().
 */
#include "search/SearchWindow.h"

#include "search/SearchHitDelegate.h"
#include "search/SearchHitModel.h"
#include "search/SearchHost.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Keystrokes that come within this time are searched as one.
constexpr int kTypingMs = 30;

// Only 1 takes the singular noun: 0 hits, 1 hit, 1,204 hits. The separator is the system locale's
// own, so it need not be a comma.
QString counted(int number, const QString &one, const QString &many)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::DefaultNumberOptions);   // with the group separator: 1,204
    return locale.toString(number) + QLatin1Char(' ') + (number == 1 ? one : many);
}

} // namespace

SearchWindow::SearchWindow(SearchHost *host, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_host(host),
      m_search(new OutlineSearch(host->searchRootFolder(), this)),
      m_hits(new SearchHitModel(this)),
      m_typing(new QTimer(this))
{
    setObjectName(QStringLiteral("SearchWindow"));
    setWindowTitle(QStringLiteral("Find in Outlines"));
    resize(640, 520);

    QueryEdit = new QLineEdit(this);
    QueryEdit->setObjectName(QStringLiteral("QueryEdit"));
    QueryEdit->setClearButtonEnabled(true);
    QueryEdit->setPlaceholderText(QStringLiteral("Find in outlines"));
    QueryEdit->setToolTip(QStringLiteral("Words (all must be found), \"a phrase\", -word (excluded), word OR word,\n"
                                         "name: desc: comment: link: (one field), has:link, has:photo"));
    ScopeBox = new QComboBox(this);
    ScopeBox->setObjectName(QStringLiteral("ScopeBox"));
    ScopeBox->addItems({QStringLiteral("All outlines"), QStringLiteral("This outline"),
                        QStringLiteral("This item and its sub-items")});
    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setWordWrap(true);
    MessageLabel->hide();
    IndexProgress = new QProgressBar(this);
    IndexProgress->setObjectName(QStringLiteral("IndexProgress"));
    IndexProgress->setTextVisible(true);
    StopBtn = new QPushButton(QStringLiteral("Stop"), this);
    StopBtn->setObjectName(QStringLiteral("StopBtn"));
    StopBtn->setToolTip(QStringLiteral("Stop bringing the search index up to date"));
    IndexProgress->hide();
    StopBtn->hide();
    HitList = new QListView(this);
    HitList->setObjectName(QStringLiteral("HitList"));
    HitList->setModel(m_hits);
    HitList->setItemDelegate(new SearchHitDelegate(HitList));
    HitList->setUniformItemSizes(true);
    HitList->setSelectionMode(QAbstractItemView::SingleSelection);
    HitList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *top = new QHBoxLayout;
    top->addWidget(QueryEdit, 1);
    top->addWidget(ScopeBox);
    auto *progress = new QHBoxLayout;
    progress->addWidget(IndexProgress, 1);
    progress->addWidget(StopBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(CountLabel);
    layout->addWidget(MessageLabel);
    layout->addLayout(progress);
    layout->addWidget(HitList, 1);

    m_typing->setSingleShot(true);
    m_typing->setInterval(kTypingMs);
    connect(m_typing, &QTimer::timeout, this, &SearchWindow::searchNow);
    // textEdited reports only the user's edits, so code that fills the field with setText() has to
    // call searchNow() itself.
    connect(QueryEdit, &QLineEdit::textEdited, this, &SearchWindow::queryEdited);
    connect(ScopeBox, &QComboBox::currentIndexChanged, this, &SearchWindow::searchNow);
    connect(HitList, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        HitList->setCurrentIndex(index);
        openSelected();
    });
    connect(StopBtn, &QPushButton::clicked, m_search, &OutlineSearch::cancelIndexUpdate);
    connect(m_search, &OutlineSearch::countReady, this, &SearchWindow::showCount);
    connect(m_search, &OutlineSearch::indexProgress, this, &SearchWindow::showProgress);
    connect(m_search, &OutlineSearch::indexUpdated, this, &SearchWindow::indexUpdated);
    connect(m_search, &OutlineSearch::messageChanged, this, &SearchWindow::showMessage);
    QueryEdit->installEventFilter(this);
    HitList->installEventFilter(this);
    // messageChanged reports later changes only; a message the search already holds is fetched
    // here.
    showMessage(m_search->message());
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::open()
{
    show();
    raise();
    activateWindow();
    QueryEdit->setFocus();
    QueryEdit->selectAll();
    m_search->startIndexUpdate();
}

SearchScope SearchWindow::scope() const
{
    // The numbers follow the order in which the constructor adds the entries, so the two have to
    // change together. No current entry (-1) counts as all outlines.
    switch (ScopeBox->currentIndex()) {
    case 1: return SearchScope::OpenOutline;
    case 2: return SearchScope::SelectedBranch;
    default: return SearchScope::AllOutlines;
    }
}

void SearchWindow::queryEdited()
{
    // Starting a running timer begins its time anew: keystrokes at 0, 20 and 40 ms lead to one
    // search at 70 ms.
    m_typing->start();
}

void SearchWindow::searchNow()
{
    // A search by Return or a new scope covers the waiting keystrokes too; without the stop the
    // timer would repeat it.
    m_typing->stop();
    m_search->setOpenDocument(m_host->searchDocument());
    SearchRequest request;
    request.text = QueryEdit->text();
    request.scope = scope();
    request.branch = m_host->searchSelectedItem();
    showResults(m_search->search(request));
}

void SearchWindow::showResults(const SearchResults &results)
{
    m_shownSearch = results.id;
    m_pending = results.outlinesPending;
    m_hits->setHits(results.hits);
    if (m_hits->count() > 0)
        HitList->setCurrentIndex(m_hits->index(0));
    // Text of blanks alone shows no count at all, and a branch search without a selected item says
    // why it finds nothing instead of showing "No hits".
    if (QueryEdit->text().trimmed().isEmpty())
        CountLabel->clear();
    else if (scope() == SearchScope::SelectedBranch && !m_host->searchSelectedItem())
        CountLabel->setText(QStringLiteral("No item is selected in the outline."));
    else
        CountLabel->setText(countText(results.count, results.outlines, results.countPending));
    if (!results.message.isEmpty())
        showMessage(results.message);
}

// If search 8 is on show when the count of search 7 arrives, the late count is ignored.
void SearchWindow::showCount(quint64 id, int count, int outlines)
{
    if (id == m_shownSearch)
        CountLabel->setText(countText(count, outlines, false));
}

QString SearchWindow::countText(int hits, int outlines, bool more)
{
    // The total is not known yet, so the outlines are left out: 200 becomes "200+ hits". The empty
    // nouns leave a space at the end, which trimmed() takes off.
    if (more)
        return counted(hits, QString(), QString()).trimmed() + QStringLiteral("+ hits");
    if (hits == 0)
        return QStringLiteral("No hits");
    return counted(hits, QStringLiteral("hit"), QStringLiteral("hits")) + QStringLiteral(" in ")
           + counted(outlines, QStringLiteral("outline"), QStringLiteral("outlines"));
}

void SearchWindow::showProgress(int done, int total, const QString &file)
{
    const bool running = !file.isEmpty() && done < total;
    IndexProgress->setVisible(running);
    StopBtn->setVisible(running);
    if (!running)
        return;
    IndexProgress->setRange(0, total);
    IndexProgress->setValue(done);
    // done counts the finished files, so the one in work is the next: 2 done of 10 shows "3 of
    // 10".
    IndexProgress->setFormat(QStringLiteral("Indexing %1 (%2 of %3)").arg(file).arg(done + 1).arg(total));
}

void SearchWindow::indexUpdated()
{
    IndexProgress->hide();
    StopBtn->hide();
    // Outlines left out while they were indexed can be searched now.
    if (!QueryEdit->text().trimmed().isEmpty())
        searchNow();
}

void SearchWindow::showMessage(const QString &message)
{
    MessageLabel->setText(message);
    MessageLabel->setVisible(!message.isEmpty());
}

void SearchWindow::moveSelection(int step)
{
    const int count = m_hits->count();
    if (count == 0)
        return;
    // With no current row the start lies just outside the list: stepping down from -1 gives row 0,
    // stepping up from count gives the last row.
    const int current = HitList->currentIndex().isValid() ? HitList->currentIndex().row() : (step > 0 ? -1 : count);
    // C++ keeps the sign in a remainder, hence the second step: with 5 hits, going up from row 0
    // gives -1 % 5 = -1, then -1 + 5 = 4.
    const int next = ((current + step) % count + count) % count;
    HitList->setCurrentIndex(m_hits->index(next));
}

void SearchWindow::openSelected()
{
    // Return within the typing time would otherwise open a hit of the previous query; the search
    // run here selects the first new hit.
    if (m_typing->isActive())
        searchNow();   // what was typed last is searched first
    const QModelIndex current = HitList->currentIndex();
    if (current.isValid())
        m_host->openSearchHit(m_hits->hit(current.row()));
}

void SearchWindow::openNext()
{
    moveSelection(1);
    openSelected();
}

void SearchWindow::openPrevious()
{
    moveSelection(-1);
    openSelected();
}

void SearchWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // Hiding keeps the query, hits and selection for the next open().
    case Qt::Key_Escape: hide(); return;
    case Qt::Key_F3: event->modifiers() & Qt::ShiftModifier ? openPrevious() : openNext(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: openSelected(); return;
    default: QWidget::keyPressEvent(event);
    }
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // In the query field the arrows move the list's selection while the typing focus stays; in
        // the list itself they are left to the view, which does not wrap around.
        if (watched == QueryEdit) {
            moveSelection(key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
    case Qt::Key_Escape:
        // Handled before the field or the list can use the key; returning true ends its delivery,
        // so it does not act twice.
        keyPressEvent(key);
        return true;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
