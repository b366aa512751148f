/*
 * Checks web links with HEAD or GET requests, limited in number overall and for each host. add()
 * only notes a probe; pump(), run from timers, sorts probes into host queues and sends them. An
 * ended request leaves the counts in take() and goes to onStatus() or onError(), which finish the
 * link, queue it again or put it off for a second try. m_probes owns the probes; an unanswered one
 * waits in just one other place: m_incoming, a host's queue, m_retries or a running request.
 */
#include "links/WebLinkChecker.h"

#include "links/LinkProxyFactory.h"
#include "links/WebAnswer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <limits>
#include <utility>

const QByteArray WebLinkChecker::UserAgent = QByteArrayLiteral("Mozilla/5.0 (compatible; Vantrel/1.0; link check)");

namespace {

constexpr qint64 kNever = std::numeric_limits<qint64>::max();

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// Names under ".invalid" are reserved never to resolve.
bool isReservedInvalid(const QString &host)
{
    // The host must come in lower case; the form with a final dot is the same name written in
    // full.
    return host == QLatin1String("invalid") || host.endsWith(QLatin1String(".invalid")) ||
           host.endsWith(QLatin1String(".invalid."));
}

QNetworkRequest requestFor(const QUrl &url, int timeoutMs)
{
    QNetworkRequest request(url);
    // Redirects are left to onRedirect(), so that each hop keeps to its host's limits and
    // permanent moves can be told from temporary ones.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, WebLinkChecker::UserAgent);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    // No bytes for this long ends the transfer too (the check's own deadline covers the rest).
    request.setTransferTimeout(timeoutMs);
    return request;
}

} // namespace

WebLinkChecker::WebLinkChecker(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setProxyFactory(new LinkProxyFactory);
    m_clock.start();
    m_pumpSoon.setSingleShot(true);
    // An interval of 0 joins many add() calls into one pump(), and no result is announced from
    // inside add().
    m_pumpSoon.setInterval(0);
    connect(&m_pumpSoon, &QTimer::timeout, this, &WebLinkChecker::pump);
    m_wake.setSingleShot(true);
    connect(&m_wake, &QTimer::timeout, this, &WebLinkChecker::pump);
}

WebLinkChecker::~WebLinkChecker()
{
    cancel();
}

void WebLinkChecker::add(int id, const QUrl &url)
{
    // A new run asks again the hosts that asked the last one to stay away too long.
    if (m_pending == 0) {
        for (Host &host : m_hosts)
            host.gaveUp = false;
    }
    auto probe = std::make_unique<Probe>();
    probe->id = id;
    probe->original = url;
    probe->current = url;
    m_incoming.push_back(probe.get());
    m_probes.push_back(std::move(probe));
    ++m_pending;
    schedulePump();
}

void WebLinkChecker::cancel()
{
    m_pumpSoon.stop();
    m_wake.stop();
    // Once m_requests is empty, a deadline that still fires finds no entry and does nothing.
    // deleteLater() holds even when the call comes from inside one of the reply's signals.
    // Unanswered links are dropped without checked() or finished().
    const auto requests = m_requests;
    m_requests.clear();
    for (auto it = requests.cbegin(); it != requests.cend(); ++it) {
        QNetworkReply *reply = it.key();
        disconnect(reply, nullptr, this, nullptr);
        reply->deleteLater();
    }
    m_probes.clear();
    m_answered = 0;
    m_incoming.clear();
    m_hosts.clear();
    m_hostIndex.clear();
    m_retries.clear();
    m_nextHost = 0;
    m_queuedFirstTries = 0;
    m_inFlight = 0;
    m_pending = 0;
}

int WebLinkChecker::hostIndex(const QString &host)
{
    // The key is the host name alone, so all schemes and ports of a host share one queue. An index
    // stays good while m_hosts grows, as entries are only added until cancel() clears them.
    const QString key = host.toLower();
    auto found = m_hostIndex.constFind(key);
    if (found != m_hostIndex.cend())
        return found.value();
    m_hosts.emplace_back();
    const int index = int(m_hosts.size()) - 1;
    m_hostIndex.insert(key, index);
    return index;
}

