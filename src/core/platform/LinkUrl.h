#pragma once

#include <QString>
#include <QUrl>

// The URL an item's link stands for.
namespace LinkUrl {

// A local path (Windows style "C:\…", "\\server\…", or "/…") becomes a file URL, a link with a
// scheme stays as it is; anything else is a name relative to the root folder when that file
// exists, or a web address when it is a dotted host name ("www.example.com" opens as http, which the site may move on to https).
// Empty for an empty link and for a text that is none of these ("a b c", "$(touch x)").
QUrl forLink(const QString &link);

// "www.example.com", "example.org/page": a web address written without "https://".
bool isWebAddressWithoutScheme(const QString &link);

// Why the link cannot be opened, for a message ("" when it can be handed to the desktop, or is
// empty): not an address, a file that does not exist, or a kind of link that is refused because
// it can run code or pass for another site ("javascript:", "vbscript:", "data:").
QString problem(const QString &link);

} // namespace LinkUrl
