#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens a link with the application the desktop associates with it, through Qt's desktop
// services (never a shell command line). Tests install a recorder instead.
namespace LinkOpener {

// A local path becomes a file URL; a web address or other URL stays as it is.
QUrl urlForLink(const QString &link);
// Returns false when the link is empty, has a problem (LinkUrl::problem), or the desktop refused
// it; `why` then says why (empty for an empty link).
bool open(const QString &link, QString *why = nullptr);

using Recorder = std::function<void(const QUrl &)>;
// While set, open() hands the URL to the recorder instead of the desktop.
void setRecorder(Recorder recorder);

} // namespace LinkOpener
