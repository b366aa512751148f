#pragma once

#include <QString>
#include <QUrl>

// Links as pages and bookmark files need them: addresses a browser follows.
namespace LinkAddress {

// The address of a link: a web address stays as it is, a local path becomes a file URL.
QUrl forLink(const QString &link);
// The address for a page's href, or "" when the link should not be followed from a page
// (a script, or nothing that makes an address). A web address stays as written; a local path
// becomes an encoded file URL.
QString href(const QString &link);

} // namespace LinkAddress
