/*
 * Lists the links of the open outline or of every outline in the Files folder, runs a check over
 * them and mends redirected or missing ones. Rows come from gatherRows, which joins each link with
 * its kept result and hands them to the results model; a sorting proxy stands between that model
 * and the view, so view rows are mapped back before use. startOn records which model row each
 * entry of a run belongs to, and entryChecked and checkFinished use that map as results arrive.
 * Rows must not be replaced during a run, so edits to the outline only set a flag until it ends.
 */
#include "links/LinkCheckWindow.h"

#include "document/ItemLink.h"
#include "document/OutlineDocument.h"
#include "document/OutlineModel.h"
#include "links/LinkCheck.h"
#include "links/LinkCheckHost.h"
#include "links/LinkMending.h"
#include "links/LinkResultsModel.h"
#include "links/LinkStore.h"
#include "links/LinkTarget.h"
#include "links/OutlineLinks.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "storage/OutlineTitles.h"
#include "storage/RecordTableError.h"

#include <QComboBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QKeyEvent>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// Each change to the outline restarts this wait, so a burst of edits leads to one gathering, 300
// ms after the last of them.
constexpr int kRefreshDelayMs = 300;
constexpr int kProgressIntervalMs = 100;

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *result = new QPushButton(text, parent);
    result->setObjectName(QLatin1String(name));
    result->setToolTip(tip);
    return result;
}

// The outline files of the root folder's Files folder, but the one given.
QStringList otherOutlineFiles(const QString &root, const QString &except)
{
    const QDir files(QDir(root).filePath(QStringLiteral("Files")));
    QStringList paths;
    for (const QString &name : OutlineTitles::titles(files.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))) {
        // The path is turned into the same kind of key as the one passed in, so the two can be
        // compared directly. The open outline is left out because gatherRows takes its links from
        // memory; reading its file as well would list them twice.
        const QString path = OutlineLinks::outlineKey(files.filePath(name));
        if (path != except)
            paths.append(path);
    }
    return paths;
}

// A folder link has no extension as a rule; a file link has one.
bool looksLikeFolder(const QString &path)
{
    // The path is missing from the disk, so only its spelling can tell which dialog to open.
    // "Files/Old" and "Files/v1.2/" count as folders and "Files/plan.pdf" as a file, while a bare
    // "README" counts as a folder and "Files/v1.2" without the slash as a file.
    return path.endsWith(QLatin1Char('/')) || QFileInfo(path).suffix().isEmpty();
}

// Where to start looking for a file that is no longer where the link says: the nearest
// folder above it that still exists.
QString nearestExistingFolder(const QString &path, const QString &fallback)
{
    QDir folder = QFileInfo(path).absoluteDir();
    for (int guard = 0; guard < 64 && !folder.exists(); ++guard) {
        if (!folder.cdUp())
            break;
    }
    return folder.exists() ? folder.absolutePath() : fallback;
}

} // namespace

