#pragma once

#include "links/LinkCheckSettings.h"
#include "links/LinkEntry.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <vector>

class FileLinkChecker;
class LinkStore;
class WebLinkChecker;

// One run of the link check over a list of item links (of one outline or several): each link
// text is checked once however many items carry it, web links by a WebLinkChecker and file
// links by a FileLinkChecker; links of other kinds are not checked. Results are announced as
// they come and, with a store, kept there a batch at a time.
class LinkCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr int KeepIntervalMs = 500;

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

    void linkChecked(int id, const LinkResult &result);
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
    QTimer m_keepTimer;
    QTimer m_othersSoon;
};
