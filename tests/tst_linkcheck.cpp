// The link check: classes of answers from a scripted server on loopback addresses, the limits
// on requests in flight, waits a host asks for, second tries, Cancel, kept results, mending
// links in the document (one undo step), the window and the command line.
#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include "cli/CommandLine.h"
#include "document/ItemParts.h"
#include "document/ItemValue.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "links/LinkCheck.h"
#include "links/LinkCheckHost.h"
#include "links/LinkCheckWindow.h"
#include "links/LinkMending.h"
#include "links/LinkResultsModel.h"
#include "links/LinkStore.h"
#include "links/OutlineLinks.h"
#include "links/WebAnswer.h"
#include "platform/ScriptedDialogs.h"
#include "settings/BackupRestore.h"
#include "storage/OutlineTitles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QTextStream>
#include <QTreeView>

using Reply = LoopbackHttpServer::Reply;
using Request = LoopbackHttpServer::Request;

namespace {

// Number of loopback hosts the server is asked to serve. Tests name hosts by number, and
// limitsRequestsPerHostAndInAll goes up to this one, so lowering it also lowers the load that test
// can build.
constexpr int kHosts = 40;

// Builds an answer from code, headers and delay. The delay is what lets requests overlap (/wait)
// or run into a timeout (/slow).
Reply status(int code, QList<QPair<QByteArray, QByteArray>> headers = {}, int delayMs = 0)
{
    Reply reply;
    reply.status = code;
    reply.headers = std::move(headers);
    reply.delayMs = delayMs;
    return reply;
}

// The answers of the scripted server, by path.
Reply scripted(const Request &request, int slowMs)
{
    // The query is cut off before matching, so /wait?0 to /wait?29 are distinct links that share
    // one scripted answer, and /ok?moved answers like /ok.
    const QByteArray path = request.path.left(request.path.indexOf('?') < 0 ? request.path.size()
                                                                            : request.path.indexOf('?'));
    if (path == "/moved301") return status(301, {{"Location", "/ok"}});
    if (path == "/moved308") return status(308, {{"Location", "/ok?moved"}});
    if (path == "/temp302") return status(302, {{"Location", "/ok"}});
    if (path == "/see303") return status(303, {{"Location", "/ok"}});
    if (path == "/temp307") return status(307, {{"Location", "/ok"}});
    // A permanent redirect followed by a temporary one. The class table expects the link to count
    // as moved to /chain2 only, not to /ok.
    if (path == "/chain") return status(301, {{"Location", "/chain2"}});
    if (path == "/chain2") return status(302, {{"Location", "/ok"}});
    if (path == "/loop") return status(301, {{"Location", "/loop"}});
    if (path == "/gone404") return status(404);
    if (path == "/gone410") return status(410);
    if (path == "/forbidden") return status(403);
    if (path == "/teapot") return status(418);
    if (path == "/login") return status(401);
    // Same status as /always503. Only the header tells them apart: the tests expect "blocked" here
    // and "broken" there.
    if (path == "/challenge") return status(503, {{"cf-mitigated", "challenge"}});
    // Refuses HEAD but answers GET, so the link is found good only if the check asks a second time
    // with the other method.
    if (path == "/headrefused") return status(request.method == "HEAD" ? 405 : 200);
    if (path == "/always500") return status(500);
    if (path == "/always503") return status(503);
    if (path == "/slow") return status(200, {}, slowMs);
    // An hour. Even at the 0.02 scale of quickSettings this would be 72 s, longer than the 30 s
    // runCheck allows, so the check has to give up on the link instead of waiting.
    if (path == "/toolong") return status(429, {{"Retry-After", "3600"}});
    // Only the first request is refused, so the link ends up ok if the check comes back after the
    // wait.
    if (path == "/busy") return request.nth == 1 ? status(429, {{"Retry-After", "2"}}) : status(200);
    // A date long past asks for no wait at all; the second request is answered with 200.
    if (path == "/busydate") return request.nth == 1 ? status(503, {{"Retry-After", "Thu, 01 Jan 1970 00:00:00 GMT"}})
                                                     : status(200);
    // Two failures, because the first try already takes two requests: HEAD, then GET. The third
    // request, the second try, gets the 200.
    if (path == "/flaky") return request.nth <= 2 ? status(500) : status(200);
    // Long enough for requests to pile up at the server, which is what makes its in-flight counts
    // and the order of requests meaningful.
    if (path == "/wait") return status(200, {}, 150);
    if (path == "/drop") {
        Reply reply;
        reply.drop = true;
        return reply;
    }
    // Paths not listed above, /ok among them, are good. A mistyped path in a test therefore shows
    // up as an ok link and not as a 404.
    return status(200);
}

// Makes one entry per link, named and placed as LinksFixture would have it: link i belongs to
// top-level item i, "Item i". The outline key is needed only where results are kept in a store.
std::vector<LinkEntry> entriesFor(const QStringList &links, const QString &outline = QString())
{
    std::vector<LinkEntry> entries;
    for (int i = 0; i < links.size(); ++i) {
        LinkEntry entry;
        entry.outline = outline;
        entry.names = {QStringLiteral("Item %1").arg(i)};
        entry.positions = {i};
        entry.link = links[i];
        entries.push_back(entry);
    }
    return entries;
}

// Settings whose waits pass quickly: second tries after 100 ms, waits asked for at a fiftieth.
LinkCheckSettings quickSettings()
{
    // The remaining settings keep the program's defaults, so the limits on requests in flight
    // apply here too. With this scale a Retry-After of 2 s becomes 40 ms.
    LinkCheckSettings settings;
    settings.timeoutMs = 1500;
    settings.waitScale = 0.02;
    return settings;
}

// Checks the entries and fills in their results.
bool runCheck(std::vector<LinkEntry> &entries, const LinkCheckSettings &settings, LinkStore *store = nullptr,
              int timeoutMs = 30000)
{
    LinkCheck check;
    check.setSettings(settings);
    check.setStore(store);
    QObject::connect(&check, &LinkCheck::entryChecked, &check,
                     [&entries](int index, const LinkResult &result) { entries[size_t(index)].result = result; });
    // Set up before start(). The wait below counts only signals that come after it begins, so
    // finished has to arrive through the event loop, after start() has returned.
    QSignalSpy finished(&check, &LinkCheck::finished);
    check.start(entries);
    // The signal's argument is true for a cancelled check, which counts as a failure here.
    return finished.wait(timeoutMs) && finished.first().first().toBool() == false;
}

// A port on which nothing listens.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The number is read before close(), since a server
    // that no longer listens reports port 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// What one run of the command line left behind. The status stays -1 until the run has returned, so
// it can't pass for one of the exit codes the tests expect.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// Runs the command line inside the test process, with its output caught in strings. That way the
// scripted server in the same process can answer it.
Run vantrel(const QStringList &arguments)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    // The program name goes first, as in argv; callers give only what follows it.
    run.status = CommandLine::run(QStringList{"vantrel"} + arguments, out, err);
    out.flush();
    err.flush();
    return run;
}

