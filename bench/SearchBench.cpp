/*
 * Writes generated outlines to a root folder and measures index building, searching, counting and
 * reindexing on them. The steps of measure depend on their order: the outlines must be saved
 * before the index is built, and the index must exist before the queries and the final change to
 * one outline. The contents come from seeded generators, so the same arguments give the same
 * items. Times are in milliseconds except where a figure is named in seconds.
 */
#include "SearchBench.h"

#include "document/ItemValue.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "search/IndexMaintainer.h"
#include "search/MemoryOutlines.h"
#include "search/OutlineSearch.h"
#include "search/SearchIndex.h"
#include "search/SearchQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace SearchBench {

namespace {

// Some of the typed queries in measure spell the accented words here without their accents, such
// as "naive facade".
const QStringList kWords = {
    "garden", "rose", "tulip", "kitchen", "recipe", "coffee", "machine", "project", "planner", "meeting",
    "budget", "holiday", "picture", "library", "bookmark", "article", "science", "history", "music", "concert",
    "travel", "station", "mountain", "river", "forest", "village", "market", "bakery", "café", "crème",
    "brûlée", "naïve", "façade", "über", "smörgåsbord", "piñata", "résumé", "jalapeño", "fiancée", "doppelgänger",
    "invoice", "contract", "customer", "supplier", "warehouse", "delivery", "schedule", "reminder", "birthday",
    "anniversary", "insurance", "mortgage", "pension", "doctor", "dentist", "pharmacy", "vitamin", "exercise",
    "running", "cycling", "swimming", "football", "tennis", "chess", "puzzle", "novel", "poetry", "theatre",
};

// Words are drawn independently, so one can occur twice in a result.
QString words(QRandomGenerator &random, int count)
{
    QStringList chosen;
    for (int i = 0; i < count; ++i)
        chosen << kWords[int(random.bounded(kWords.size()))];
    return chosen.join(QLatin1Char(' '));
}

ItemValue itemValue(QRandomGenerator &random, int number)
{
    ItemValue value;
    QString name = words(random, 2) + QStringLiteral(" %1").arg(number);
    name[0] = name[0].toUpper();
    value.name = name;
    value.description = words(random, 6);
    if (number % 3 == 0)
        value.comments = words(random, 8) + QLatin1Char('\n') + words(random, 5);
    if (number % 7 == 0)
        value.link = QStringLiteral("https://example.org/%1/%2").arg(kWords[number % kWords.size()]).arg(number);
    return value;
}

// An outline of `items` items up to 12 levels deep, saved through the document.
void writeOutline(const QString &path, int items, unsigned seed)
{
    QRandomGenerator random(seed);
    OutlineDocument document;
    std::vector<const OutlineItem *> parents;   // the item last added at each depth
    for (int i = 0; i < items; ++i) {
        // Rolls 0 to 3 go one level deeper, 4 to 7 add a sibling and 8 or 9 climb one to three
        // levels, since the upper bound of 4 is exclusive. At the deepest level 0 to 3 add a
        // sibling too, and the first item is put at depth 1 whatever the roll.
        const int roll = int(random.bounded(10));
        int depth = int(parents.size());
        if (depth == 0 || (roll < 4 && depth < OutlineDocument::MaxLevels))
            ++depth;
        else if (roll >= 8)
            depth = std::max(1, depth - int(random.bounded(1, 4)));
        // Shrinking forgets the branches that were left. From depth 5 with a climb of 3, two
        // entries remain: parents[0] is the parent and parents[1] is replaced by the new item.
        parents.resize(size_t(depth));
        const OutlineItem *parent = depth > 1 ? parents[size_t(depth - 2)] : nullptr;
        // The stored pointers are used for later items, so this relies on items staying in place
        // while others are added.
        parents[size_t(depth - 1)] = document.addItem(itemValue(random, i), parent);
    }
    document.save(path);
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes a copy because it sorts. The index is rounded down: ten values at 0.95 give 9.5 and so
// index 9, the largest. The min keeps a fraction of 1 inside the list.
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// Recent writes may still sit in the write-ahead log, so its size counts as well. A file that does
// not exist adds 0.
qint64 sizeOfIndex(const QString &root)
{
    qint64 bytes = 0;
    for (const QString &suffix : {QString(), QStringLiteral("-wal")})
        bytes += QFileInfo(SearchIndex::pathIn(root) + suffix).size();
    return bytes;
}

} // namespace

Figures measure(const QString &rootFolder, int outlines, int itemsPerOutline)
{
    Figures figures;
    figures.outlines = outlines;
    figures.itemsPerOutline = itemsPerOutline;
    const QString files = IndexMaintainer::filesFolder(rootFolder);
    QDir().mkpath(files);
    QElapsedTimer timer;
    timer.start();
    qint64 outlineBytes = 0;
    for (int i = 0; i < outlines; ++i) {
        // Two digits with a leading zero: the first file is Outline01.cds, the name the last step
        // opens again.
        const QString path = QDir(files).filePath(QStringLiteral("Outline%1.cds").arg(i + 1, 2, 10, QLatin1Char('0')));
        // A seed per outline gives the files different contents.
        writeOutline(path, itemsPerOutline, 100 + unsigned(i));
        outlineBytes += QFileInfo(path).size();
    }
    figures.writeSeconds = msSince(timer) / 1000;
    figures.outlineMegabytes = double(outlineBytes) / 1e6;

    // The whole index, from nothing.
    SearchIndex::removeFiles(SearchIndex::pathIn(rootFolder));
    {
        IndexMaintainer maintainer(rootFolder, std::make_shared<MemoryOutlines>());
        timer.restart();
        // The clock runs over update alone; creating the maintainer is left out, and the index
        // size is read after it has been destroyed.
        maintainer.update();
        figures.buildSeconds = msSince(timer) / 1000;
    }
    figures.indexMegabytes = double(sizeOfIndex(rootFolder)) / 1e6;

    // Queries typed one key at a time, each prefix searched as the window searches it.
    OutlineSearch search(rootFolder);
    const QStringList typed = {"garden planne", "crème brûlée", "example.org/", "smorgasbord ", "Rose 31415",
                               "tulip coffee", "naive facade", "pension 7", "library musi", "-rose forest"};
    std::vector<double> keystrokes, counts, shortCounts;
    SearchIndex index(SearchIndex::pathIn(rootFolder), SearchIndex::Opening::Existing);
    // The first round warms the caches for the keystrokes, which are recorded in the second one.
    // The count times are taken from both rounds.
    for (int round = 0; round < 2; ++round) {
        for (const QString &query : typed) {
            // "garden planne" has 13 characters, so its longest prefix here is "garden plann" with
            // 12.
            for (int length = 1; length <= std::min<int>(12, int(query.size())); ++length) {
                SearchRequest request;
                request.text = query.left(length);
                timer.restart();
                const SearchResults results = search.search(request);
                const double ms = msSince(timer);
                if (round == 1) {
                    keystrokes.push_back(ms);
                    if (ms > figures.firstHitsWorst) {
                        figures.firstHitsWorst = ms;
                        figures.worstLength = length;
                    }
                }
                // The count is timed by itself on a separate SearchIndex, and goes to counts from
                // three characters on and to shortCounts below that.
                const SearchQuery parsed = SearchQuery::parse(request.text);
                timer.restart();
                index.count(parsed, {});
                (length >= 3 ? counts : shortCounts).push_back(msSince(timer));
                Q_UNUSED(results);
            }
        }
    }
    figures.firstHitsP95 = percentile(keystrokes, 0.95);
    figures.countP95 = percentile(counts, 0.95);
    figures.shortCountP95 = percentile(shortCounts, 0.95);

    // One outline changed and saved: its rows are brought up to date off the calling thread.
    {
        const QString path = QDir(files).filePath(QStringLiteral("Outline01.cds"));
        OutlineDocument document;
        document.load(path);
        // Needs at least one item in the outline, as topItem(0) is what gets renamed.
        document.setName(document.model()->topItem(0), QStringLiteral("Renamed for the benchmark"));
        document.save(path);
        QEventLoop loop;
        // Connected before outlineSaved is called, so the signal cannot come before there is a
        // receiver.
        QObject::connect(&search, &OutlineSearch::indexUpdated, &loop, &QEventLoop::quit);
        // Ends the wait after ten minutes if no signal comes; reindexDone then shows about 600000.
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        timer.restart();
        search.outlineSaved(path);
        // Read as soon as the call returns, this is how long the caller was held. reindexDone goes
        // on from the same start, so it includes this time.
        figures.reindexHeld = msSince(timer);
        loop.exec();
        figures.reindexDone = msSince(timer);
    }
    return figures;
}

} // namespace SearchBench
