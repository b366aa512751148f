#pragma once

#include <QString>
#include <QUrl>

// The URL an item's link stands for.
namespace LinkUrl {

// A local path (Windows style "C:\…", "\\server\…", or "/…") becomes a file URL, a link with a
// scheme stays as it is; anything else is a name relative to the root folder when that file
// exists, and otherwise a web address ("www.example.com"). Empty for an empty link.
QUrl forLink(const QString &link);

} // namespace LinkUrl
