#pragma once

#include <QByteArray>
#include <QString>

// What a file's first bytes show it to be, whatever its name says: an import refuses a file that
// is plainly of another kind, naming what it looks like.
namespace FileContent {

enum class Kind { Binary, Opml, Xml, Bookmarks, HtmlPage, Text };

Kind kindOf(const QByteArray &bytes);
// "an OPML file", "binary data (not text)"…
QString described(Kind kind);

} // namespace FileContent
