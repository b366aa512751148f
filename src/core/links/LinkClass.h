#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the link check found out about one link. The words are those the command line prints
// and the kept results store.
enum class LinkClass {
    Ok,            // answered; a temporary redirect is ok too
    Redirected,    // moved for good (301, 308): the final address replaces it
    Broken,        // 404, 410, another 4xx, or a server error twice
    Blocked,       // 403 or a challenge page: needs a look in a browser, not broken
    Timeout,       // no answer within the timeout, twice
    Unreachable,   // connection refused or reset
    HostGone,      // the host name does not resolve
    TlsError,      // the secure connection failed
    RateLimited,   // the host asked to wait longer than the check waits
    Missing,       // a file link to a file or folder that is not there
    NotChecked,    // a kind of link the check does not follow, or not checked yet
};

namespace LinkClasses {

QString word(LinkClass linkClass);
std::optional<LinkClass> fromWord(const QString &word);
// Every class, in the order above.
const QList<LinkClass> &all();
// The classes that make the command line fail and that "Check again" checks again.
bool isFailure(LinkClass linkClass);
// The classes "Check again" takes: the failures and the links a host asked to wait for.
bool isWorthCheckingAgain(LinkClass linkClass);

} // namespace LinkClasses
