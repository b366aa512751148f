#pragma once

#include "links/LinkCheckSettings.h"
#include "links/LinkEntry.h"

#include <QFutureWatcher>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class LinkCheck;
class LinkCheckHost;
class LinkResultsModel;
class LinkStore;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTreeView;

// The link check window: checks the links of the open outline (or of every outline of the root
// folder), shows the counts per class as the results come and the list of links, sortable by
// class, host and outline. Mends what it can in the open outline: "Update Link" puts the final
// address of redirected links into their items, "Locate..." gives a missing file's item its new
// place. The results are kept in the root folder, so the window shows them again when it is
// opened again; a link that changed since it was checked shows as not checked.
class LinkCheckWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Scope { OpenOutline, EveryOutline };

    explicit LinkCheckWindow(LinkCheckHost &host, QWidget *parent = nullptr);
    ~LinkCheckWindow() override;

    // ---- Controls ----
    QComboBox *ScopeBox = nullptr;
    QSpinBox *TimeoutBox = nullptr;
    QPushButton *CheckBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *AgainBtn = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *CountsLabel = nullptr;
    QTreeView *ResultsView = nullptr;
    QPushButton *UpdateBtn = nullptr;
    QPushButton *LocateBtn = nullptr;
    QLabel *StatusLabel = nullptr;

    // ---- Commands ----
    void checkLinks();
    void cancelCheck();
    // Checks again the links that failed or were rate-limited.
    void checkAgain();
    // "Update Link": the selected redirected links of the open outline, as one undo step.
    void updateLinks();
    // "Locate...": a new place for the selected missing file of the open outline.
    void locateFile();

    bool checking() const;
    LinkResultsModel *results() const { return m_results; }
    // The row of the results model that a row of the list shows.
    int rowAt(int viewRow) const;
    // How the check works besides the timeout, which the window's setting gives.
    void setCheckSettings(const LinkCheckSettings &settings) { m_settings = settings; }

signals:
    // A double click on a row: the item at positions (names: its name path) of the outline file
    // (absolute; "" for the open outline never saved) should be selected.
    void itemRequested(const QString &outline, const QList<int> &positions, const QStringList &names);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the window.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    QString openOutlineKey() const;
    LinkStore *store();
    // The rows of the scope, with the results kept for them; then `then` runs.
    void gatherRows(std::function<void()> then);
    void showRows(std::vector<LinkEntry> rows);
    LinkResult keptResult(const LinkEntry &entry);
    void startOn(const std::vector<int> &rows);
    void entryChecked(int index, const LinkResult &result);
    void checkFinished(bool cancelled);
    void showProgress();
    void remember(const LinkEntry &entry);
    void outlineChanged();
    void updateButtons();
    void showCounts();
    std::vector<int> selectedRows() const;
    void activated(const QModelIndex &index);

    LinkCheckHost &m_host;
    LinkCheckSettings m_settings;
    LinkCheck *m_check;
    LinkResultsModel *m_results;
    QSortFilterProxyModel *m_sorted;
    std::unique_ptr<LinkStore> m_store;
    QString m_storeRoot;
    // Results of an outline never saved, which have no place in the kept results.
    QHash<QString, LinkResult> m_unsavedResults;
    QHash<QString, QHash<QString, LinkResult>> m_keptByOutline;   // read once per gathering
    std::vector<int> m_runRows;          // the model row of each entry of the run
    std::map<LinkClass, int> m_runCounts;
    int m_runDone = 0;
    bool m_gathering = false;
    bool m_outlineChanged = false;
    QTimer m_refreshSoon;
    QTimer m_progressSoon;
    struct OtherOutlines
    {
        std::vector<LinkEntry> entries;
        QStringList problems;   // one line per outline file that could not be read
    };
    QFutureWatcher<OtherOutlines> m_reading;
    std::function<void()> m_afterGathering;
    std::vector<LinkEntry> m_gathered;
};
