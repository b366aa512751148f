/*
 * Carries one --find call from its arguments to the printed hits. run() lets parse() fill a
 * Request; a problem text in it ends the call with the usage before any folder is looked at.
 * Otherwise the index of the current folder is updated and searched, and each hit becomes one line
 * through jsonLine() or textLine(). Hits go to out and messages to err, so a reader of out sees
 * nothing but results.
 */
#include "cli/FindCommand.h"

#include "cli/CommandLine.h"
#include "search/IndexMaintainer.h"
#include "search/OutlineSearch.h"
#include "search/SearchQuery.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace FindCommand {

namespace {

const QLatin1String kFind("--find");
const QLatin1String kJson("--json");

struct Request
{
    QString query;
    bool json = false;
    QString problem;   // why the arguments make no search
};

// Stops at the first argument it does not know. --json may stand before or after the query, and
// when --find is given twice the later query replaces the earlier one.
Request parse(const QStringList &arguments)
{
    Request request;
    bool haveQuery = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == kFind) {
            if (i + 1 >= arguments.size()) {
                request.problem = QStringLiteral("--find needs the text to look for");
                return request;
            }
            // The next argument is the query, even when it starts with "-" (an exclusion).
            request.query = arguments[++i];
            haveQuery = true;
        } else if (argument.startsWith(kFind + QLatin1Char('='))) {
            // Cuts off "--find" (6 characters) and the equals sign, so "--find=rose" leaves
            // "rose". A lone "--find=" leaves an empty query, which the test after the loop
            // refuses.
            request.query = argument.mid(kFind.size() + 1);
            haveQuery = true;
        } else if (argument == kJson) {
            request.json = true;
        } else {
            request.problem = QStringLiteral("\"%1\" is not an option of --find (give the whole query as one "
                                             "argument, in quotes)")
                                  .arg(argument);
            return request;
        }
    }
    // Trimmed only for this test: the query is kept as it was typed. Blank text is sorted out
    // first so that it gets its own message and not the one about exclusions.
    if (!haveQuery || request.query.trimmed().isEmpty())
        request.problem = QStringLiteral("--find needs the text to look for");
    else if (!SearchQuery::parse(request.query).isSearchable())
        request.problem = QStringLiteral("the query has nothing to look for (exclusions alone find nothing)");
    return request;
}

// Escapes what JSON forbids inside a string and adds the quotes. Since line breaks are escaped
// too, an object never spreads over two output lines.
QString jsonString(const QString &text)
{
    QString result = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': result += QStringLiteral("\\\""); break;
        case '\\': result += QStringLiteral("\\\\"); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                result += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                result += c;
        }
    }
    return result + QLatin1Char('"');
}

// A place in the snippet in characters as most readers of JSON count them (a surrogate pair is one).
int codePointsBefore(const QString &text, int index)
{
    // Counts every UTF-16 unit except the second half of a pair. An index past the end of the text
    // gives the count of the whole text.
    int count = 0;
    for (int i = 0; i < index && i < text.size(); ++i) {
        if (!text.at(i).isLowSurrogate())
            ++count;
    }
    return count;
}

QString jsonLine(const SearchHit &hit)
{
    QStringList path;
    for (const QString &name : hit.path)
        path << jsonString(name);
    QStringList marks;
    for (const auto &[start, length] : hit.marks) {
        // The length is the difference of two converted ends, because a pair may also lie inside
        // the match. With one emoji before "rose", start 2 and length 4 become [1, 4].
        const int from = codePointsBefore(hit.snippet, start);
        marks << QStringLiteral("[%1, %2]").arg(from).arg(codePointsBefore(hit.snippet, start + length) - from);
    }
    // One arg() call with all five texts fills the places in a single pass. In a chain of calls, a
    // "%2" inside an outline's name would be taken for a place to fill.
    return QStringLiteral("{\"outline\": %1, \"path\": [%2], \"field\": %3, \"snippet\": %4, \"marks\": [%5]}")
        .arg(jsonString(hit.outline), path.join(QStringLiteral(", ")), jsonString(SearchFields::nameOf(hit.field)),
             jsonString(hit.snippet), marks.join(QStringLiteral(", ")));
}

QString textLine(const SearchHit &hit)
{
    return hit.outline + QLatin1Char('\t') + hit.path.join(QStringLiteral(" › ")) + QLatin1Char('\t')
           + SearchFields::nameOf(hit.field);
}

} // namespace

// Knows the same two forms of --find as parse(); a form added to one must be added to the other.
bool isFind(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == kFind || arguments[i].startsWith(kFind + QLatin1Char('=')))
            return true;
    }
    return false;
}

int run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const Request request = parse(arguments);
    if (!request.problem.isEmpty()) {
        err << "vantrel: " << request.problem << ". " << CommandLine::usage() << '\n';
        return CommandLine::UsageError;
    }
    const QString root = QDir::currentPath();
    // Tested before OutlineSearch is made, so that no index work starts in a folder that is not a
    // root.
    if (!QFileInfo(IndexMaintainer::filesFolder(root)).isDir()) {
        err << "vantrel: " << QDir::toNativeSeparators(root)
            << " is not a root folder (it has no Files folder): run --find in the folder that holds Files\n";
        return CommandLine::UsageError;
    }
    OutlineSearch search(root);
    // Comes before the search so that the hits reflect the outlines as they are now. A message it
    // leaves is only reported: the search still runs, and the exit status depends on the hits
    // alone.
    search.updateIndexNow();
    if (!search.message().isEmpty())
        err << "vantrel: " << search.message() << '\n';
    SearchRequest find;
    find.text = request.query;
    find.limit = 0;
    const SearchResults results = search.search(find);
    for (const SearchHit &hit : results.hits)
        out << (request.json ? jsonLine(hit) : textLine(hit)) << '\n';
    out.flush();
    return results.hits.empty() ? CommandLine::Failure : CommandLine::Success;
}

} // namespace FindCommand