// A root folder with an open outline whose items carry links, saved in its Files folder.
class LinksFixture : public LinkCheckHost
{
public:
    // Item i sits at top level, carries links[i] and is named "Item i", which is what the tests
    // expect in names, paths and positions. The Files folder has to exist before the save. Saving
    // comes last, so the document starts out with nothing to save, which updateLinkIsOneUndoStep
    // relies on after its undo.
    explicit LinksFixture(const QStringList &links)
    {
        QDir(root.path()).mkpath(QStringLiteral("Files"));
        for (int i = 0; i < links.size(); ++i) {
            ItemValue value;
            value.name = QStringLiteral("Item %1").arg(i);
            value.description = QStringLiteral("Description %1").arg(i);
            value.link = links[i];
            document.addItem(value, nullptr);
        }
        document.save(outlineFile());
    }
    QString outlineFile() const { return root.file(QStringLiteral("Files/Links.cds")); }
    // The key under which results for this outline are kept. Tests must use this one for
    // collecting entries as well as for reading the store, or the kept results won't be found.
    QString key() const { return OutlineLinks::outlineKey(outlineFile()); }
    // Counts top-level items only; the child that commandLineJson adds is not reachable through
    // it.
    const OutlineItem *item(int i) const { return document.model()->topItem(i); }
    QString linkOf(int i) const { return ItemParts::link(*item(i)); }

    QString rootFolder() const override { return root.path(); }
    OutlineDocument &openDocument() override { return document; }

    // Declared before the document so that it is destroyed after it: the folder outlives the
    // document whose file lies in it.
    TempRoot root;
    OutlineDocument document;
};

// First row that shows the link, or -1 if there is none. Tests use it to poll for a row that is
// brought up to date some time after the document changes.
int rowWithLink(const LinkResultsModel &model, const QString &link)
{
    for (int i = 0; i < int(model.rows().size()); ++i) {
        if (model.row(i).link == link)
            return i;
    }
    return -1;
}

// Adds a row to the selection, given its row in the results model. The view may be sorted
// differently, so the view row is looked up through rowAt(). Earlier selections stay, which lets a
// test select several rows by calling this repeatedly. If the row is not found the test is marked
// as failed, but QFAIL returns only from this helper.
void selectRow(LinkCheckWindow &window, int modelRow)
{
    QTreeView *view = window.ResultsView;
    for (int viewRow = 0; viewRow < view->model()->rowCount(); ++viewRow) {
        if (window.rowAt(viewRow) == modelRow) {
            view->selectionModel()->select(view->model()->index(viewRow, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return;
        }
    }
    QFAIL("no such row");
}

} // namespace

// The tests share one server, which is started once and has its record cleared before each test,
// so request counts cover only the running test. Tests at the level of LinkCheck use runCheck with
// plain entries; those for the store, mending, window and command line start from a LinksFixture
// with a saved outline. Slots ending in _data supply the rows for the slot of the same name.
class TestLinkCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void classes_data();
    void classes();
    void headRefusedIsAskedWithGet();
    void retryAfter_data();
    void retryAfter();
    void hostIsLeftAloneForRetryAfter();
    void serverErrorIsTriedAgainAfterTheOthers();
    void limitsRequestsPerHostAndInAll();
    void cancelStopsAtOnceAndKeepsWhatWasFound();
    void keptResultsAndChangedLinks();
    void keptResultsAreNeitherListedNorBackedUp();
    void updateLinkIsOneUndoStep();
    void windowChecksShowsAndMends();
    void windowReopenedShowsKeptResults();
    void windowLocatesMissingFile();
    void commandLine();
    void commandLineJson();
    void commandLineUsage_data();
    void commandLineUsage();

private:
    LoopbackHttpServer m_server;
    // Delay of /slow. It has to be well above the timeouts of the tests that expect a timeout (300
    // to 1000 ms), and long enough that cancelStopsAtOnceAndKeepsWhatWasFound can cancel before an
    // answer comes.
    int m_slowMs = 6000;
};

// Qt Test runs this once before the other slots. The server must be listening by then, because
// classes_data already puts its addresses and port into the table.
void TestLinkCheck::initTestCase()
{
    QVERIFY2(m_server.listen(kHosts), "cannot listen on the loopback addresses");
    // The delay is read from the member on every request, not fixed when the script is set.
    m_server.setScript([this](const Request &request) { return scripted(request, m_slowMs); });
}

// Runs before every test function and before every row of a data-driven one, so requests of an
// earlier test or row are not counted.
void TestLinkCheck::init()
{
    m_server.resetCounts();
}