LinkCheckWindow::LinkCheckWindow(LinkCheckHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_host(host), m_check(new LinkCheck(this)),
      m_results(new LinkResultsModel(this)), m_sorted(new QSortFilterProxyModel(this))
{
    setObjectName(QStringLiteral("LinkCheckWindow"));
    setWindowTitle(QStringLiteral("Check Links"));
    resize(980, 560);
    buildControls();

    connect(m_check, &LinkCheck::entryChecked, this, &LinkCheckWindow::entryChecked);
    connect(m_check, &LinkCheck::finished, this, &LinkCheckWindow::checkFinished);
    // Second half of gatherRows for the wider scope. It runs on the window's thread, which is why
    // the kept results are looked up here and not in the worker: the store and the per-outline
    // cache are used without locks.
    connect(&m_reading, &QFutureWatcher<OtherOutlines>::finished, this, [this] {
        OtherOutlines others = m_reading.result();
        for (LinkEntry &entry : others.entries) {
            entry.result = keptResult(entry);
            m_gathered.push_back(std::move(entry));
        }
        m_gathering = false;
        // The open outline's rows were put into m_gathered first, so they lead the list. The
        // exchange leaves the member empty for the next gathering.
        showRows(std::exchange(m_gathered, {}));
        // This has to follow showRows, which clears the status line.
        if (!others.problems.isEmpty())
            StatusLabel->setText(others.problems.join(QLatin1Char(' ')));
        // The continuation is taken out of the member before it is called, so it runs once and a
        // later plain refresh does not repeat it. It needs the new rows in the model, hence its
        // place after showRows.
        if (auto then = std::exchange(m_afterGathering, {}))
            then();
        updateButtons();
    });

    // The counts and the progress bar follow the results a few times a second, not one by one.
    m_progressSoon.setSingleShot(true);
    m_progressSoon.setInterval(kProgressIntervalMs);
    connect(&m_progressSoon, &QTimer::timeout, this, &LinkCheckWindow::showProgress);
    m_refreshSoon.setSingleShot(true);
    m_refreshSoon.setInterval(kRefreshDelayMs);
    connect(&m_refreshSoon, &QTimer::timeout, this, [this] {
        // A tick that comes at a bad time is dropped. After a run checkFinished starts the timer
        // again if the outline changed, and a hidden window gathers anew in showEvent.
        if (!checking() && !m_gathering && isVisible())
            gatherRows({});
    });
    OutlineDocument &document = m_host.openDocument();
    // These three signals share one signature, which the braced list needs to deduce its type; the
    // item signals below are connected one by one. The slot takes no arguments and only starts a
    // timer, so the outline is never read in the middle of a change.
    for (auto signal : {&OutlineDocument::loaded, &OutlineDocument::cleared, &OutlineDocument::saved})
        connect(&document, signal, this, &LinkCheckWindow::outlineChanged);
    connect(&document, &OutlineDocument::itemChanged, this, &LinkCheckWindow::outlineChanged);
    connect(&document, &OutlineDocument::itemAdded, this, &LinkCheckWindow::outlineChanged);
    connect(&document, &OutlineDocument::itemMoved, this, &LinkCheckWindow::outlineChanged);
    connect(&document, &OutlineDocument::aboutToRemoveItem, this, &LinkCheckWindow::outlineChanged);
    updateButtons();
}

// Members, the store among them, are destroyed before QWidget deletes its children. Without the
// reset here the check would still hold a pointer to a store that is gone.
LinkCheckWindow::~LinkCheckWindow()
{
    // The check goes with the window's children, after the store it keeps results in.
    m_check->cancel();
    m_check->setStore(nullptr);
}

void LinkCheckWindow::buildControls()
{
    ScopeBox = new QComboBox(this);
    ScopeBox->setObjectName(QStringLiteral("ScopeBox"));
    // The order of the items must match the Scope enum, because gatherRows compares the current
    // index with Scope::EveryOutline.
    ScopeBox->addItem(QStringLiteral("The open outline"));
    ScopeBox->addItem(QStringLiteral("Every outline of the Files folder"));
    ScopeBox->setToolTip(QStringLiteral("Which outlines' links to check"));
    // Connected after the items are added: the first addItem moves the index from -1 to 0, and a
    // handler already in place would start gathering before StatusLabel exists.
    connect(ScopeBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!checking())
            gatherRows({});
    });

    TimeoutBox = new QSpinBox(this);
    TimeoutBox->setObjectName(QStringLiteral("TimeoutBox"));
    TimeoutBox->setRange(1, 120);
    // The box works in whole seconds and the settings in milliseconds; startOn multiplies by 1000
    // again, so 5 s becomes 5000.
    TimeoutBox->setValue(LinkCheckSettings::DefaultTimeoutMs / 1000);
    TimeoutBox->setSuffix(QStringLiteral(" s"));
    TimeoutBox->setToolTip(QStringLiteral("How long to wait for a web server's answer"));

    CheckBtn = button(this, "CheckBtn", QStringLiteral("Check Links"), QStringLiteral("Check every link (Ctrl+Shift+L)"));
    CancelBtn = button(this, "CancelBtn", QStringLiteral("Cancel"), QStringLiteral("Stop the check and keep what it found"));
    AgainBtn = button(this, "AgainBtn", QStringLiteral("Check Again"),
                      QStringLiteral("Check again the links that failed or whose host asked to wait"));
    UpdateBtn = button(this, "UpdateBtn", QStringLiteral("Update Link"),
                       QStringLiteral("Put the final address of the selected redirected links into their items"));
    LocateBtn = button(this, "LocateBtn", QStringLiteral("Locate..."),
                       QStringLiteral("Find the new place of the selected missing file"));
    connect(CheckBtn, &QPushButton::clicked, this, &LinkCheckWindow::checkLinks);
    connect(CancelBtn, &QPushButton::clicked, this, &LinkCheckWindow::cancelCheck);
    connect(AgainBtn, &QPushButton::clicked, this, &LinkCheckWindow::checkAgain);
    connect(UpdateBtn, &QPushButton::clicked, this, &LinkCheckWindow::updateLinks);
    connect(LocateBtn, &QPushButton::clicked, this, &LinkCheckWindow::locateFile);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    ProgressBar->setFormat(QStringLiteral("%v of %m"));
    CountsLabel = new QLabel(this);
    CountsLabel->setObjectName(QStringLiteral("CountsLabel"));
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setWordWrap(true);

    m_sorted->setSourceModel(m_results);
    m_sorted->setSortRole(LinkResultsModel::SortRole);
    ResultsView = new QTreeView(this);
    ResultsView->setObjectName(QStringLiteral("ResultsView"));
    ResultsView->setRootIsDecorated(false);
    ResultsView->setUniformRowHeights(true);
    ResultsView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ResultsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The model has to be set before the sections are resized, since the header has none without
    // it, and before selectionModel() is connected, since setModel installs a new selection model.
    ResultsView->setModel(m_sorted);
    ResultsView->setSortingEnabled(true);
    ResultsView->sortByColumn(LinkResultsModel::ClassColumn, Qt::AscendingOrder);
    ResultsView->header()->resizeSection(LinkResultsModel::ClassColumn, 100);
    ResultsView->header()->resizeSection(LinkResultsModel::StatusColumn, 60);
    ResultsView->header()->resizeSection(LinkResultsModel::ItemColumn, 200);
    ResultsView->header()->resizeSection(LinkResultsModel::LinkColumn, 260);
    connect(ResultsView, &QTreeView::doubleClicked, this, &LinkCheckWindow::activated);
    connect(ResultsView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LinkCheckWindow::updateButtons);

    auto *top = new QHBoxLayout;
    top->addWidget(ScopeBox);
    top->addWidget(new QLabel(QStringLiteral("Timeout:"), this));
    top->addWidget(TimeoutBox);
    top->addStretch();
    top->addWidget(CheckBtn);
    top->addWidget(CancelBtn);
    top->addWidget(AgainBtn);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(StatusLabel, 1);
    bottom->addWidget(UpdateBtn);
    bottom->addWidget(LocateBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ProgressBar);
    layout->addWidget(CountsLabel);
    layout->addWidget(ResultsView, 1);
    layout->addLayout(bottom);
}