void WebLinkChecker::enqueue(Probe *probe, bool atFront)
{
    const QString host = probe->current.host().toLower();
    if (isReservedInvalid(host)) {
        finish(probe, LinkClass::HostGone, 0);
        return;
    }
    Host &entry = m_hosts[size_t(hostIndex(host))];
    if (entry.gaveUp) {
        finish(probe, LinkClass::RateLimited, 0);
        return;
    }
    // The front is for a link already begun: a redirect hop, a GET after a HEAD, or a wait. New
    // links and second tries go to the back.
    if (atFront)
        entry.queue.push_front(probe);
    else
        entry.queue.push_back(probe);
    // Each place that takes such a probe off a queue must count it down again, or second tries
    // would be held back for good.
    if (probe->failures == 0)
        ++m_queuedFirstTries;
}

void WebLinkChecker::schedulePump()
{
    if (!m_pumpSoon.isActive())
        m_pumpSoon.start();
}

// Sends what the limits allow, taking the hosts in turn, and sets the wake-up for the first
// host or second try that is not due yet.
void WebLinkChecker::pump()
{
    const qint64 at = now();
    qint64 wakeAt = kNever;
    dropAnsweredProbes();
    const std::vector<Probe *> incoming = std::exchange(m_incoming, {});
    for (Probe *probe : incoming)
        enqueue(probe, false);
    moveDueRetries(at, wakeAt);
    // Counted only now, as the steps above can add hosts. With none, the loop and its modulo are
    // skipped.
    const int hosts = int(m_hosts.size());
    for (int step = 0; step < hosts && m_inFlight < m_settings.total; ++step) {
        const int index = (m_nextHost + step) % hosts;
        Host &host = m_hosts[size_t(index)];
        if (host.queue.empty() || host.inFlight >= m_settings.perHost)
            continue;
        if (host.notBefore > at) {
            wakeAt = qMin(wakeAt, host.notBefore);
            continue;
        }
        while (!host.queue.empty() && host.inFlight < m_settings.perHost && m_inFlight < m_settings.total) {
            Probe *probe = host.queue.front();
            host.queue.pop_front();
            if (probe->failures == 0)
                --m_queuedFirstTries;
            send(probe, index);
        }
        // The next round starts after the host that took the last slot. With a total of 24, two to
        // a host and 30 busy hosts, the first round serves hosts 0 to 11 and the next starts at
        // 12.
        if (m_inFlight >= m_settings.total)
            m_nextHost = (index + 1) % hosts;
    }
    if (wakeAt != kNever)
        m_wake.start(int(qBound(qint64(0), wakeAt - at, qint64(std::numeric_limits<int>::max()))));
}

// Second tries wait until every first try has left its queue, and until they are due.
void WebLinkChecker::moveDueRetries(qint64 at, qint64 &wakeAt)
{
    // No wake-up is needed here: a first try still queued waits behind running requests or its
    // host's notBefore, and both bring another pump().
    if (m_queuedFirstTries > 0 || m_retries.empty())
        return;
    std::vector<Probe *> later;
    for (Probe *probe : m_retries) {
        if (probe->retryAt <= at) {
            enqueue(probe, false);
        } else {
            later.push_back(probe);
            wakeAt = qMin(wakeAt, probe->retryAt);
        }
    }
    m_retries.swap(later);
}