// One row per kind of answer. The status is the last HTTP status seen, or 0 where no HTTP answer
// came, as for files, failed connections and links that are not asked. The final address is filled
// only for class "redirected"; a temporary redirect leaves it empty and the link counts as ok.
void TestLinkCheck::classes_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("linkClass");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("finalAddress");

    const auto web = [this](const char *path, int host = 1) { return m_server.url(host, QLatin1String(path)); };
    QTest::newRow("ok") << web("/ok") << "ok" << 200 << "";
    QTest::newRow("301 moved") << web("/moved301") << "redirected" << 200 << web("/ok");
    QTest::newRow("308 moved") << web("/moved308") << "redirected" << 200 << web("/ok?moved");
    QTest::newRow("302 temporary") << web("/temp302") << "ok" << 200 << "";
    QTest::newRow("303 see other") << web("/see303") << "ok" << 200 << "";
    QTest::newRow("307 temporary") << web("/temp307") << "ok" << 200 << "";
    // The status 200 comes from /ok, the end of the chain, but the final address stops at /chain2:
    // the hop from there is a 302, so /ok is not a lasting address to put into the outline.
    QTest::newRow("301 then 302: moved to the first") << web("/chain") << "redirected" << 200 << web("/chain2");
    // The loop never reaches a real answer, so the status left is that of the redirect itself.
    QTest::newRow("redirect loop") << web("/loop") << "broken" << 301 << "";
    QTest::newRow("404") << web("/gone404") << "broken" << 404 << "";
    QTest::newRow("410") << web("/gone410") << "broken" << 410 << "";
    QTest::newRow("other 4xx") << web("/teapot") << "broken" << 418 << "";
    QTest::newRow("403") << web("/forbidden") << "blocked" << 403 << "";
    QTest::newRow("401 login") << web("/login") << "blocked" << 401 << "";
    QTest::newRow("challenge page") << web("/challenge") << "blocked" << 503 << "";
    QTest::newRow("HEAD refused, GET ok") << web("/headrefused") << "ok" << 200 << "";
    QTest::newRow("500 twice") << web("/always500") << "broken" << 500 << "";
    QTest::newRow("503 twice") << web("/always503") << "broken" << 503 << "";
    // The server takes 6000 ms and classes() allows 1000 ms.
    QTest::newRow("slow host") << web("/slow") << "timeout" << 0 << "";
    QTest::newRow("Retry-After too long") << web("/toolong") << "rate-limited" << 429 << "";
    QTest::newRow("connection dropped") << web("/drop") << "unreachable" << 0 << "";
    QTest::newRow("connection refused")
        << QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()) << "unreachable" << 0 << "";
    // The top-level domain .invalid is reserved and never resolves, so the row needs no particular
    // network.
    QTest::newRow("name does not resolve") << "http://nowhere.invalid/page" << "host-gone" << 0 << "";
    // The server speaks plain HTTP on this port, so the connection is made but the TLS handshake
    // fails. That must be told apart from "unreachable".
    QTest::newRow("TLS to a plain server")
        << QStringLiteral("https://127.0.0.1:%1/ok").arg(m_server.port(1)) << "tls-error" << 0 << "";
    QTest::newRow("mailto") << "mailto:someone@example.org" << "not-checked" << 0 << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "not-checked" << 0 << "";
    // Local files are looked up on disk. The test program itself is a file sure to exist, and the
    // status stays 0 because no HTTP is involved.
    QTest::newRow("existing file") << QCoreApplication::applicationFilePath() << "ok" << 0 << "";
    QTest::newRow("existing folder") << QDir::tempPath() << "ok" << 0 << "";
    QTest::newRow("file URL") << QUrl::fromLocalFile(QCoreApplication::applicationFilePath()).toString() << "ok"
                              << 0 << "";
    QTest::newRow("missing file") << "/no/such/folder/file.txt" << "missing" << 0 << "";
    // Must be taken as a file path, not as an address with the scheme "c", which would give
    // "not-checked" like mailto.
    QTest::newRow("Windows path") << "C:\\Pics\\cat.jpg" << "missing" << 0 << "";
}

// Runs a check on a single link and compares all parts of the result with the row.
void TestLinkCheck::classes()
{
    QFETCH(QString, link);
    QFETCH(QString, linkClass);
    QFETCH(int, status);
    QFETCH(QString, finalAddress);
    // Without a TLS backend an https link can't get as far as a handshake, so the expected class
    // could not come out.
    if (link.startsWith(QLatin1String("https")) && !QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    LinkCheckSettings settings = quickSettings();
    // Shorter than in quickSettings because a timeout is tried twice, so the slow row costs this
    // time at least twice over.
    settings.timeoutMs = 1000;
    std::vector<LinkEntry> entries = entriesFor({link});
    QVERIFY(runCheck(entries, settings));
    QCOMPARE(LinkClasses::word(entries[0].result.linkClass), linkClass);
    QCOMPARE(entries[0].result.status, status);
    QCOMPARE(entries[0].result.finalAddress, finalAddress);
    // Holds for "not-checked" rows such as mailto too: checked() says that the check has dealt
    // with the link, not that it was asked for. An entry no check has reached gives false, as
    // windowReopenedShowsKeptResults shows.
    QVERIFY(entries[0].result.checked());
}

void TestLinkCheck::headRefusedIsAskedWithGet()
{
    std::vector<LinkEntry> entries = entriesFor({m_server.url(1, "/headrefused"), m_server.url(1, "/slow")});
    LinkCheckSettings settings = quickSettings();
    // Far below the 6000 ms of /slow, so both tries at it run out.
    settings.timeoutMs = 500;
    QVERIFY(runCheck(entries, settings));
    QList<QByteArray> methods;
    for (const Request &request : m_server.requestsFor("/headrefused"))
        methods.append(request.method);
    // Exact order and number: HEAD first, one GET after the 405, and no further request once that
    // is answered.
    QCOMPARE(methods, (QList<QByteArray>{"HEAD", "GET"}));
    // A timeout is tried once more before it counts.
    QCOMPARE(m_server.requestsFor("/slow").size(), 2);
    QCOMPARE(entries[1].result.linkClass, LinkClass::Timeout);
}

// Covers both forms of the header, seconds and HTTP date. A date already past means a wait of 0,
// while a negative number, other text or an empty value means no wait was given at all.
void TestLinkCheck::retryAfter_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<qint64>("expected");   // -1: none
    QTest::newRow("seconds") << QByteArray("120") << qint64(120000);
    QTest::newRow("zero") << QByteArray(" 0 ") << qint64(0);
    // 90 s after the fixed "now" of retryAfter(), hence 90000 ms.
    QTest::newRow("date in 90 s") << QByteArray("Thu, 01 Jan 2026 00:01:30 GMT") << qint64(90000);
    QTest::newRow("date passed") << QByteArray("Wed, 31 Dec 2025 23:00:00 GMT") << qint64(0);
    QTest::newRow("negative") << QByteArray("-5") << qint64(-1);
    QTest::newRow("garbage") << QByteArray("soon") << qint64(-1);
    QTest::newRow("empty") << QByteArray() << qint64(-1);
}

