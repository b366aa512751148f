#pragma once

#include <QString>

// What an item's link names, and which texts an item may take as its link.
namespace ItemLink {

constexpr int MaxLength = 250;   // the width of a record's UrlPath field

enum class Kind {
    None,          // no link
    Web,           // a web address or another URL the desktop opens
    File,          // an existing file or folder
    MissingFile,   // a file or folder that no longer exists
};

// A file: URL or an absolute path (also one of Windows form) names a file; a relative name
// names one when it exists in the working folder (the root folder) and otherwise, as when it
// is opened, a web address ("www.example.org").
Kind kind(const QString &link);

// The link as a tooltip or the status bar shows it; a missing file says so.
QString shownText(const QString &link);

struct Checked
{
    QString link;    // the link to store; "" removes the item's link
    QString error;   // why the text was refused; "" when accepted
    bool accepted() const { return error.isEmpty(); }
};

// Accepts a web address (http, https with a host, mailto with an address; a host name such as
// "www.example.com" alone becomes https), an existing file or
// folder given by its absolute path, a file: URL or "~/…" (stored as the path), or nothing.
Checked check(const QString &text);

} // namespace ItemLink
