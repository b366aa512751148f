#pragma once

#include <QStringList>

class QTextStream;

// `vantrel --find QUERY [--json]`, run in a root folder: brings the search index of its outlines
// up to date, then prints every hit, one a line: the outline file's name, the item's path (names
// joined by " › ") and the field, tab-separated; with --json one object a line:
//   {"outline": "Garden.cds", "path": ["Roses", "Tools"], "field": "link", "snippet": "…", "marks": [[0, 4]]}
// ("marks": where the matches stand in the snippet, as [start, length] in characters).
// Exit status 0 with hits, 1 with none, 2 for wrong arguments or outside a root folder.
namespace FindCommand {

// Whether the arguments (the program's name first) ask for --find.
bool isFind(const QStringList &arguments);
int run(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace FindCommand
