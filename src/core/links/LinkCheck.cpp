#include "links/LinkCheck.h"

#include "links/FileLinkChecker.h"
#include "links/LinkStore.h"
#include "links/LinkTarget.h"
#include "links/WebLinkChecker.h"

#include <QDir>

LinkCheck::LinkCheck(QObject *parent)
    : QObject(parent), m_baseFolder(QDir::currentPath()), m_web(new WebLinkChecker(this)),
      m_files(new FileLinkChecker(this))
{
    connect(m_web, &WebLinkChecker::checked, this, &LinkCheck::linkChecked);
    connect(m_files, &FileLinkChecker::checked, this, &LinkCheck::linkChecked);
    m_keepTimer.setInterval(KeepIntervalMs);
    connect(&m_keepTimer, &QTimer::timeout, this, [this] {
        if (m_store)
            m_store->flush();
    });
    m_othersSoon.setSingleShot(true);
    m_othersSoon.setInterval(0);
    connect(&m_othersSoon, &QTimer::timeout, this, &LinkCheck::answerOthers);
}

LinkCheck::~LinkCheck()
{
    m_web->cancel();
    m_files->cancel();
    if (m_store)
        m_store->flush();
}

void LinkCheck::setSettings(const LinkCheckSettings &settings)
{
    m_settings = settings;
    m_web->setSettings(settings);
}

void LinkCheck::start(const std::vector<LinkEntry> &entries)
{
    if (m_running)
        cancel();
    m_links.clear();
    m_outlines.clear();
    m_others.clear();
    QHash<QString, int> byText;
    for (int i = 0; i < int(entries.size()); ++i) {
        const QString &text = entries[size_t(i)].link;
        auto found = byText.constFind(text);
        if (found == byText.cend()) {
            found = byText.insert(text, int(m_links.size()));
            m_links.push_back({text, {}});
        }
        m_links[size_t(found.value())].entries.push_back(i);
        m_outlines.push_back(entries[size_t(i)].outline);
    }

    std::vector<FileLinkChecker::Link> files;
    for (int id = 0; id < int(m_links.size()); ++id) {
        const LinkTarget target = LinkTarget::of(m_links[size_t(id)].text, m_baseFolder);
        if (target.kind == LinkTarget::Kind::Web)
            m_web->add(id, target.url);
        else if (target.kind == LinkTarget::Kind::File)
            files.push_back({id, target.path});
        else
            m_others.push_back(id);
    }
    m_linksLeft = int(m_links.size());
    m_running = true;
    if (!files.empty())
        m_files->start(std::move(files));
    m_othersSoon.start();
    m_keepTimer.start();
}

void LinkCheck::cancel()
{
    if (!m_running)
        return;
    m_web->cancel();
    m_files->cancel();
    end(true);
}

// Links of kinds the check does not follow, and the end of a run with no links.
void LinkCheck::answerOthers()
{
    const std::vector<int> others = std::exchange(m_others, {});
    LinkResult result;
    result.linkClass = LinkClass::NotChecked;
    result.checkedAt = QDateTime::currentDateTimeUtc();
    for (int id : others) {
        if (!m_running)
            return;
        linkChecked(id, result);
    }
    if (m_running && m_linksLeft == 0)
        end(false);
}

void LinkCheck::linkChecked(int id, const LinkResult &result)
{
    if (!m_running || id < 0 || id >= int(m_links.size()))
        return;
    const Link &link = m_links[size_t(id)];
    keep(link, result);
    for (int entry : link.entries)
        emit entryChecked(entry, result);
    if (--m_linksLeft == 0)
        end(false);
}

void LinkCheck::keep(const Link &link, const LinkResult &result)
{
    if (!m_store)
        return;
    QString last;
    for (int entry : link.entries) {
        const QString &outline = m_outlines[size_t(entry)];
        // An outline never saved has nowhere to keep its results.
        if (!outline.isEmpty() && outline != last)
            m_store->keep(outline, link.text, result);
        last = outline;
    }
}

void LinkCheck::end(bool cancelled)
{
    m_running = false;
    m_keepTimer.stop();
    m_othersSoon.stop();
    if (m_store)
        m_store->flush();
    emit finished(cancelled);
}