bool LinkCheckWindow::checking() const
{
    return m_check->running();
}

int LinkCheckWindow::rowAt(int viewRow) const
{
    // A view row outside the list gives an invalid index, which maps to row -1.
    return m_sorted->mapToSource(m_sorted->index(viewRow, 0)).row();
}

QString LinkCheckWindow::openOutlineKey() const
{
    return OutlineLinks::outlineKey(m_host.openDocument().fileName());
}

// Opens the store on first use and again when the root folder has changed. The check holds a plain
// pointer to it, so it is given the new store as soon as the old one is replaced.
LinkStore *LinkCheckWindow::store()
{
    const QString root = m_host.rootFolder();
    if (!m_store || m_storeRoot != root) {
        m_store = std::make_unique<LinkStore>(LinkStore::pathIn(root));
        m_storeRoot = root;
        m_check->setStore(m_store.get());
    }
    return m_store.get();
}

// ---- The rows ----

void LinkCheckWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Gathering at each showing picks up edits made while the window was hidden, when the refresh
    // timer does nothing.
    if (!checking() && !m_gathering)
        gatherRows({});
}

void LinkCheckWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LinkCheckWindow::closeEvent(QCloseEvent *event)
{
    cancelCheck();
    QWidget::closeEvent(event);
}

// Must not be called during a run, because new rows would leave m_runRows pointing at the wrong
// entries; every caller tests checking() first. For the open outline alone `then` runs before this
// returns. For the wider scope it runs later, from the handler of m_reading, and m_gathering is
// true until then.
void LinkCheckWindow::gatherRows(std::function<void()> then)
{
    // Dropping the cache makes keptResult read the store afresh, including what checks and mending
    // have written since the last gathering.
    m_keptByOutline.clear();
    m_outlineChanged = false;
    const QString openKey = openOutlineKey();
    std::vector<LinkEntry> rows = OutlineLinks::collect(*m_host.openDocument().model()->root(), openKey);
    for (LinkEntry &entry : rows)
        entry.result = keptResult(entry);
    if (ScopeBox->currentIndex() != int(Scope::EveryOutline)) {
        showRows(std::move(rows));
        if (then)
            then();
        updateButtons();
        return;
    }
    // The other outlines are read on a worker thread, through the program's reader.
    m_gathering = true;
    m_gathered = std::move(rows);
    m_afterGathering = std::move(then);
    StatusLabel->setText(QStringLiteral("Reading the outlines..."));
    const QStringList files = otherOutlineFiles(m_host.rootFolder(), openKey);
    // The worker captures a copy of the file list and nothing of the window, so it can go on
    // reading even if the window is destroyed meanwhile.
    m_reading.setFuture(QtConcurrent::run([files] {
        OtherOutlines others;
        for (const QString &file : files) {
            try {
                std::vector<LinkEntry> entries = OutlineLinks::read(file);
                std::move(entries.begin(), entries.end(), std::back_inserter(others.entries));
            } catch (const RecordTableError &error) {
                // One unreadable outline costs only its own rows: the message is kept for the
                // status line and the loop goes on with the next file.
                others.problems.append(error.message());
            }
        }
        return others;
    }));
    updateButtons();
}

