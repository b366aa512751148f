#pragma once

#include "links/LinkCheckSettings.h"
#include "links/LinkResult.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

// Checks web links (http, https) through Qt Network, politely: HEAD first and GET (headers only)
// when a server refuses HEAD; redirects followed one by one, each hop through the queue of its
// host, so that no host ever has more than settings().perHost requests of the check in flight,
// and no more than settings().total are in flight in all. A host that answers 429 (or 503 with
// Retry-After) is left alone for as long as it asks. A server error or a timeout is tried once
// more, after the other links of the run and no sooner than settings().retryDelayMs later.
// Host names under ".invalid" never resolve (they are reserved for that) and are not looked up.
class WebLinkChecker : public QObject
{
    Q_OBJECT
public:
    static const QByteArray UserAgent;

    explicit WebLinkChecker(QObject *parent = nullptr);
    ~WebLinkChecker() override;

    // Takes effect for the links added from now on.
    void setSettings(const LinkCheckSettings &settings) { m_settings = settings; }
    const LinkCheckSettings &settings() const { return m_settings; }

    // Adds a link to the run; checked() answers it once, with this id, never before control is
    // back in the event loop. Slots of checked() and finished() may add links but not cancel().
    void add(int id, const QUrl &url);
    // Stops at once: the requests in flight are dropped and no link not yet answered is.
    void cancel();
    // Links added and not yet answered.
    int pending() const { return m_pending; }
    int inFlight() const { return m_inFlight; }

signals:
    void checked(int id, const LinkResult &result);
    // The last link added has been answered (never after cancel()).
    void finished();

private:
    // A link on its way through the check.
    struct Probe
    {
        int id = 0;
        QUrl original;
        QUrl current;             // the address asked next (after redirects)
        bool get = false;         // the server refused HEAD
        int redirects = 0;
        bool permanentSoFar = true;
        QUrl movedTo;             // where the leading permanent redirects lead
        int failures = 0;         // server errors and timeouts so far
        int waits = 0;            // waits a host asked for
        qint64 retryAt = 0;
        bool done = false;
    };
    struct Host
    {
        std::deque<Probe *> queue;
        int inFlight = 0;
        qint64 notBefore = 0;     // asked to wait until then
        bool gaveUp = false;      // asked to wait longer than the check waits
    };
    struct Request
    {
        Probe *probe = nullptr;
        int host = 0;
        bool tlsFailed = false;
        QTimer *deadline = nullptr;
    };
    // What the check needs of an answer, read before the reply goes.
    struct Answer
    {
        int status = 0;
        QUrl location;
        QByteArray retryAfter;
        bool challenge = false;
        int error = 0;            // QNetworkReply::NetworkError
        bool tlsFailed = false;
        bool timedOut = false;
    };

    int hostIndex(const QString &host);
    qint64 now() const { return m_clock.elapsed(); }
    void enqueue(Probe *probe, bool atFront);
    void schedulePump();
    void pump();
    void moveDueRetries(qint64 at, qint64 &wakeAt);
    void send(Probe *probe, int host);
    void headersArrived(QNetworkReply *reply);
    void replyFinished(QNetworkReply *reply);
    void deadlinePassed(QNetworkReply *reply);
    Answer answerOf(QNetworkReply *reply) const;
    Probe *take(QNetworkReply *reply);
    void onStatus(Probe *probe, const Answer &answer);
    void onRedirect(Probe *probe, const Answer &answer);
    void onWait(Probe *probe, const Answer &answer);
    void onError(Probe *probe, const Answer &answer);
    // A server error or a timeout: the first is tried again later, the second counts.
    void failOnce(Probe *probe, LinkClass linkClass, int status);
    void giveUpOnHost(int host, int status);
    void dropAnsweredProbes();
    void finish(Probe *probe, LinkClass linkClass, int status, const QUrl &finalAddress = QUrl());

    LinkCheckSettings m_settings;
    QNetworkAccessManager *m_manager;
    QElapsedTimer m_clock;
    QTimer m_pumpSoon;
    QTimer m_wake;
    std::vector<std::unique_ptr<Probe>> m_probes;
    size_t m_answered = 0;            // probes of m_probes that are done
    std::vector<Probe *> m_incoming;   // added, not yet in a queue
    std::deque<Host> m_hosts;         // a deque: a host stays where it is while hosts are added
    QHash<QString, int> m_hostIndex;
    int m_nextHost = 0;
    QHash<QNetworkReply *, Request> m_requests;
    std::vector<Probe *> m_retries;
    int m_queuedFirstTries = 0;
    int m_inFlight = 0;
    int m_pending = 0;
};
