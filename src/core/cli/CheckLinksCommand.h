#pragma once

#include <QStringList>

class QTextStream;

// vantrel --check-links OUTLINE [--json] [--timeout S]
//
// Checks every link of the outline file and prints one line per item link, in the outline's
// order: class, status, the item's name path, the link and, for a redirect, the final address,
// tab-separated; with --json one object per line. Exit status 0 when no link failed, 1 when one
// is broken, timed out, unreachable, its host gone, its TLS failed or its file missing (or the
// outline cannot be read), 2 for wrong arguments. Needs an application object; runs its event
// loop until the check is done. The outline file is only read. When it lies in the Files folder
// of a root folder, the results are kept in that root folder for the window to show.
namespace CheckLinksCommand {

bool isAsked(const QStringList &arguments);
int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
QString usage();
QString helpText();

} // namespace CheckLinksCommand