void LinkCheckWindow::showRows(std::vector<LinkEntry> rows)
{
    m_results->setRows(std::move(rows));
    StatusLabel->clear();
    showCounts();
}

// What is known of the entry's link: the result kept for its outline and link text, so a
// link that changed since it was checked shows as not checked.
LinkResult LinkCheckWindow::keptResult(const LinkEntry &entry)
{
    if (entry.outline.isEmpty())
        return m_unsavedResults.value(entry.link);
    auto found = m_keptByOutline.find(entry.outline);
    if (found == m_keptByOutline.end())
        found = m_keptByOutline.insert(entry.outline, store()->resultsFor(entry.outline));
    return found->value(entry.link);
}

// Used after mending, where the result was made by the window and not by the check. It does not
// touch m_keptByOutline, which the next gathering clears anyway.
void LinkCheckWindow::remember(const LinkEntry &entry)
{
    if (entry.outline.isEmpty())
        m_unsavedResults.insert(entry.link, entry.result);
    else
        store()->keep(entry.outline, entry.link, entry.result);
}

void LinkCheckWindow::outlineChanged()
{
    // The flag is set even during a run, when the timer is not started; checkFinished reads it to
    // make up for the refresh that was held back.
    m_outlineChanged = true;
    if (!checking())
        m_refreshSoon.start();
}

