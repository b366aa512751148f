#pragma once

#include <QString>

// The link check at scale: web links on many loopback hosts served by a server on a thread of
// its own, checked through the link check window; and the file links of a large outline.
namespace LinkBench {

struct WebFigures
{
    int links = 0;
    int hosts = 0;
    int timeoutMs = 0;
    double totalMs = 0;          // from "Check Links" to the last result
    double lowerBoundMs = 0;     // the time the answers alone take with the limit in all
    double startMs = 0;          // "Check Links" itself: listing the links and starting
    double heldMs = 0;           // after that, the longest the window's thread went without turning its loop
    double heldCpuMs = 0;        // and the most processor time the thread spent between two turns
    double idleHeldMs = 0;       // the longest gap with the window idle, before: what the machine adds
    int timeouts = 0;
    int notOk = 0;               // links that were neither ok nor timeout (there should be none)
    int maxInFlight = 0;         // as the server counted them
    int maxInFlightPerHost = 0;
};

// `links` links spread over `hosts` hosts; each answers after 50 ms to 2 s, one in twenty only
// after the timeout.
WebFigures measureWeb(int links, int hosts, int timeoutMs);
// The milliseconds until every file link of `links` items (half of them to files that exist)
// is checked.
double measureFiles(const QString &folder, int links);

} // namespace LinkBench
