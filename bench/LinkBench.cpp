/*
 * Measures link checking on web links and on file links. For the web part a loopback server on its
 * own thread answers after delays computed from the link number, while the calling thread runs the
 * check window and a meter that records how long its event loop is held. The same delay function
 * feeds the server and the lower bound, so the two agree. The server is reached through blocking
 * queued calls while its thread runs, and its counters are read before that thread is stopped.
 */
#include "LinkBench.h"

#include "LoopbackHttpServer.h"

#include "document/ItemValue.h"
#include "document/OutlineDocument.h"
#include "links/LinkCheck.h"
#include "links/LinkCheckHost.h"
#include "links/LinkCheckWindow.h"
#include "links/LinkResultsModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <ctime>

namespace {

constexpr int kShortestMs = 50;
constexpr int kLongestMs = 2000;

// A spread of answer times that is the same on every run.
quint32 mix(quint32 value)
{
    value ^= value >> 16;
    value *= 0x7feb352dU;
    value ^= value >> 15;
    value *= 0x846ca68bU;
    value ^= value >> 16;
    return value;
}

int answerAfterMs(int link, int timeoutMs)
{
    // The mixing steps turn 0 into 0, so without the + 1 link 0 would land in the timeout branch
    // by construction.
    const quint32 hash = mix(quint32(link) + 1);
    if (hash % 20 == 0)
        return timeoutMs + 5000;   // past the timeout
    // The remainder by 20 has already chosen the timeouts, so the quotient picks the delay, from
    // 50 to 2000 ms inclusive. A hash of 12345 has remainder 5 and quotient 617, which gives 50 +
    // 617 = 667 ms.
    return kShortestMs + int(hash / 20 % quint32(kLongestMs - kShortestMs + 1));
}

class BenchHost : public LinkCheckHost
{
public:
    QString rootFolder() const override { return root.path(); }
    OutlineDocument &openDocument() override { return document; }

    QTemporaryDir root;
    OutlineDocument document;
};

// The clock counts the calling thread alone, so the server's thread does not show in it.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// How long the thread goes between turns of its event loop: a timer due every millisecond
// notes the longest gap, and the most processor time the thread used in one.
class HeldMeter
{
public:
    HeldMeter()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
    }
    // Takes both baselines before the ticker runs. The maxima are not reset, so use a new meter
    // for a new measurement.
    void start()
    {
        m_wall.start();
        m_cpu = threadCpuMs();
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }
    double heldMs = 0;
    double heldCpuMs = 0;

private:
    void tick()
    {
        // A free loop still shows about 1 ms, the ticker's own interval. A turn that blocks for 40
        // ms delays the tick and is noted as about 40.
        heldMs = qMax(heldMs, double(m_wall.nsecsElapsed()) / 1e6);
        const double cpu = threadCpuMs();
        heldCpuMs = qMax(heldCpuMs, cpu - m_cpu);
        m_cpu = cpu;
        m_wall.restart();
    }
    QTimer m_ticker;
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

} // namespace