// ---- Checking ----

void LinkCheckWindow::checkLinks()
{
    if (checking() || m_gathering)
        return;
    // The rows are gathered anew first, so the check works on the outline as it is now. The list
    // of all rows can be built only inside the continuation, when the model holds its final number
    // of them.
    gatherRows([this] {
        std::vector<int> all(m_results->rows().size());
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        startOn(all);
    });
}

void LinkCheckWindow::checkAgain()
{
    if (checking() || m_gathering)
        return;
    // Works on the rows already in the model, without gathering, and passes their model rows on.
    // If rows 2 and 5 qualify, the run has entries 0 and 1, and entry 1 stands for row 5.
    std::vector<int> failed;
    for (int i = 0; i < int(m_results->rows().size()); ++i) {
        if (LinkClasses::isWorthCheckingAgain(m_results->row(i).result.linkClass))
            failed.push_back(i);
    }
    startOn(failed);
}

// `rows` are model rows, not view rows. The entries are copied in the same order, so the index the
// check reports is also the index into m_runRows.
void LinkCheckWindow::startOn(const std::vector<int> &rows)
{
    LinkCheckSettings settings = m_settings;
    settings.timeoutMs = TimeoutBox->value() * 1000;
    m_check->setSettings(settings);
    m_check->setBaseFolder(m_host.rootFolder());
    // Called for its side effect: it makes sure the check holds the store of the current root
    // folder, even if the list has only an unsaved outline, for which keptResult never opens one.
    store();
    // The run's state is set before start(), so entryChecked finds the row map and zeroed counts
    // however soon the first result comes.
    m_runRows = rows;
    m_runCounts.clear();
    m_runDone = 0;
    std::vector<LinkEntry> entries;
    entries.reserve(rows.size());
    for (int row : rows)
        entries.push_back(m_results->row(row));
    // Rows are not moved while results come in: sorting them again after each would hold the
    // window up in a long list. They are sorted once the run ends.
    m_sorted->setDynamicSortFilter(false);
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty run gets 0 to 1.
    ProgressBar->setRange(0, qMax(1, int(rows.size())));
    ProgressBar->setValue(0);
    StatusLabel->setText(rows.empty() ? QString() : QStringLiteral("Checking %1 links...").arg(rows.size()));
    m_check->start(entries);
    showCounts();
    updateButtons();
}

void LinkCheckWindow::cancelCheck()
{
    if (!checking())
        return;
    m_check->cancel();
}

void LinkCheckWindow::entryChecked(int index, const LinkResult &result)
{
    // m_runRows is emptied when a run ends, so a result that arrives after that falls outside the
    // range and is dropped.
    if (index < 0 || index >= int(m_runRows.size()))
        return;
    const int row = m_runRows[size_t(index)];
    m_results->setResult(row, result);
    // The check itself keeps results in the store, but an outline without a file has no key there,
    // so its results are held in memory.
    if (m_results->row(row).outline.isEmpty())
        m_unsavedResults.insert(m_results->row(row).link, result);
    ++m_runCounts[result.linkClass];
    ++m_runDone;
    // The timer is not restarted while it is active. Restarting it at each result would put the
    // display off for as long as results come faster than every 100 ms.
    if (!m_progressSoon.isActive())
        m_progressSoon.start();
}

void LinkCheckWindow::showProgress()
{
    ProgressBar->setValue(m_runDone);
    showCounts();
}