void TestLinkCheck::retryAfter()
{
    QFETCH(QByteArray, value);
    QFETCH(qint64, expected);
    // The time is handed in, so the date rows give the same result whenever the test runs.
    const QDateTime now(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // No value is mapped to -1, which keeps "none" apart from a wait of 0 ms.
    QCOMPARE(WebAnswer::retryAfterMs(value, now).value_or(-1), expected);
}

// A 429 with Retry-After: 2 (a 503 with one too): the host is not asked again for 2 s (scaled).
void TestLinkCheck::hostIsLeftAloneForRetryAfter()
{
    LinkCheckSettings settings = quickSettings();
    settings.waitScale = 0.1;   // 2 s -> 200 ms
    // Host 3 has the link that asks for a wait and three more that must hold back because of it.
    // Hosts 4 and 5 are separate, so their links don't depend on that wait.
    std::vector<LinkEntry> entries =
        entriesFor({m_server.url(3, "/busy"), m_server.url(3, "/ok?a"), m_server.url(3, "/ok?b"),
                    m_server.url(3, "/ok?c"), m_server.url(4, "/busydate"), m_server.url(5, "/ok")});
    QVERIFY(runCheck(entries, settings));
    for (const LinkEntry &entry : entries)
        QCOMPARE(entry.result.linkClass, LinkClass::Ok);

    const QList<Request> busy = m_server.requestsFor("/busy");
    QCOMPARE(busy.size(), 2);
    // Times are taken by the server, from the first request to its repetition. The measured gap is
    // shown if the test fails.
    QVERIFY2(busy[1].atMs - busy[0].atMs >= 200, qPrintable(QString::number(busy[1].atMs - busy[0].atMs)));
    // Besides the request already on its way with the first, nothing reached the host meanwhile.
    int duringWait = 0;
    for (const Request &request : m_server.requests()) {
        // Both ends are left out, so neither the first request nor one sent exactly when the wait
        // ends is counted.
        if (request.host == 3 && request.atMs > busy[0].atMs && request.atMs < busy[0].atMs + 200)
            ++duringWait;
    }
    QVERIFY2(duringWait <= 1, qPrintable(QString::number(duringWait)));
    // The date was in the past, so the host was asked again; the Ok above came from this second
    // request.
    QCOMPARE(m_server.requestsFor("/busydate").size(), 2);
}

// A 500 that mends: tried again once, after the other links have been asked, and no sooner than
// the second-try delay.
void TestLinkCheck::serverErrorIsTriedAgainAfterTheOthers()
{
    // The eight /wait links share one host, which takes two at a time. At 150 ms each, the last
    // pair is asked only after about 450 ms, well past the 100 ms second-try delay. A second try
    // that minded only the delay would therefore come too early and be noticed below.
    QStringList links = {m_server.url(6, "/flaky")};
    for (int i = 0; i < 8; ++i)
        links.append(m_server.url(7, QStringLiteral("/wait?%1").arg(i)));
    std::vector<LinkEntry> entries = entriesFor(links);
    QVERIFY(runCheck(entries, quickSettings()));
    QCOMPARE(entries[0].result.linkClass, LinkClass::Ok);
    QCOMPARE(entries[0].result.status, 200);

    const QList<Request> flaky = m_server.requestsFor("/flaky");
    QCOMPARE(flaky.size(), 3);   // HEAD 500, GET 500, then the second try
    QCOMPARE(flaky[2].method, QByteArray("GET"));
    // The delay counts from the GET, the last request of the first try.
    QVERIFY(flaky[2].atMs - flaky[1].atMs >= 100);
    for (const Request &request : m_server.requests()) {
        if (request.path.startsWith("/wait"))
            QVERIFY2(request.atMs <= flaky[2].atMs, "the second try came before another link was asked");
    }
}

// Two hosts with many links each and many hosts with a few: never more than 2 requests in flight
// to one host, nor more than 24 in all, as the server counts them.
void TestLinkCheck::limitsRequestsPerHostAndInAll()
{
    // The numbers make both limits bite. Hosts 8 and 9 have 30 links each, far more than two at a
    // time can clear quickly. With hosts 10 to 40 there are 33 hosts, which at two each would
    // allow 66 requests, so the limit of 24 in all is what holds them back.
    QStringList links;
    for (int i = 0; i < 30; ++i) {
        links.append(m_server.url(8, QStringLiteral("/wait?%1").arg(i)));
        links.append(m_server.url(9, QStringLiteral("/wait?%1").arg(i)));
    }
    for (int host = 10; host <= kHosts; ++host) {
        for (int i = 0; i < 3; ++i)
            links.append(m_server.url(host, QStringLiteral("/wait?%1").arg(i)));
    }
    std::vector<LinkEntry> entries = entriesFor(links);
    LinkCheckSettings settings;   // the program's own limits
    settings.timeoutMs = 5000;
    QVERIFY(runCheck(entries, settings, nullptr, 60000));
    for (const LinkEntry &entry : entries)
        QCOMPARE(entry.result.linkClass, LinkClass::Ok);
    // Equality is meant: it shows that the limits are kept and also that they are fully used. A
    // check that asked one link at a time would fail here.
    QCOMPARE(m_server.maxInFlightOfAnyHost(), 2);
    QCOMPARE(m_server.maxInFlight(8), 2);
    QCOMPARE(m_server.maxInFlight(), 24);
}

void TestLinkCheck::cancelStopsAtOnceAndKeepsWhatWasFound()
{
    TempRoot root;
    LinkStore store(LinkStore::pathIn(root.path()));
    QStringList links = {m_server.url(11, "/ok"), m_server.url(12, "/ok"), m_server.url(13, "/ok")};
    // Twenty slow links spread over hosts 14 to 17. With two in flight per host, eight are open at
    // once, the number waited for below.
    for (int i = 0; i < 20; ++i)
        links.append(m_server.url(14 + i % 4, QStringLiteral("/slow?%1").arg(i)));
    // No file is needed at this path; it serves as the key under which the results are kept.
    std::vector<LinkEntry> entries = entriesFor(links, QStringLiteral("/outline.cds"));

    LinkCheck check;
    LinkCheckSettings settings;
    // Longer than the 6000 ms of /slow, so the open requests end through cancel() and not through
    // a timeout of their own.
    settings.timeoutMs = 20000;
    check.setSettings(settings);
    check.setStore(&store);
    int answered = 0;
    connect(&check, &LinkCheck::entryChecked, this, [&answered] { ++answered; });
    QSignalSpy finished(&check, &LinkCheck::finished);
    check.start(entries);
    // Waits until the three quick links are reported and the slow ones are open, so cancel() meets
    // finished results and running requests together.
    QTRY_COMPARE_WITH_TIMEOUT(answered, 3, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_server.inFlight() >= 8, 5000);

    QElapsedTimer timer;
    timer.start();
    check.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 1000);
    QVERIFY(timer.elapsed() < 1000);
    // True marks the check as cancelled; runCheck takes the same argument as a failure.
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!check.running());
    // The requests in flight were dropped, and nothing more was asked.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.inFlight(), 0, 1000);
    const qsizetype asked = m_server.requests().size();
    // Time for a queued link to go out if the queue had survived. The count of requests must not
    // move.
    QTest::qWait(200);
    QCOMPARE(m_server.requests().size(), asked);
    // Links that were dropped are not reported, not even with a class of their own.
    QCOMPARE(answered, 3);

    // A second store is opened on the same file, so this reads what reached the disk and not what
    // the first one holds in memory.
    const QHash<QString, LinkResult> kept = LinkStore(store.path()).resultsFor(QStringLiteral("/outline.cds"));
    QCOMPARE(kept.size(), 3);
    QCOMPARE(kept.value(links[0]).linkClass, LinkClass::Ok);
}