namespace LinkBench {

// Needs hosts above zero. If the server cannot listen, the figures come back with the three inputs
// set and the rest at zero.
WebFigures measureWeb(int links, int hosts, int timeoutMs)
{
    WebFigures figures;
    figures.links = links;
    figures.hosts = hosts;
    figures.timeoutMs = timeoutMs;

    // The server answers on a thread of its own, so its work does not count as the window's.
    QThread serverThread;
    auto *server = new LoopbackHttpServer;
    server->setScript([timeoutMs](const LoopbackHttpServer::Request &request) {
        LoopbackHttpServer::Reply reply;
        // The link number is what follows the equals sign: "/page?n=7" gives 7.
        reply.delayMs = answerAfterMs(request.path.mid(request.path.indexOf('=') + 1).toInt(), timeoutMs);
        return reply;
    });
    server->moveToThread(&serverThread);
    // The server belongs to the other thread, so it is deleted through that thread's finish and
    // not from here.
    QObject::connect(&serverThread, &QThread::finished, server, &QObject::deleteLater);
    serverThread.start();
    bool listening = false;
    // The blocking call makes it valid to capture listening by reference: this thread waits until
    // the lambda has run.
    QMetaObject::invokeMethod(server, [&] { listening = server->listen(hosts); }, Qt::BlockingQueuedConnection);
    if (!listening) {
        serverThread.quit();
        serverThread.wait();
        return figures;
    }

    BenchHost host;
    double answersMs = 0;
    {
        ItemValue value;
        for (int i = 0; i < links; ++i) {
            value.name = QStringLiteral("Link %1").arg(i);
            value.link = server->url(1 + i % hosts, QStringLiteral("/page?n=%1").arg(i));
            host.document.addItem(value, nullptr);
            const int after = answerAfterMs(i, timeoutMs);
            // A link past the timeout is charged two timeouts: with 10000 ms it adds 20000 to the
            // sum.
            answersMs += after > timeoutMs ? 2.0 * timeoutMs : after;
        }
    }
    LinkCheckWindow window(host);
    // The box takes whole seconds, so timeoutMs should be a multiple of 1000 for the window and
    // the server's delays to agree.
    window.TimeoutBox->setValue(timeoutMs / 1000);
    window.show();
    QCoreApplication::processEvents();

    {
        // A three-second run with no check going on gives the baseline to read heldMs against.
        HeldMeter idle;
        QEventLoop wait;
        QTimer::singleShot(3000, &wait, &QEventLoop::quit);
        idle.start();
        wait.exec();
        idle.stop();
        figures.idleHeldMs = idle.heldMs;
    }
    HeldMeter meter;
    QElapsedTimer total;
    QEventLoop loop;
    QTimer poll;
    // The end of the check is noticed by polling, so totalMs can include up to about 50 ms of
    // waiting for the next poll.
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!window.checking())
            loop.quit();
    });
    total.start();
    window.checkLinks();
    // Taken before the meter starts, so the time checkLinks itself holds the thread is reported
    // here and not in heldMs.
    figures.startMs = double(total.nsecsElapsed()) / 1e6;
    meter.start();
    poll.start();
    loop.exec();
    figures.totalMs = double(total.nsecsElapsed()) / 1e6;
    meter.stop();
    figures.heldMs = meter.heldMs;
    figures.heldCpuMs = meter.heldCpuMs;
    // The summed delays shared among the links allowed at once: 40000 ms with a limit of 20 would
    // give 2000 ms.
    figures.lowerBoundMs = answersMs / LinkCheckSettings().total;

    for (const LinkEntry &entry : window.results()->rows()) {
        if (entry.result.linkClass == LinkClass::Timeout)
            ++figures.timeouts;
        else if (entry.result.linkClass != LinkClass::Ok)
            ++figures.notOk;
    }
    QMetaObject::invokeMethod(server, [&] {
        figures.maxInFlight = server->maxInFlight();
        figures.maxInFlightPerHost = server->maxInFlightOfAnyHost();
    }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return figures;
}

double measureFiles(const QString &folder, int links)
{
    QDir().mkpath(folder);
    std::vector<LinkEntry> entries(static_cast<size_t>(links));
    for (int i = 0; i < links; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("file%1.txt").arg(i));
        // Even numbers get an empty file and odd ones do not, so in a fresh folder half the links
        // lead nowhere.
        if (i % 2 == 0) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
        entries[size_t(i)].names = {QStringLiteral("Item %1").arg(i)};
        entries[size_t(i)].link = path;
    }
    LinkCheck check;
    QEventLoop loop;
    QObject::connect(&check, &LinkCheck::finished, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    // Starts after the files are made, so creating them is not part of the result.
    timer.start();
    check.start(entries);
    loop.exec();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace LinkBench