void LinkCheckWindow::checkFinished(bool cancelled)
{
    const int total = int(m_runRows.size());
    StatusLabel->setText(cancelled ? QStringLiteral("Cancelled: %1 of %2 links checked; the rest keep what was "
                                                    "known of them.").arg(m_runDone).arg(total)
                                   : QStringLiteral("%1 links checked.").arg(total));
    // A whole outline checked: the results of links it no longer has go.
    if (!cancelled && total == int(m_results->rows().size())) {
        QHash<QString, QSet<QString>> linksByOutline;
        for (const LinkEntry &entry : m_results->rows())
            linksByOutline[entry.outline].insert(entry.link);
        for (auto it = linksByOutline.cbegin(); it != linksByOutline.cend(); ++it) {
            if (!it.key().isEmpty())
                store()->keepOnly(it.key(), it.value());
        }
    }
    // A tick may still be pending, so the timer is stopped and the last results are shown at once.
    m_progressSoon.stop();
    showProgress();
    // Cleared only now, since the total and the comparison with the full list above depend on it.
    m_runRows.clear();
    m_sorted->setDynamicSortFilter(true);
    // Sorts the rows by the results that came in while dynamic sorting was off.
    m_sorted->invalidate();
    showCounts();
    updateButtons();
    if (m_outlineChanged)
        m_refreshSoon.start();
}

// ---- Mending ----

