#pragma once

#include "links/LinkCheckSettings.h"
#include "links/LinkEntry.h"
#include "links/LinkTarget.h"

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <vector>

class FileLinkChecker;
class LinkStore;
class WebLinkChecker;

// One run of the link check over a list of item links (of one outline or several): each link
// text is checked once however many items carry it, web links by a WebLinkChecker and file
// links by a FileLinkChecker; links of other kinds are not checked. What each link is is worked
// out on a worker thread, so a long list holds up no window. Results are announced as they come
// and, with a store, kept there a batch at a time.
class LinkCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr int KeepIntervalMs = 200;
    static constexpr int KeepBatch = 1000;   // results written to the store at a time

    explicit LinkCheck(QObject *parent = nullptr);
    ~LinkCheck() override;

    void setSettings(const LinkCheckSettings &settings);
    const LinkCheckSettings &settings() const { return m_settings; }
    // Where results are kept (not owned); nullptr keeps none.
    void setStore(LinkStore *store) { m_store = store; }
    // The folder a relative file link is taken from (the root folder).
    void setBaseFolder(const QString &folder) { m_baseFolder = folder; }

    // Checks the links of entries: entryChecked() for each entry (by its index there), then
    // finished(). A run under way is cancelled first.
    void start(const std::vector<LinkEntry> &entries);
    // Stops within moments and announces finished(true); what was found is kept.
    void cancel();
    bool running() const { return m_running; }
    int linksLeft() const { return m_linksLeft; }

signals:
    void entryChecked(int index, const LinkResult &result);
    void finished(bool cancelled);

private:
    struct Link
    {
        QString text;
        std::vector<int> entries;
    };
    // The distinct links of a run and what each of them is.
    struct Plan
    {
        std::vector<Link> links;
        std::vector<LinkTarget> targets;
    };

    static Plan plan(const QStringList &texts, const QString &baseFolder);
    void planned();
    void linkChecked(int id, const LinkResult &result);
    void keepSome();
    void answerOthers();
    void keep(const Link &link, const LinkResult &result);
    void end(bool cancelled);

    LinkCheckSettings m_settings;
    LinkStore *m_store = nullptr;
    QString m_baseFolder;
    WebLinkChecker *m_web;
    FileLinkChecker *m_files;
    std::vector<Link> m_links;
    std::vector<QString> m_outlines;   // the outline of each entry
    std::vector<int> m_others;         // links of kinds that are not checked
    int m_linksLeft = 0;
    bool m_running = false;
    QFutureWatcher<Plan> m_planning;
    QTimer m_keepTimer;
    QTimer m_othersSoon;
};