// The results are kept per outline and link; an item whose link changed since has none, and the
// check never writes the outline file.
void TestLinkCheck::keptResultsAndChangedLinks()
{
    // The first and last item have the same link on purpose, to show how repeats are collected and
    // kept.
    LinksFixture fixture({m_server.url(15, "/ok"), m_server.url(15, "/moved301"), "/no/such/file.txt",
                          m_server.url(15, "/ok")});
    const QByteArray outlineBytes = fileBytes(fixture.outlineFile());
    {
        // The inner scope destroys this store before the next one opens the file, so the results
        // read below come from disk.
        LinkStore store(LinkStore::pathIn(fixture.root.path()));
        std::vector<LinkEntry> entries = OutlineLinks::collect(*fixture.document.model()->root(), fixture.key());
        // Collecting gives an entry per item, repeated links included; only the store brings them
        // down to one.
        QCOMPARE(entries.size(), size_t(4));
        QCOMPARE(entries[1].names, QStringList{"Item 1"});
        QVERIFY(runCheck(entries, quickSettings(), &store));
    }
    QCOMPARE(fileBytes(fixture.outlineFile()), outlineBytes);

    LinkStore store(LinkStore::pathIn(fixture.root.path()));
    QHash<QString, LinkResult> kept = store.resultsFor(fixture.key());
    QCOMPARE(kept.size(), 3);   // the same link twice is kept once
    QCOMPARE(kept.value(fixture.linkOf(0)).linkClass, LinkClass::Ok);
    QCOMPARE(kept.value(fixture.linkOf(1)).linkClass, LinkClass::Redirected);
    QCOMPARE(kept.value(fixture.linkOf(1)).finalAddress, m_server.url(15, "/ok"));
    QCOMPARE(kept.value(fixture.linkOf(1)).status, 200);
    // checkedAt is compared with the current time in UTC; the minute leaves room for a slow
    // machine.
    QVERIFY(kept.value(fixture.linkOf(1)).checkedAt.secsTo(QDateTime::currentDateTimeUtc()) < 60);
    QCOMPARE(kept.value(fixture.linkOf(2)).linkClass, LinkClass::Missing);

    fixture.document.setLink(fixture.item(0), m_server.url(15, "/ok?changed"));
    const std::vector<LinkEntry> now = OutlineLinks::collect(*fixture.document.model()->root(), fixture.key());
    // Results are found by the link's text, so a changed link has none without anything being
    // deleted.
    QVERIFY(!store.resultsFor(fixture.key()).contains(now[0].link));

    // The results of links the outline no longer has can go.
    store.keepOnly(fixture.key(), {fixture.linkOf(1), fixture.linkOf(2)});
    QCOMPARE(store.resultsFor(fixture.key()).size(), 2);

    // A damaged file is made afresh: the results are derived, nothing else is lost.
    writeBytes(LinkStore::pathIn(fixture.root.path()), QByteArray(4096, 'x'));
    LinkStore damaged(LinkStore::pathIn(fixture.root.path()));
    QVERIFY(damaged.resultsFor(fixture.key()).isEmpty());
    // Starting afresh is not reported as a problem, so the user sees only links that are not
    // checked.
    QVERIFY(damaged.problem().isEmpty());
}

