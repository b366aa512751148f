/*
 * Runs one check over a list of entries, looking up each distinct link text once and reporting the
 * answer for every entry that has it. start() has the plan made on a worker, then planned() deals
 * the links out to the web checker, the file checker or the list of kinds not followed. Their
 * answers meet in linkChecked(), where a countdown ends the run. Results also go to the store, if
 * one is set, and a timer writes them in batches.
 */
#include "links/LinkCheck.h"

#include "links/FileLinkChecker.h"
#include "links/LinkStore.h"
#include "links/LinkTarget.h"
#include "links/WebLinkChecker.h"

#include <QDir>
#include <QtConcurrent>

LinkCheck::LinkCheck(QObject *parent)
    : QObject(parent), m_baseFolder(QDir::currentPath()), m_web(new WebLinkChecker(this)),
      m_files(new FileLinkChecker(this))
{
    connect(m_web, &WebLinkChecker::checked, this, &LinkCheck::linkChecked);
    connect(m_files, &FileLinkChecker::checked, this, &LinkCheck::linkChecked);
    m_keepTimer.setInterval(KeepIntervalMs);
    connect(&m_keepTimer, &QTimer::timeout, this, &LinkCheck::keepSome);
    connect(&m_planning, &QFutureWatcher<Plan>::finished, this, &LinkCheck::planned);
    m_othersSoon.setSingleShot(true);
    m_othersSoon.setInterval(0);
    connect(&m_othersSoon, &QTimer::timeout, this, &LinkCheck::answerOthers);
}

LinkCheck::~LinkCheck()
{
    m_web->cancel();
    m_files->cancel();
    // The timer will not fire again, so results still waiting are flushed here.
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
    // The earlier run reports finished(true) before the new one sets anything up.
    if (m_running)
        cancel();
    m_links.clear();
    m_others.clear();
    m_outlines.clear();
    QStringList texts;
    texts.reserve(qsizetype(entries.size()));
    m_outlines.reserve(entries.size());
    for (const LinkEntry &entry : entries) {
        texts.append(entry.link);
        // Stored by entry position, the same index that the plan puts into each link's entries;
        // keep() relies on this.
        m_outlines.push_back(entry.outline);
    }
    m_running = true;
    m_linksLeft = 0;
    // A new future replaces the one watched: the plan of an earlier run is never reported.
    m_planning.setFuture(QtConcurrent::run([texts, base = m_baseFolder] { return plan(texts, base); }));
    m_keepTimer.start();
}

LinkCheck::Plan LinkCheck::plan(const QStringList &texts, const QString &baseFolder)
{
    Plan plan;
    QHash<QString, int> byText;
    byText.reserve(texts.size());
    for (int i = 0; i < int(texts.size()); ++i) {
        auto found = byText.constFind(texts[i]);
        // Texts a, b, a give two links: a with entries 0 and 2, b with entry 1. A link's position
        // is its id, and the targets run parallel to the links.
        if (found == byText.cend()) {
            found = byText.insert(texts[i], int(plan.links.size()));
            plan.links.push_back({texts[i], {}});
            plan.targets.push_back(LinkTarget::of(texts[i], baseFolder));
        }
        plan.links[size_t(found.value())].entries.push_back(i);
    }
    return plan;
}

void LinkCheck::planned()
{
    // The plan of a cancelled run may still arrive; it is dropped before any link is handed out.
    if (!m_running)
        return;
    Plan plan = m_planning.result();
    m_links = std::move(plan.links);
    std::vector<FileLinkChecker::Link> files;
    for (int id = 0; id < int(m_links.size()); ++id) {
        const LinkTarget &target = plan.targets[size_t(id)];
        if (target.kind == LinkTarget::Kind::Web)
            m_web->add(id, target.url);
        else if (target.kind == LinkTarget::Kind::File)
            files.push_back({id, target.path});
        else
            m_others.push_back(id);
    }
    // Counts distinct links, not entries, as linkChecked() takes one off per link: a, b, a makes
    // 2.
    m_linksLeft = int(m_links.size());
    if (!files.empty())
        m_files->start(std::move(files));
    m_othersSoon.start();
}

void LinkCheck::cancel()
{
    if (!m_running)
        return;
    m_planning.cancel();
    m_web->cancel();
    m_files->cancel();
    end(true);
}

// Links of kinds the check does not follow, and the end of a run with no links.
void LinkCheck::answerOthers()
{
    // Taken out of the member first, so that a slot which starts another run does not change the
    // list being walked.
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
    // Answers that come after the end, or with an id outside this run's links, are ignored.
    if (!m_running || id < 0 || id >= int(m_links.size()))
        return;
    const Link &link = m_links[size_t(id)];
    // Handed to the store before the signals, so slots run with the result already kept.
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
        // Compared with the previous entry only, which spares repeats among neighbours: outlines
        // A, A, B, A lead to three calls, not two.
        const QString &outline = m_outlines[size_t(entry)];
        // An outline never saved has nowhere to keep its results.
        if (!outline.isEmpty() && outline != last)
            m_store->keep(outline, link.text, result);
        last = outline;
    }
}

// The results reach the store a batch at a time, also after the run, until all are written:
// a long run's results written at once would hold the window up.
void LinkCheck::keepSome()
{
    if (m_store)
        m_store->flush(KeepBatch);
    // During a run the timer keeps ticking even with nothing to write, since more results may
    // come.
    if (!m_running && !(m_store && m_store->hasUnwritten()))
        m_keepTimer.stop();
}

void LinkCheck::end(bool cancelled)
{
    // Cleared before finished() is emitted, so that a slot can call start() without start()
    // cancelling this run a second time.
    m_running = false;
    m_othersSoon.stop();
    // Writes one batch now. As the run is already marked as over, this also stops the timer if
    // nothing is left; otherwise the timer writes the rest.
    keepSome();
    emit finished(cancelled);
}
