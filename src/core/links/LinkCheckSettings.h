#pragma once

// How the link check goes about its work. The waits are in milliseconds; waitScale multiplies
// the waits a host asks for and the wait before a second try, so tests can run them quickly.
struct LinkCheckSettings
{
    static constexpr int DefaultTimeoutMs = 10000;

    int timeoutMs = DefaultTimeoutMs;   // until the answer's headers are in
    int perHost = 2;                     // requests in flight to one host
    int total = 24;                      // requests in flight in all
    int maxRedirects = 10;
    int retryDelayMs = 5000;             // a server error or timeout is tried again no sooner
    int maxRetryAfterMs = 60000;         // a longer wait asked for makes the link rate-limited
    int defaultRetryAfterMs = 5000;      // a 429 without Retry-After
    int maxRateLimitWaits = 3;           // waits for one link before it counts as rate-limited
    double waitScale = 1.0;

    int scaled(int ms) const { return int(ms * waitScale); }
};