void TestLinkCheck::keptResultsAreNeitherListedNorBackedUp()
{
    LinksFixture fixture({"/no/such/file.txt"});
    // Reads the entries from the saved file and not from the open document, unlike the tests that
    // use collect().
    std::vector<LinkEntry> entries = OutlineLinks::read(fixture.outlineFile());
    {
        LinkStore store(LinkStore::pathIn(fixture.root.path()));
        QVERIFY(runCheck(entries, quickSettings(), &store));
    }
    QVERIFY(QFileInfo::exists(LinkStore::pathIn(fixture.root.path())));
    // The listing of outlines and the backup go by the .cds ending, so the name of the store's
    // file must not have it.
    QVERIFY(!BackupRestore::endsInCds(LinkStore::fileName()));
    QVERIFY(OutlineTitles::titles({LinkStore::fileName(), QStringLiteral("Links.cds")}) ==
            QStringList{QStringLiteral("Links.cds")});
    TempRoot backup;
    // Each question the backup may ask is answered with yes, so it runs through without a dialog.
    BackupRestore backupRestore(fixture.root.path(), QStringLiteral("/"), [](const QString &) { return BackupRestore::Answer::Yes; });
    const BackupRestore::Summary summary = backupRestore.backupAll(backup.path());
    // Shows that the backup did copy something; without this, the missing store file below would
    // prove nothing.
    QVERIFY(summary.written.contains(QStringLiteral("Links.cds")));
    QVERIFY(!QFileInfo::exists(backup.file(LinkStore::fileName())));
}

void TestLinkCheck::updateLinkIsOneUndoStep()
{
    LinksFixture fixture({m_server.url(16, "/moved301"), m_server.url(16, "/ok"), m_server.url(16, "/moved308")});
    std::vector<LinkEntry> entries = OutlineLinks::collect(*fixture.document.model()->root(), fixture.key());
    QVERIFY(runCheck(entries, quickSettings()));
    // Steps already on the stack from building the fixture. Only the difference matters.
    const int steps = fixture.document.undoStack()->count();
    const QString before1 = fixture.linkOf(1);

    const std::vector<int> updated = LinkMending::updateLinks(fixture.document, entries);
    // The return value lists the indexes of the entries whose items were changed. Entry 1 was ok
    // and has no new address, so it is passed over.
    QCOMPARE(updated, (std::vector<int>{0, 2}));
    QCOMPARE(fixture.linkOf(0), m_server.url(16, "/ok"));
    QCOMPARE(fixture.linkOf(2), m_server.url(16, "/ok?moved"));
    QCOMPARE(fixture.linkOf(1), before1);
    QCOMPARE(ItemParts::description(*fixture.item(0)), QStringLiteral("Description 0"));
    // Two links changed, one step added, so a single undo brings both back.
    QCOMPARE(fixture.document.undoStack()->count(), steps + 1);
    QVERIFY(fixture.document.needsSave());

    fixture.document.undoStack()->undo();
    QCOMPARE(fixture.linkOf(0), m_server.url(16, "/moved301"));
    QCOMPARE(fixture.linkOf(2), m_server.url(16, "/moved308"));
    // The undo leads back to the saved state, so the document counts as unchanged again.
    QVERIFY(!fixture.document.needsSave());

    // An item whose link changed since the check is left as it is.
    fixture.document.setLink(fixture.item(0), QStringLiteral("https://example.org/new"));
    // The entries still hold the links as they were checked. Item 0 no longer has that link, so
    // its result doesn't apply and only item 2 is updated.
    QCOMPARE(LinkMending::updateLinks(fixture.document, entries), std::vector<int>{2});
    QCOMPARE(fixture.linkOf(0), QStringLiteral("https://example.org/new"));
}