std::vector<int> LinkCheckWindow::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : ResultsView->selectionModel()->selectedRows())
        rows.push_back(m_sorted->mapToSource(index).row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void LinkCheckWindow::updateLinks()
{
    if (checking())
        return;
    ErrorReport::guarded(QStringLiteral("Update Link"), [&] {
        const QString openKey = openOutlineKey();
        // `rows` and `entries` run in parallel, because LinkMending answers with indexes into
        // `entries`. If rows 4, 7 and 9 are selected and 7 is not redirected, `rows` is 4, 9; an
        // answer of just 1 means row 9, and the status reads "1 of 2 links updated".
        std::vector<int> rows;
        std::vector<LinkEntry> entries;
        for (int row : selectedRows()) {
            const LinkEntry &entry = m_results->row(row);
            if (entry.outline == openKey && entry.result.linkClass == LinkClass::Redirected) {
                rows.push_back(row);
                entries.push_back(entry);
            }
        }
        const std::vector<int> updated = LinkMending::updateLinks(m_host.openDocument(), entries);
        for (int index : updated) {
            const int row = rows[size_t(index)];
            // The final address answered when the link was checked.
            LinkResult result = m_results->row(row).result;
            result.linkClass = LinkClass::Ok;
            // The final address becomes the link itself, and the exchange empties the field so the
            // row no longer shows a redirect. Results are kept by link text, so the row is
            // remembered after setLink, under the new address.
            const QString address = std::exchange(result.finalAddress, QString());
            m_results->setLink(row, address, result);
            remember(m_results->row(row));
        }
        if (m_store)
            m_store->flush();
        StatusLabel->setText(updated.size() == entries.size()
                                 ? QStringLiteral("%1 links updated.").arg(updated.size())
                                 : QStringLiteral("%1 of %2 links updated; the other items have changed since the "
                                                  "check.").arg(updated.size()).arg(entries.size()));
        // The rows already show the mended links, so a refresh set off by these changes to the
        // document is not needed.
        m_refreshSoon.stop();
        m_outlineChanged = false;
        updateButtons();
    });
}

void LinkCheckWindow::locateFile()
{
    // The same conditions enable the button in updateButtons, but they are tested here too because
    // the method is public.
    const std::vector<int> rows = selectedRows();
    if (checking() || rows.size() != 1)
        return;
    const int row = rows.front();
    const LinkEntry entry = m_results->row(row);
    if (entry.outline != openOutlineKey() || entry.result.linkClass != LinkClass::Missing)
        return;
    ErrorReport::guarded(QStringLiteral("Locate"), [&] {
        const QString missing = LinkTarget::of(entry.link, m_host.rootFolder()).path;
        const QString folder = nearestExistingFolder(missing, m_host.rootFolder());
        const QString title = QStringLiteral("Locate %1").arg(QFileInfo(missing).fileName());
        QString chosen;
        if (looksLikeFolder(missing)) {
            chosen = Dialogs::instance().chooseFolder(this, title, folder);
        } else {
            Dialogs::FileRequest request;
            request.title = title;
            request.folder = folder;
            request.fileName = QFileInfo(missing).fileName();
            request.filter = QStringLiteral("All files (*)");
            const Dialogs::FileResult picked = Dialogs::instance().openFile(this, request);
            chosen = picked.accepted ? picked.fileName : QString();
        }
        if (chosen.isEmpty())
            return;
        // From here on checked.link is used and not the chosen path, so the item, the row and the
        // kept result all carry the same text.
        const ItemLink::Checked checked = ItemLink::check(chosen);
        if (!checked.accepted()) {
            Dialogs::instance().warning(this, checked.error);
            return;
        }
        if (!LinkMending::relink(m_host.openDocument(), entry, checked.link)) {
            StatusLabel->setText(QStringLiteral("The item has changed since the check."));
            return;
        }
        // Starts from an empty result, so nothing of the missing file's result is carried over.
        // The time is UTC, which the model turns into local time for display.
        LinkResult result;
        result.linkClass = LinkClass::Ok;
        result.checkedAt = QDateTime::currentDateTimeUtc();
        m_results->setLink(row, checked.link, result);
        remember(m_results->row(row));
        if (m_store)
            m_store->flush();
        StatusLabel->setText(QStringLiteral("The link now leads to %1.").arg(checked.link));
        m_refreshSoon.stop();
        m_outlineChanged = false;
        updateButtons();
    });
}

// ---- The rest ----

void LinkCheckWindow::activated(const QModelIndex &index)
{
    const int row = m_sorted->mapToSource(index).row();
    // An index that maps to no source row gives -1. Unlike mending, this works for rows of any
    // outline, so the outline is sent along.
    if (row < 0)
        return;
    const LinkEntry &entry = m_results->row(row);
    emit itemRequested(entry.outline, entry.positions, entry.names);
}

void LinkCheckWindow::updateButtons()
{
    // Gathering blocks new commands as a check does, but Cancel depends on checking() alone, since
    // cancelCheck does nothing while outlines are being read.
    const bool busy = checking() || m_gathering;
    CheckBtn->setEnabled(!busy);
    CancelBtn->setEnabled(checking());
    ScopeBox->setEnabled(!busy);
    TimeoutBox->setEnabled(!busy);
    bool failures = false;
    for (const LinkEntry &entry : m_results->rows())
        failures = failures || LinkClasses::isWorthCheckingAgain(entry.result.linkClass);
    AgainBtn->setEnabled(!busy && failures);

    const QString openKey = openOutlineKey();
    const std::vector<int> rows = selectedRows();
    bool redirected = false;
    for (int row : rows) {
        const LinkEntry &entry = m_results->row(row);
        // One redirected link of the open outline in the selection is enough; updateLinks passes
        // over the others.
        redirected = redirected || (entry.outline == openKey && entry.result.linkClass == LinkClass::Redirected);
    }
    UpdateBtn->setEnabled(!busy && redirected);
    LocateBtn->setEnabled(!busy && rows.size() == 1 && m_results->row(rows.front()).outline == openKey &&
                          m_results->row(rows.front()).result.linkClass == LinkClass::Missing);
}

// The counts per class: of this run's results as they come, otherwise of the whole list.
void LinkCheckWindow::showCounts()
{
    // A copy, because the lookup by class below inserts zeros for absent classes. Those are left
    // out of the text, which follows the order of LinkClasses::all().
    std::map<LinkClass, int> counts = m_runCounts;
    if (!checking()) {
        counts.clear();
        for (const LinkEntry &entry : m_results->rows())
            ++counts[entry.result.linkClass];
    }
    QStringList parts;
    for (LinkClass linkClass : LinkClasses::all()) {
        if (const int count = counts[linkClass]; count > 0)
            parts.append(QStringLiteral("%1 %2").arg(LinkClasses::word(linkClass)).arg(count));
    }
    CountsLabel->setText(parts.isEmpty() ? QStringLiteral("No links.") : parts.join(QStringLiteral("   ")));
}
