/*
 * Turns link classes into their words and back, and groups those that count as failures. The texts
 * stand in word() alone: fromWord() searches them by way of all(), so a new class needs a place in
 * both, or its word is not read back.
 */
#include "links/LinkClass.h"

namespace LinkClasses {

QString word(LinkClass linkClass)
{
    switch (linkClass) {
    case LinkClass::Ok: return QStringLiteral("ok");
    case LinkClass::Redirected: return QStringLiteral("redirected");
    case LinkClass::Broken: return QStringLiteral("broken");
    case LinkClass::Blocked: return QStringLiteral("blocked");
    case LinkClass::Timeout: return QStringLiteral("timeout");
    case LinkClass::Unreachable: return QStringLiteral("unreachable");
    case LinkClass::HostGone: return QStringLiteral("host-gone");
    case LinkClass::TlsError: return QStringLiteral("tls-error");
    case LinkClass::RateLimited: return QStringLiteral("rate-limited");
    case LinkClass::Missing: return QStringLiteral("missing");
    case LinkClass::NotChecked: return QStringLiteral("not-checked");
    }
    // Reached only by a value outside the enumeration; having no default case lets the compiler
    // warn of a class left out above.
    return QStringLiteral("not-checked");
}

const QList<LinkClass> &all()
{
    static const QList<LinkClass> classes = {
        LinkClass::Ok,       LinkClass::Redirected, LinkClass::Broken,   LinkClass::Blocked,
        LinkClass::Timeout,  LinkClass::Unreachable, LinkClass::HostGone, LinkClass::TlsError,
        LinkClass::RateLimited, LinkClass::Missing, LinkClass::NotChecked};
    return classes;
}

std::optional<LinkClass> fromWord(const QString &word)
{
    for (LinkClass linkClass : all()) {
        if (LinkClasses::word(linkClass) == word)
            return linkClass;
    }
    return std::nullopt;
}

bool isFailure(LinkClass linkClass)
{
    switch (linkClass) {
    case LinkClass::Broken:
    case LinkClass::Timeout:
    case LinkClass::Unreachable:
    case LinkClass::HostGone:
    case LinkClass::TlsError:
    case LinkClass::Missing:
        return true;
    // Ok and Redirected land here, and so do Blocked, RateLimited and NotChecked, which do not
    // show that the link is dead.
    default:
        return false;
    }
}

bool isWorthCheckingAgain(LinkClass linkClass)
{
    return isFailure(linkClass) || linkClass == LinkClass::RateLimited;
}

} // namespace LinkClasses