// Walks through the window the way a user would. The order matters: each part builds on the
// results, the selection and the document state left by the one before.
void TestLinkCheck::windowChecksShowsAndMends()
{
    LinksFixture fixture({m_server.url(17, "/ok"), m_server.url(17, "/moved301"), m_server.url(17, "/gone404"),
                          m_server.url(18, "/moved308")});
    LinkCheckWindow window(fixture);
    window.setCheckSettings(quickSettings());
    window.show();
    LinkResultsModel &results = *window.results();
    // The rows are there before any check, one per item with a link, and without results there is
    // nothing to update.
    QCOMPARE(int(results.rows().size()), 4);
    QCOMPARE(results.row(0).result.linkClass, LinkClass::NotChecked);
    QVERIFY(!window.UpdateBtn->isEnabled());

    QTest::mouseClick(window.CheckBtn, Qt::LeftButton);
    QVERIFY(window.checking());
    QVERIFY(window.CancelBtn->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!window.checking(), 20000);
    // The bar ends at the number of links. The counts below leave out classes that have no links.
    QCOMPARE(window.ProgressBar->value(), 4);
    QCOMPARE(window.CountsLabel->text(), QStringLiteral("ok 1   redirected 2   broken 1"));
    QVERIFY(window.AgainBtn->isEnabled());

    // Sorted by class: ok, redirected, redirected, broken.
    window.ResultsView->sortByColumn(LinkResultsModel::ClassColumn, Qt::AscendingOrder);
    // rowAt() turns a view row into a row of the results. Sorting changes only the view, so
    // results.row(1) still belongs to item 1.
    QCOMPARE(results.row(window.rowAt(0)).result.linkClass, LinkClass::Ok);
    QCOMPARE(results.row(window.rowAt(3)).result.linkClass, LinkClass::Broken);
    window.ResultsView->sortByColumn(LinkResultsModel::HostColumn, Qt::DescendingOrder);
    QCOMPARE(results.row(window.rowAt(0)).link, m_server.url(18, "/moved308"));

    // Update Link on both redirected rows (and the broken one, which it leaves): one undo step.
    selectRow(window, 1);
    selectRow(window, 2);
    selectRow(window, 3);
    QVERIFY(window.UpdateBtn->isEnabled());
    const int steps = fixture.document.undoStack()->count();
    QTest::mouseClick(window.UpdateBtn, Qt::LeftButton);
    QCOMPARE(fixture.linkOf(1), m_server.url(17, "/ok"));
    QCOMPARE(fixture.linkOf(3), m_server.url(18, "/ok?moved"));
    QCOMPARE(fixture.linkOf(2), m_server.url(17, "/gone404"));
    QCOMPARE(fixture.document.undoStack()->count(), steps + 1);
    // The new address answered with 200 during the check, so the row shows ok at once, with no
    // further check.
    QCOMPARE(results.row(1).result.linkClass, LinkClass::Ok);

    // Undo: the old link is back, and shows what was found for it.
    fixture.document.undoStack()->undo();
    QCOMPARE(fixture.linkOf(1), m_server.url(17, "/moved301"));
    // Polled, because the window may take up the document's change only once the event loop runs.
    QTRY_VERIFY(rowWithLink(results, m_server.url(17, "/moved301")) >= 0);
    QCOMPARE(results.row(rowWithLink(results, m_server.url(17, "/moved301"))).result.linkClass,
             LinkClass::Redirected);

    // A double click asks for the item.
    QSignalSpy requested(&window, &LinkCheckWindow::itemRequested);
    window.ResultsView->sortByColumn(LinkResultsModel::ItemColumn, Qt::AscendingOrder);
    // Sorted by item, so view row 2 is "Item 2".
    const QModelIndex third = window.ResultsView->model()->index(2, LinkResultsModel::ItemColumn);
    const QPoint where = window.ResultsView->visualRect(third).center();
    // The plain click comes first, as with a real mouse. One signal in all shows that a single
    // click asks for nothing.
    QTest::mouseClick(window.ResultsView->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(window.ResultsView->viewport(), Qt::LeftButton, {}, where);
    QCOMPARE(requested.size(), 1);
    QCOMPARE(requested.first().at(0).toString(), fixture.key());
    // The position of the item in the outline, as indexes from the top level down; here the third
    // top-level item.
    QCOMPARE(requested.first().at(1).value<QList<int>>(), QList<int>{2});
    QCOMPARE(requested.first().at(2).toStringList(), QStringList{"Item 2"});

    // Check Again asks only for the link that failed.
    m_server.resetCounts();
    QTest::mouseClick(window.AgainBtn, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.checking(), 20000);
    for (const Request &request : m_server.requests())
        QCOMPARE(request.path, QByteArray("/gone404"));

    // Escape closes the window.
    QTest::keyClick(window.ResultsView, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void TestLinkCheck::windowReopenedShowsKeptResults()
{
    LinksFixture fixture({m_server.url(19, "/ok"), m_server.url(19, "/moved301"), "/no/such/file.txt"});
    {
        // The first window checks and is then destroyed. The second one never starts a check, so
        // the results it shows can only have been kept.
        LinkCheckWindow window(fixture);
        window.setCheckSettings(quickSettings());
        window.show();
        window.TimeoutBox->setValue(3);
        window.checkLinks();
        QTRY_VERIFY_WITH_TIMEOUT(!window.checking(), 20000);
        window.close();
    }
    LinkCheckWindow window(fixture);
    window.show();
    const LinkResultsModel &results = *window.results();
    QCOMPARE(int(results.rows().size()), 3);
    QCOMPARE(results.row(0).result.linkClass, LinkClass::Ok);
    QCOMPARE(results.row(1).result.linkClass, LinkClass::Redirected);
    QCOMPARE(results.row(1).result.finalAddress, m_server.url(19, "/ok"));
    QCOMPARE(results.row(2).result.linkClass, LinkClass::Missing);
    QCOMPARE(window.CountsLabel->text(), QStringLiteral("ok 1   redirected 1   missing 1"));

    // A link changed since it was checked shows as not checked.
    fixture.document.setLink(fixture.item(0), m_server.url(19, "/ok?other"));
    QTRY_COMPARE(results.row(0).link, m_server.url(19, "/ok?other"));
    QCOMPARE(results.row(0).result.linkClass, LinkClass::NotChecked);
    QVERIFY(!results.row(0).result.checked());
}

void TestLinkCheck::windowLocatesMissingFile()
{
    LinksFixture fixture({"/no/such/folder/report.pdf", m_server.url(20, "/ok")});
    // The same file name in another folder, as if the file had been moved there.
    const QString moved = fixture.root.file(QStringLiteral("report.pdf"));
    writeBytes(moved, "%PDF");
    LinkCheckWindow window(fixture);
    window.setCheckSettings(quickSettings());
    window.show();
    window.checkLinks();
    QTRY_VERIFY_WITH_TIMEOUT(!window.checking(), 20000);
    selectRow(window, 0);
    QVERIFY(window.LocateBtn->isEnabled());

    ScriptedDialogs dialogs;
    // The answer is set before the click, because the click itself opens the file dialog and needs
    // it at that moment.
    dialogs.answerFile(moved);
    const int steps = fixture.document.undoStack()->count();
    QTest::mouseClick(window.LocateBtn, Qt::LeftButton);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, ScriptedDialogs::Shown::OpenFile);
    // The link is written with the separators of the platform, while the path given to the dialog
    // uses forward slashes.
    QCOMPARE(fixture.linkOf(0), QDir::toNativeSeparators(moved));
    QCOMPARE(fixture.document.undoStack()->count(), steps + 1);
    // Ok straight after choosing the file, without another run of the check.
    QCOMPARE(window.results()->row(0).result.linkClass, LinkClass::Ok);
    fixture.document.undoStack()->undo();
    QCOMPARE(fixture.linkOf(0), QStringLiteral("/no/such/folder/report.pdf"));
}

void TestLinkCheck::commandLine()
{
    LinksFixture fixture({m_server.url(21, "/ok"), m_server.url(21, "/moved301"), m_server.url(21, "/gone404"),
                          "/no/such/file.txt", "mailto:someone@example.org"});
    Run run = vantrel({"--check-links", fixture.outlineFile()});
    // The broken and the missing link each count as a failure, which makes the exit status 1.
    QCOMPARE(run.status, 1);
    QVERIFY(run.err.isEmpty());
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    // Fields are divided by tabs: class, status, item name, link. A redirected link has its new
    // address as a fifth field.
    QCOMPARE(lines[0], QStringLiteral("ok\t200\tItem 0\t%1").arg(m_server.url(21, "/ok")));
    QCOMPARE(lines[1], QStringLiteral("redirected\t200\tItem 1\t%1\t%2")
                           .arg(m_server.url(21, "/moved301"), m_server.url(21, "/ok")));
    QCOMPARE(lines[2], QStringLiteral("broken\t404\tItem 2\t%1").arg(m_server.url(21, "/gone404")));
    QCOMPARE(lines[3], QStringLiteral("missing\t0\tItem 3\t/no/such/file.txt"));
    QCOMPARE(lines[4], QStringLiteral("not-checked\t0\tItem 4\tmailto:someone@example.org"));
    // The outline lies in a root folder's Files folder: its results are kept there.
    QCOMPARE(LinkStore(LinkStore::pathIn(fixture.root.path())).resultsFor(fixture.key()).size(), 5);

    // Nothing failed: 0. The timeout is the one given.
    LinksFixture fine({m_server.url(22, "/moved308"), m_server.url(22, "/forbidden"), "javascript:void(0)"});
    QCOMPARE(vantrel({"--check-links", fine.outlineFile()}).status, 0);
    LinksFixture slow({m_server.url(23, "/slow")});
    // The outline may also follow an equals sign, and the timeout may be a fraction of a second.
    // 0.3 s is far below the 6 s of /slow, and a timeout does count as a failure.
    run = vantrel({"--check-links=" + slow.outlineFile(), "--timeout", "0.3"});
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.startsWith(QLatin1String("timeout\t0\t")));
}

void TestLinkCheck::commandLineJson()
{
    LinksFixture fixture({m_server.url(24, "/moved301"), m_server.url(24, "/ok")});
    ItemValue deep;
    // The tab would split a field in the plain output; here it must come back unchanged from the
    // JSON.
    deep.name = QStringLiteral("Deep\tname");
    deep.link = m_server.url(24, "/ok");
    fixture.document.addItem(deep, fixture.item(1));
    // The command reads the outline from disk, so the added child has to be saved first.
    fixture.document.save(fixture.outlineFile());
    const Run run = vantrel({"--json", "--check-links", fixture.outlineFile(), "--timeout", "5"});
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One JSON object per line. The child has the same link as its parent and still gets a line of
    // its own.
    QCOMPARE(lines.size(), 3);
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    // QJsonObject gives its keys in sorted order, so this checks which keys there are, not the
    // order they were written in.
    QCOMPARE(first.keys(), (QStringList{"class", "final", "link", "path", "status"}));
    QCOMPARE(first.value("class").toString(), QStringLiteral("redirected"));
    QCOMPARE(first.value("status").toInt(), 200);
    QCOMPARE(first.value("final").toString(), m_server.url(24, "/ok"));
    QCOMPARE(first.value("path").toArray(), QJsonArray{"Item 0"});
    const QJsonObject third = QJsonDocument::fromJson(lines[2].toUtf8()).object();
    // The path runs from the top level down to the item. The child comes right after its parent,
    // which makes it the third line.
    QCOMPARE(third.value("path").toArray(), (QJsonArray{"Item 1", "Deep\tname"}));
    // The key is present for a link that was not redirected too, but with null as its value.
    QVERIFY(third.value("final").isNull());
}

// Status 2 stands for arguments that can't be used, 1 for arguments that are fine but name an
// outline that can't be read.
void TestLinkCheck::commandLineUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::newRow("no outline") << QStringList{"--check-links"} << 2;
    QTest::newRow("stray file") << QStringList{"--check-links", "a.cds", "b.cds"} << 2;
    QTest::newRow("timeout not a number") << QStringList{"--check-links", "a.cds", "--timeout", "soon"} << 2;
    QTest::newRow("timeout zero") << QStringList{"--check-links", "a.cds", "--timeout", "0"} << 2;
    QTest::newRow("unknown option") << QStringList{"--check-links", "a.cds", "--fast"} << 2;
    QTest::newRow("no such outline") << QStringList{"--check-links", "/no/such/outline.cds"} << 1;
}

// A run that can't start prints nothing on the output, so scripts reading it get no half results.
// The error is a single line, and for wrong arguments that line also shows how the option is used.
void TestLinkCheck::commandLineUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    const Run run = vantrel(arguments);
    QCOMPARE(run.status, status);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    if (status == 2)
        QVERIFY(run.err.contains(QLatin1String("--check-links OUTLINE.cds")));
}

// Creates the application object before the tests run; the windows and the event loop that the
// waits depend on need it. The moc file is included after it because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(TestLinkCheck)
#include "tst_linkcheck.moc"