void WebLinkChecker::send(Probe *probe, int host)
{
    const QNetworkRequest request = requestFor(probe->current, m_settings.timeoutMs);
    QNetworkReply *reply = probe->get ? m_manager->get(request) : m_manager->head(request);
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, reply] { deadlinePassed(reply); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { headersArrived(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
    // The errors are not ignored, so the request still fails; the flag lets onError() name the
    // cause whatever error the reply ends with.
    connect(reply, &QNetworkReply::sslErrors, this, [this, reply] {
        if (auto found = m_requests.find(reply); found != m_requests.end())
            found->tlsFailed = true;
    });
    m_requests.insert(reply, Request{probe, host, false, deadline});
    ++m_hosts[size_t(host)].inFlight;
    ++m_inFlight;
    deadline->start(m_settings.timeoutMs);
}

// A GET is done once its headers are in: the body is never read.
void WebLinkChecker::headersArrived(QNetworkReply *reply)
{
    const auto found = m_requests.constFind(reply);
    if (found == m_requests.cend() || !found->probe->get)
        return;
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return;
    // answerOf() reads tlsFailed from m_requests, so it must run before take() removes the entry.
    // take() also disconnects the reply, so its finished signal does not count the link twice.
    const Answer answer = answerOf(reply);
    onStatus(take(reply), answer);
    schedulePump();
}

void WebLinkChecker::replyFinished(QNetworkReply *reply)
{
    if (!m_requests.contains(reply))
        return;
    const Answer answer = answerOf(reply);
    Probe *probe = take(reply);
    if (answer.status > 0)
        onStatus(probe, answer);
    else
        onError(probe, answer);
    schedulePump();
}

void WebLinkChecker::deadlinePassed(QNetworkReply *reply)
{
    if (!m_requests.contains(reply))
        return;
    Answer answer;
    answer.timedOut = true;
    onError(take(reply), answer);
    schedulePump();
}

WebLinkChecker::Answer WebLinkChecker::answerOf(QNetworkReply *reply) const
{
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.location = QUrl::fromEncoded(reply->rawHeader("Location").trimmed());
    answer.retryAfter = reply->rawHeader("Retry-After");
    answer.challenge = WebAnswer::isChallenge(reply->rawHeaderPairs());
    answer.error = reply->error();
    answer.tlsFailed = m_requests.value(reply).tlsFailed;
    return answer;
}

// The request is over: it leaves the counts, and its reply goes.
WebLinkChecker::Probe *WebLinkChecker::take(QNetworkReply *reply)
{
    const Request request = m_requests.take(reply);
    disconnect(reply, nullptr, this, nullptr);
    request.deadline->stop();
    // Deleting a reply that is still running drops its request (and the body not yet read)
    // without the error an abort() would add to the one the reply may already have.
    reply->deleteLater();
    --m_hosts[size_t(request.host)].inFlight;
    --m_inFlight;
    return request.probe;
}

void WebLinkChecker::onStatus(Probe *probe, const Answer &answer)
{
    const int status = answer.status;
    // The order matters: a challenge may come with 403 or 503, which would otherwise lead to a GET
    // or a wait. A HEAD answered 500 is first repeated as a GET, and only a 500 to that counts as
    // a failure; a 502 counts at once.
    if (answer.challenge) {
        finish(probe, LinkClass::Blocked, status);
    } else if (WebAnswer::isRedirect(status)) {
        onRedirect(probe, answer);
    } else if (WebAnswer::asksToWait(status, !answer.retryAfter.trimmed().isEmpty())) {
        onWait(probe, answer);
    } else if (!probe->get && WebAnswer::getInsteadOfHead(status)) {
        probe->get = true;
        enqueue(probe, true);
    } else if (WebAnswer::isServerError(status)) {
        failOnce(probe, LinkClass::Broken, status);
    } else {
        const LinkClass linkClass = WebAnswer::classOfStatus(status);
        // A move is reported only when the last address answers well; a moved link that ends at
        // 404 is Broken.
        const bool moved = linkClass == LinkClass::Ok && !probe->movedTo.isEmpty();
        finish(probe, moved ? LinkClass::Redirected : linkClass, status, moved ? probe->movedTo : QUrl());
    }
}

// Each hop is a request of its own, through the queue of the host it goes to.
void WebLinkChecker::onRedirect(Probe *probe, const Answer &answer)
{
    const QUrl next = probe->current.resolved(answer.location);
    // The count goes up only for a usable address; with maxRedirects at 10 the eleventh hop makes
    // the link Broken.
    if (answer.location.isEmpty() || !next.isValid() || !isWebScheme(next) ||
        ++probe->redirects > m_settings.maxRedirects) {
        finish(probe, LinkClass::Broken, answer.status);
        return;
    }
    // Only the unbroken run of permanent moves from the start counts: 301 to A, 302 to B, then 301
    // to C leaves movedTo at A.
    if (probe->permanentSoFar && WebAnswer::isPermanentRedirect(answer.status))
        probe->movedTo = next;
    else
        probe->permanentSoFar = false;
    probe->current = next;
    enqueue(probe, true);
}

void WebLinkChecker::onWait(Probe *probe, const Answer &answer)
{
    const qint64 asked = WebAnswer::retryAfterMs(answer.retryAfter, QDateTime::currentDateTimeUtc())
                             .value_or(m_settings.defaultRetryAfterMs);
    const int hostAt = hostIndex(probe->current.host());
    // The limit applies to the unscaled wait: a Retry-After of 120 is 120000 ms, over the default
    // 60000, and ends the whole host. With 30 the host rests for 30000 ms times waitScale.
    if (asked > m_settings.maxRetryAfterMs) {
        finish(probe, LinkClass::RateLimited, answer.status);
        giveUpOnHost(hostAt, answer.status);
        return;
    }
    // A second try does not reset waits. By default the fourth wait asked for ends this link, but
    // not its host.
    if (++probe->waits > m_settings.maxRateLimitWaits) {
        finish(probe, LinkClass::RateLimited, answer.status);
        return;
    }
    Host &host = m_hosts[size_t(hostAt)];
    host.notBefore = qMax(host.notBefore, now() + qint64(double(asked) * m_settings.waitScale));
    enqueue(probe, true);
}

void WebLinkChecker::onError(Probe *probe, const Answer &answer)
{
    const auto error = QNetworkReply::NetworkError(answer.error);
    // Timeouts get a second try, while a failed secure connection, a refused one or an unknown
    // host is final at once. The linkClass declared in the condition below is in scope in the last
    // branch too.
    if (answer.timedOut) {
        failOnce(probe, LinkClass::Timeout, 0);
    } else if (answer.tlsFailed) {
        finish(probe, LinkClass::TlsError, 0);
    } else if (!probe->get && WebAnswer::getInsteadOfHead(error)) {
        probe->get = true;
        enqueue(probe, true);
    } else if (const LinkClass linkClass = WebAnswer::classOfError(error); linkClass == LinkClass::Timeout) {
        failOnce(probe, linkClass, 0);
    } else {
        finish(probe, linkClass, 0);
    }
}

void WebLinkChecker::failOnce(Probe *probe, LinkClass linkClass, int status)
{
    if (probe->failures > 0) {
        finish(probe, linkClass, status);
        return;
    }
    // The second try starts again from the original address, but get stays set, so a link that
    // needed a GET is asked with one straight away.
    probe->failures = 1;
    probe->current = probe->original;
    probe->redirects = 0;
    probe->permanentSoFar = true;
    probe->movedTo.clear();
    probe->retryAt = now() + m_settings.scaled(m_settings.retryDelayMs);
    m_retries.push_back(probe);
}

// The host asked for more time than the check waits: the rest of its links are not asked.
void WebLinkChecker::giveUpOnHost(int host, int status)
{
    Host &entry = m_hosts[size_t(host)];
    entry.gaveUp = true;
    // The queue is emptied and the counts are put right before the first finish(), whose signal
    // may lead to new add() calls. Running requests are left to end; second tries for this host
    // end when enqueue() meets gaveUp.
    const std::deque<Probe *> queued = std::exchange(entry.queue, {});
    for (Probe *probe : queued) {
        if (probe->failures == 0)
            --m_queuedFirstTries;
    }
    for (Probe *probe : queued)
        finish(probe, LinkClass::RateLimited, status);
}

// Called from the event loop only, where no answered probe is still in use.
void WebLinkChecker::dropAnsweredProbes()
{
    // Erasing waits until half of the probes are answered, so the list is not swept at each
    // pump(): with 1000 links the first sweep comes at 500 answers.
    if (m_answered * 2 < m_probes.size())
        return;
    std::erase_if(m_probes, [](const std::unique_ptr<Probe> &probe) { return probe->done; });
    m_answered = 0;
}

void WebLinkChecker::finish(Probe *probe, LinkClass linkClass, int status, const QUrl &finalAddress)
{
    if (probe->done)
        return;
    probe->done = true;
    ++m_answered;
    LinkResult result;
    result.linkClass = linkClass;
    result.status = status;
    result.finalAddress = finalAddress.toString(QUrl::FullyEncoded);
    result.checkedAt = QDateTime::currentDateTimeUtc();
    --m_pending;
    // A slot of checked() may add links, which puts finished() off until those are answered too.
    // If it cancels in the middle of a run, last is false and finished() stays unsent.
    const bool last = m_pending == 0;
    emit checked(probe->id, result);
    if (last && m_pending == 0)
        emit finished();
}
