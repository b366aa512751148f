// Measures how Vantrel copes with large outlines: start-up of the real program with a large
// start-up outline, its peak memory and its quit, save, load, "Add Item", selection, find, the
// printed report, importing a folder and memory, each against a reference where one exists.
// Run with `make bench`; prints one line per figure, each target line saying whether it is met.
#include "LaunchBench.h"
#include "LinkBench.h"
#include "RawSqlite.h"
#include "SearchBench.h"
#include "SyntheticOutline.h"

#include "app/TOutline1.h"
#include "platform/Clock.h"
#include "document/RecoveryCopy.h"
#include "document/OutlineDocument.h"
#include "import/DirectoryView.h"
#include "import/TImport1.h"
#include "print/OutlineReport.h"
#include "print/PdfCanvas.h"
#include "document/OutlineFinder.h"
#include "document/OutlineModel.h"
#include "outline/FindBar.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"
#include "platform/ScriptedDialogs.h"
#include "storage/RecordTable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTextStream>
#include <QAction>
#include <QTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

QTextStream out(stdout);
bool allMet = true;

double medianMs(int runs, const std::function<void()> &work, const std::function<void()> &before = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QString verdict(bool met)
{
    allMet = allMet && met;
    return met ? QStringLiteral("met") : QStringLiteral("NOT MET");
}

QString figureLine(const QString &what, double value, const QString &unit)
{
    return QStringLiteral("%1: %2 %3").arg(what, -38).arg(value, 9, 'f', 2).arg(unit, -5);
}

// A figure, with its ratio to a reference when there is one, and whether the ratio keeps to its limit.
void report(const QString &what, double value, const QString &unit, double reference = -1, double limit = -1)
{
    QString line = figureLine(what, value, unit);
    if (reference > 0) {
        const double ratio = value / reference;
        line += QStringLiteral("   reference %1 %2   ratio %3").arg(reference, 9, 'f', 2).arg(unit).arg(ratio, 5, 'f', 2);
        if (limit > 0)
            line += QStringLiteral("   target <= %1: %2").arg(limit).arg(verdict(ratio <= limit));
    }
    out << line << Qt::endl;
}

// A figure with a limit of its own.
void reportAbsolute(const QString &what, double value, const QString &unit, double limit)
{
    out << figureLine(what, value, unit)
        << QStringLiteral("   target <= %1 %2: %3").arg(limit).arg(unit, verdict(value >= 0 && value <= limit))
        << Qt::endl;
}

void paintOnce(TOutline1 &window)
{
    QCoreApplication::processEvents();
    window.TreeView1->viewport()->grab();
}

// A root folder for one window, as the program's working directory.
struct Root
{
    QTemporaryDir dir;
    Root() { QDir::setCurrent(dir.path()); }
    QString file(const QString &name) const { return dir.filePath(name); }
};

const OutlineItem *deepestLastItem(OutlineTreeView *tree)
{
    const OutlineItem *item = tree->outline()->topItem(tree->Count() / 2);
    while (item->count() > 0)
        item = item->child(item->count() / 2);
    return item;
}

// A measured window's changes are dropped, not saved, and its recovery copy goes with them, so
// the next window does not start by recovering this one's outline.
void dropChanges(TOutline1 &window)
{
    window.document().clear();
}

struct SizeFigures
{
    double save = 0, saveHeld = 0, saveRef = 0, load = 0, loadRef = 0, add = 0, select = 0, recovery = 0,
           recoveryWritten = 0;
};

// The recovery copy the unsaved changes are kept in (written after structural changes, at most
// once a second, and within the recovery interval after other changes): how long the window is
// held by a write, and how long until the copy is on disk.
void measureRecovery(TOutline1 &window, SizeFigures &figures)
{
    RecoveryCopy &copy = window.recoveryCopy();
    std::vector<double> held, written;
    for (int i = 0; i < 5; ++i) {
        copy.find();   // waits for a write under way
        QElapsedTimer timer;
        timer.start();
        copy.update();
        held.push_back(double(timer.nsecsElapsed()) / 1e6);
        copy.find();
        written.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(held.begin(), held.end());
    std::sort(written.begin(), written.end());
    figures.recovery = held[held.size() / 2];
    figures.recoveryWritten = written[written.size() / 2];
}

// A save of the window's outline to path, and plain SQLite writing the same rows. The two take
// turns, so that a machine busy with other work weighs on both alike.
void measureSave(TOutline1 &window, const QString &path, int items, SizeFigures &figures, int runs = 3)
{
    window.SaveOutlineFile(path);
    const RawSqlite::Rows rows = RawSqlite::readAll(path);
    const QString refPath = QFileInfo(path).absolutePath() + QStringLiteral("/Reference%1.sqlite").arg(items);
    std::vector<double> saves, references;
    for (int i = 0; i < runs; ++i) {
        saves.push_back(medianMs(1, [&] { window.SaveOutlineFile(path); }));
        references.push_back(medianMs(1, [&] { RawSqlite::writeAll(refPath, rows); }));
    }
    std::sort(saves.begin(), saves.end());
    std::sort(references.begin(), references.end());
    figures.save = saves[saves.size() / 2];
    figures.saveRef = references[references.size() / 2];

    // Save and Ctrl+S write a large outline on a worker thread: the window is held while the
    // state to write is taken.
    OutlineDocument &document = window.document();
    figures.saveHeld = medianMs(runs, [&] { document.saveInBackground(path); }, [&] { document.waitForSave(); });
    document.waitForSave();
}

SizeFigures measureSize(int items, const QStringList &photos, const QString &folder)
{
    SizeFigures figures;
    TOutline1 window;
    window.show();
    window.FormShow();
    SyntheticOutline::build(window, items, photos);
    const QString path = folder + QStringLiteral("/Bench%1.cds").arg(items);
    measureSave(window, path, items, figures);

    figures.load = medianMs(3, [&] {
        window.OpenDataFile(path);
        paintOnce(window);
    });
    figures.loadRef = medianMs(3, [&] { RawSqlite::readEveryValue(path); });

    OutlineTreeView *tree = window.TreeView1;
    const OutlineItem *target = deepestLastItem(tree);
    tree->select(target);
    paintOnce(window);
    window.Edit1->setText(QStringLiteral("Added"));
    figures.add = medianMs(7, [&] {
        window.TAddItmBtnClick();
        paintOnce(window);
    });
    measureRecovery(window, figures);

    std::vector<const OutlineItem *> choices;
    for (int i = 0; i < tree->Count() && choices.size() < 9; i += qMax(1, tree->Count() / 9))
        choices.push_back(tree->outline()->topItem(i));
    size_t next = 0;
    figures.select = medianMs(int(choices.size()), [&] {
        tree->select(choices[next++ % choices.size()]);
        paintOnce(window);
    });
    dropChanges(window);
    return figures;
}

// A camera photo of width x height pixels (about 12 megapixels for 4000 x 3000), as JPEG.
QString makeCameraPhoto(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(24));
            line[x] = qRgb((x * 200 / width + grain) & 0xFF, (y * 200 / height + grain) & 0xFF, ((x + y) / 16 + grain) & 0xFF);
        }
    }
    image.save(path, "JPEG", 92);
    return path;
}

// A JPEG photo of about `bytes` bytes, as a camera or a web page gives one.
QString makeJpegOfSize(const QString &path, qint64 bytes)
{
    for (int width = 400;; width += 40) {
        makeCameraPhoto(path, width, width * 3 / 4);
        if (QFileInfo(path).size() >= bytes)
            return path;
    }
}

// An outline of 10,000 items with a 150 KB JPEG photo in one item of twenty, saved by the window
// (which stores each photo as the program stores a chosen photo): its file's size and its load.
void measurePhotoOutline(const QString &folder)
{
    QDir().mkpath(folder);
    const QString jpeg = makeJpegOfSize(folder + QStringLiteral("/photo.jpg"), 150 * 1024);
    const QString written = folder + QStringLiteral("/Written.cds");
    const QString saved = folder + QStringLiteral("/Photos10000.cds");
    SyntheticOutline::writeFile(written, 10000, {jpeg});
    TOutline1 window;
    window.show();
    window.FormShow();
    window.OpenDataFile(written);
    window.SaveOutlineFile(saved);
    const double load = medianMs(3, [&] {
        window.OpenDataFile(saved);
        paintOnce(window);
    });
    out << figureLine(QStringLiteral("10000 items, 500 photos of 150 KB: file"),
                      double(QFileInfo(saved).size()) / (1024.0 * 1024.0), QStringLiteral("MB"))
        << QStringLiteral("   the photo file %1 KB").arg(QFileInfo(jpeg).size() / 1024) << Qt::endl;
    report(QStringLiteral("10000 items, 500 photos of 150 KB: load"), load, QStringLiteral("ms"));
    dropChanges(window);
}

struct PhotoFigures
{
    double blocked = 0; // the longest time the window's event loop did not run
    double shown = 0;   // until the item shows the photo
};

// "Select Photo" with a camera photo for an item of the outline file at path (whose file the
// choice writes at once): the window may be held up only briefly while the photo is made ready.
PhotoFigures measurePhotoChoice(ScriptedDialogs &dialogs, const QString &path, const QString &photo)
{
    TOutline1 window;
    window.show();
    window.FormShow();
    window.OpenDataFile(path);
    window.TreeView1->select(window.TreeView1->outline()->topItem(1));
    paintOnce(window);

    PhotoFigures figures;
    QElapsedTimer total, sinceTick;
    const auto tick = [&] {
        figures.blocked = qMax(figures.blocked, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    };
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, tick);
    ticker.start();
    dialogs.answerFile(photo);
    total.start();
    sinceTick.start();
    window.OpnPicBtnClick();
    while (window.photoPending())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    paintOnce(window);
    tick();
    figures.shown = double(total.nsecsElapsed()) / 1e6;
    if (!dialogs.warnings().isEmpty())
        out << "photo: " << dialogs.warnings().join(QLatin1Char('\n')) << Qt::endl;
    dropChanges(window);
    return figures;
}

struct FindFigures
{
    double index = 0, keystroke = 0, worst = 0;
};

// Find in the window: bringing the index up to date after an item was added (the whole index is
// built again; the find bar does it when it opens and after each change of the outline) and the
// keystrokes of typing words into the find bar, each with the matches found, the first selected
// and shown, and the tree painted.
FindFigures measureFind(int items, const QStringList &photos)
{
    FindFigures figures;
    TOutline1 window;
    window.show();
    window.FormShow();
    SyntheticOutline::build(window, items, photos);
    paintOnce(window);
    OutlineFinder *finder = window.findBar()->finder();
    ItemValue added;
    added.name = QStringLiteral("Added");
    figures.index = medianMs(5, [&] { finder->prepare(); }, [&] { window.document().addItem(added, nullptr); });

    window.showFindBar();
    QLineEdit *field = window.findBar()->FindEdit;
    std::vector<double> times;
    for (const QString &word : {QStringLiteral("item 3141"), QStringLiteral("second line"), QStringLiteral("e"),
                                QStringLiteral("example.org/page/2")}) {
        field->clear();
        paintOnce(window);
        for (int typed = 1; typed <= word.size(); ++typed) {
            QElapsedTimer timer;
            timer.start();
            field->setText(word.left(typed));
            paintOnce(window);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(times.begin(), times.end());
    figures.keystroke = times[times.size() / 2];
    figures.worst = times.back();
    window.findBar()->dismiss();
    dropChanges(window);
    return figures;
}

// The report of the outline file at path, printed to a PDF file.
double measurePrint(const QString &path, const QString &pdf)
{
    RecordTable table;
    table.setFileName(path);
    table.open();
    return medianMs(3, [&] {
        PdfCanvas canvas(pdf);
        OutlineReport report(canvas);
        report.setFontFactor(3);
        report.setFontName(QStringLiteral("Arial"));
        report.PrintReport(table);
    });
}

// "Add Items" of a folder of `files` files through the import window, into an empty outline.
double measureImport(const QString &parent, int files)
{
    const QString folder = parent + QStringLiteral("/Import%1").arg(files);
    SyntheticOutline::makeImportFolder(folder, files);
    TOutline1 window;
    window.show();
    window.FormShow();
    TImport1 &import = window.importWindow();
    DirectoryView *view = import.DirectryView1;
    return medianMs(3, [&] {
        import.TAddItmBtnClick();
        paintOnce(window);
        if (window.TreeView1->outline()->totalCount() != files + 1)
            out << "import: " << window.TreeView1->outline()->totalCount() << " items instead of " << files + 1
                << Qt::endl;
    }, [&] {
        dropChanges(window);
        view->loadFolder(parent);
        QElapsedTimer wait;
        wait.start();
        QModelIndex entry;
        while (!(entry = view->entryOf(folder)).isValid() && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        view->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

// Runs in a child process: the peak resident memory an outline file adds once loaded.
qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Bytes of memory that loading the outline file into a document took at its peak.
int measureOutlineMemory(const QString &path)
{
    const qint64 before = statusKb("VmRSS:");
    OutlineDocument document;
    document.load(path);
    out << (statusKb("VmHWM:") - before) * 1024 << Qt::endl;
    return 0;
}

int measureMemory(const QString &path)
{
    Root root;
    TOutline1 window;
    window.show();
    window.FormShow();
    paintOnce(window);
    const qint64 before = statusKb("VmRSS:");
    window.OpenDataFile(path);
    paintOnce(window);
    const qint64 peak = statusKb("VmHWM:");
    out << (peak - before) * 1024 << Qt::endl;
    return 0;
}

// Start-up of the real program: an empty start and start-up outlines of 1,000 to 32,000 items,
// launched in turns so that a busy moment of the machine falls on all of them alike.
void measureLaunches(const QString &folder, const QStringList &photos)
{
    const int sizes[] = {0, 1000, 10000, 32000};
    constexpr int rounds = 5;
    std::vector<double> idle[4], quit[4], peak[4];
    for (int i = 0; i < 4; ++i)
        LaunchBench::prepareRoot(folder + QStringLiteral("/Start%1").arg(sizes[i]), sizes[i], photos);
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 4; ++i) {
            const LaunchBench::Figures figures =
                LaunchBench::launch(QCoreApplication::applicationFilePath(), QStringLiteral(VANTREL_PROGRAM),
                                    folder + QStringLiteral("/Start%1").arg(sizes[i]));
            if (!figures.ok)
                out << "start with " << sizes[i] << " items: the program did not start and quit cleanly" << Qt::endl;
            idle[i].push_back(figures.ok ? figures.idleMs : 1e9);
            quit[i].push_back(figures.ok ? figures.quitMs : 1e9);
            peak[i].push_back(figures.ok ? figures.peakMb : 1e9);
        }
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double empty = median(idle[0]);
    report(QStringLiteral("start to idle, empty"), empty, QStringLiteral("ms"));
    for (int i = 1; i < 4; ++i)
        report(QStringLiteral("start to idle, %1 items").arg(sizes[i]), median(idle[i]), QStringLiteral("ms"), empty,
               sizes[i] == 32000 ? 1.5 : -1);
    report(QStringLiteral("peak memory, empty start"), median(peak[0]), QStringLiteral("MB"));
    for (int i = 1; i < 3; ++i)
        report(QStringLiteral("peak memory, %1-item start").arg(sizes[i]), median(peak[i]), QStringLiteral("MB"));
    reportAbsolute(QStringLiteral("peak memory, 32000-item start"), median(peak[3]), QStringLiteral("MB"), 80);
    report(QStringLiteral("quit, empty"), median(quit[0]), QStringLiteral("ms"));
    reportAbsolute(QStringLiteral("quit after a 32000-item start"), median(quit[3]), QStringLiteral("ms"), 200);
}

// A top-level item with `subItems` described sub-items in the window's outline, expanded.
const OutlineItem *addBranch(TOutline1 &window, int subItems)
{
    OutlineDocument &document = window.document();
    window.updateItemStyle();
    document.model()->beginUpdate();
    ItemValue value;
    value.name = QStringLiteral("Branch");
    const OutlineItem *branch = document.addItem(value, nullptr);
    for (int i = 0; i < subItems; ++i) {
        value.name = QStringLiteral("Sub-item %1").arg(i);
        value.description = QStringLiteral("Description %1").arg(i);
        document.addItem(value, branch);
    }
    document.model()->endUpdate();
    window.TreeView1->ExpandAll();
    return branch;
}

// "Add Item" under an expanded, selected item with `children` children, in an outline of
// `items` items besides them (0: the branch alone).
double measureAddUnderWideItem(int children, int items = 0)
{
    TOutline1 window;
    window.show();
    window.FormShow();
    if (items > 0)
        SyntheticOutline::build(window, items, {});
    const OutlineItem *parent = addBranch(window, children);
    window.TreeView1->select(parent);
    paintOnce(window);
    window.Edit1->setText(QStringLiteral("Added"));
    const double ms = medianMs(7, [&] {
        window.TAddItmBtnClick();
        paintOnce(window);
    });
    dropChanges(window);
    return ms;
}

// Undo of deleting a branch of `items` items (an item and its sub-items), as Ctrl+Z does it,
// until the tree is painted again.
double measureUndoDelete(int items)
{
    TOutline1 window;
    window.show();
    window.FormShow();
    OutlineDocument &document = window.document();
    const OutlineItem *branch = addBranch(window, items - 1);
    paintOnce(window);
    const double ms = medianMs(
        5,
        [&] {
            window.undoAction()->trigger();
            paintOnce(window);
        },
        [&] {
            document.removeItem(branch);
            paintOnce(window);
        });
    dropChanges(window);
    return ms;
}

// The link check: 5,000 web links on 1,000 loopback hosts through the window, and the file
// links of 32,000 items.
void measureLinks(const QString &folder, int timeoutSeconds, int links = 5000, int hosts = 1000)
{
    const LinkBench::WebFigures web = LinkBench::measureWeb(links, hosts, timeoutSeconds * 1000);
    if (web.totalMs <= 0) {
        out << "link check: cannot listen on " << hosts << " loopback addresses" << Qt::endl;
        allMet = false;
        return;
    }
    reportAbsolute(QStringLiteral("link check, %1 links on %2 hosts").arg(links).arg(hosts), web.totalMs / 1000,
                   QStringLiteral("s"), 60);
    out << figureLine(QStringLiteral("link check, the answers' own time"), web.lowerBoundMs / 1000, QStringLiteral("s"))
        << QStringLiteral("   with %1 s timeouts tried twice, over 24 in flight; ratio %2")
               .arg(timeoutSeconds)
               .arg(web.totalMs / web.lowerBoundMs, 0, 'f', 2)
        << Qt::endl;
    out << figureLine(QStringLiteral("link check, Check Links (listing)"), web.startMs, QStringLiteral("ms"))
        << Qt::endl;
    out << figureLine(QStringLiteral("link check, window held"), web.heldMs, QStringLiteral("ms"))
        << QStringLiteral("   the same window idle: %1 ms (the machine's own)").arg(web.idleHeldMs, 0, 'f', 2)
        << Qt::endl;
    reportAbsolute(QStringLiteral("link check, window's own work in one turn"), web.heldCpuMs, QStringLiteral("ms"),
                   16);
    out << QStringLiteral("link check: %1 timeouts, %2 other failures; in flight at most %3 in all, %4 per host")
               .arg(web.timeouts)
               .arg(web.notOk)
               .arg(web.maxInFlight)
               .arg(web.maxInFlightPerHost)
        << Qt::endl;
    reportAbsolute(QStringLiteral("file links of 32000 items"), LinkBench::measureFiles(folder, 32000),
                   QStringLiteral("ms"), 1000);
}

} // namespace

// The search across ten outlines of 32,000 items (their index, keystrokes, counts and a re-index).
void measureSearch(const QString &rootFolder)
{
    const SearchBench::Figures search = SearchBench::measure(rootFolder);
    const QString outlines = QStringLiteral("%1 x %2 items").arg(search.outlines).arg(search.itemsPerOutline);
    out << figureLine(QStringLiteral("search: outline files written"), search.writeSeconds, QStringLiteral("s"))
        << QStringLiteral("   %1, %2 MB").arg(outlines).arg(search.outlineMegabytes, 0, 'f', 1) << Qt::endl;
    reportAbsolute(QStringLiteral("search: index built from nothing"), search.buildSeconds, QStringLiteral("s"), 30);
    reportAbsolute(QStringLiteral("search: index size / outline files"), search.indexMegabytes / search.outlineMegabytes,
                   QStringLiteral("x"), 6);
    reportAbsolute(QStringLiteral("search: keystroke, first 200 (p95)"), search.firstHitsP95, QStringLiteral("ms"), 50);
    out << figureLine(QStringLiteral("search: keystroke, slowest"), search.firstHitsWorst, QStringLiteral("ms"))
        << QStringLiteral("   at %1 characters").arg(search.worstLength) << Qt::endl;
    reportAbsolute(QStringLiteral("search: count from 3 characters (p95)"), search.countP95, QStringLiteral("ms"), 50);
    out << figureLine(QStringLiteral("search: count of 1-2 characters (p95)"), search.shortCountP95, QStringLiteral("ms"))
        << QStringLiteral("   off the window's thread; \"200+\" shown first") << Qt::endl;
    reportAbsolute(QStringLiteral("search: re-index after a save, held"), search.reindexHeld, QStringLiteral("ms"), 16);
    report(QStringLiteral("search: re-index after a save, done"), search.reindexDone, QStringLiteral("ms"));
}

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--launch-one") == 0)
        return LaunchBench::launchOne(argv[2], argv[3]);
    Clock::readTimeZoneOnce();   // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VantrelApplication app(argc, argv);
    ScriptedDialogs dialogs;   // no message box may stop the benchmark
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--memory"))
        return measureMemory(args[2]);
    if (args.size() == 3 && args[1] == QStringLiteral("--memory-outline"))
        return measureOutlineMemory(args[2]);
    if (args.size() == 3 && args[1] == QStringLiteral("--load")) {   // the document's load alone, to profile
        OutlineDocument document;
        out << medianMs(9, [&] { document.load(args[2]); }) << " ms" << Qt::endl;
        return 0;
    }
    if (args.size() == 3 && args[1] == QStringLiteral("--add")) {   // "Add Item" in a loaded outline, to profile
        Root root;
        TOutline1 window;
        window.show();
        window.FormShow();
        window.OpenDataFile(args[2]);
        paintOnce(window);
        window.TreeView1->select(deepestLastItem(window.TreeView1));
        paintOnce(window);
        window.Edit1->setText(QStringLiteral("Added"));
        for (int i = 0; i < 20; ++i) {
            window.TAddItmBtnClick();
            paintOnce(window);
        }
        dropChanges(window);
        return 0;
    }
    if (args.size() == 3 && args[1] == QStringLiteral("--select")) {   // selecting items of a loaded outline, to profile
        Root root;
        TOutline1 window;
        window.show();
        window.FormShow();
        window.OpenDataFile(args[2]);
        paintOnce(window);
        OutlineTreeView *tree = window.TreeView1;
        const double each = medianMs(60, [&, next = 0]() mutable {
            tree->select(tree->outline()->topItem(next++ * (tree->Count() / 9) % tree->Count()));
            paintOnce(window);
        });
        out << each << " ms" << Qt::endl;
        dropChanges(window);
        return 0;
    }
    if (args.size() == 2 && args[1] == QStringLiteral("--wide")) {   // "Add Item" under 5,000 sub-items, to profile
        Root root;
        out << measureAddUnderWideItem(5000) << " ms" << Qt::endl;
        return 0;
    }
    if (args.size() == 3 && args[1] == QStringLiteral("--print")) {   // the report of an outline file, to profile
        Root root;
        out << measurePrint(args[2], root.file(QStringLiteral("report.pdf"))) << " ms" << Qt::endl;
        return 0;
    }
    if (args.size() == 3 && args[1] == QStringLiteral("--find")) {   // searches in a loaded outline, to profile
        Root root;
        TOutline1 window;
        window.show();
        window.FormShow();
        window.OpenDataFile(args[2]);
        paintOnce(window);
        window.showFindBar();
        for (int i = 0; i < 10; ++i) {
            window.document().setDescription(window.document().model()->topItem(0), QString::number(i));
            for (const QString &word : {QStringLiteral("item 3141"), QStringLiteral("e")}) {
                window.findBar()->FindEdit->clear();
                for (int typed = 1; typed <= word.size(); ++typed) {
                    window.findBar()->FindEdit->setText(word.left(typed));
                    paintOnce(window);
                }
            }
        }
        dropChanges(window);
        return 0;
    }
    if (args.size() == 4 && args[1] == QStringLiteral("--write")) {   // an outline file to profile with
        SyntheticOutline::writeFile(args[3], args[2].toInt(), {});
        return 0;
    }
    if (args.size() == 4 && args[1] == QStringLiteral("--root")) {   // a root folder to start the program in
        const QString folder = QDir(args[3]).absolutePath();
        LaunchBench::prepareRoot(folder, args[2].toInt(),
                                 SyntheticOutline::makePhotos(folder + QStringLiteral("/photos"), 20));
        return 0;
    }

    Root root;
    const QStringList photos = SyntheticOutline::makePhotos(root.file(QStringLiteral("photos")), 20);
    const QString files = root.file(QStringLiteral("Files"));
    QDir().mkpath(files);
    out << "Vantrel benchmark, " << QThread::idealThreadCount() << " cores; medians of several runs" << Qt::endl;
    if (args.size() == 3 && args[1] == QStringLiteral("--save")) {   // only the save figures, to profile
        const int items = args[2].toInt();
        TOutline1 window;
        window.show();
        window.FormShow();
        SyntheticOutline::build(window, items, photos);
        SizeFigures figures;
        measureSave(window, files + QStringLiteral("/Bench%1.cds").arg(items), items, figures, 9);
        report(QStringLiteral("save %1 items").arg(items), figures.save, QStringLiteral("ms"), figures.saveRef);
        report(QStringLiteral("save %1 items, window held").arg(items), figures.saveHeld, QStringLiteral("ms"));
        dropChanges(window);
        return 0;
    }
    if (args.size() == 2 && args[1] == QStringLiteral("--search")) {   // only the search figures
        measureSearch(root.file(QStringLiteral("search")));
        return 0;
    }
    if (args.size() >= 2 && args[1] == QStringLiteral("--links")) {   // only the link check: [timeout s [links hosts]]
        measureLinks(root.file(QStringLiteral("links")), args.size() > 2 ? args[2].toInt() : 10,
                     args.size() > 4 ? args[3].toInt() : 5000, args.size() > 4 ? args[4].toInt() : 1000);
        return 0;
    }
    if (args.size() == 2 && args[1] == QStringLiteral("--start")) {   // only the start-up figures
        measureLaunches(root.file(QStringLiteral("launch")), photos);
        return 0;
    }
    measureLaunches(root.file(QStringLiteral("launch")), photos);

    SizeFigures at[3];
    const int sizes[3] = {1000, 10000, 32000};
    for (int i = 0; i < 3; ++i) {
        at[i] = measureSize(sizes[i], photos, files);
        report(QStringLiteral("save %1 items").arg(sizes[i]), at[i].save, QStringLiteral("ms"), at[i].saveRef,
               i == 2 ? 1.5 : -1);
        report(QStringLiteral("load %1 items").arg(sizes[i]), at[i].load, QStringLiteral("ms"), at[i].loadRef,
               i == 2 ? 2 : -1);
    }
    report(QStringLiteral("save 32000 items, window held"), at[2].saveHeld, QStringLiteral("ms"));
    report(QStringLiteral("add at 1000 items"), at[0].add, QStringLiteral("ms"));
    report(QStringLiteral("recovery copy of 1000 items, window held"), at[0].recovery, QStringLiteral("ms"));
    reportAbsolute(QStringLiteral("recovery copy of 32000 items, window held"), at[2].recovery, QStringLiteral("ms"),
                   16);
    report(QStringLiteral("recovery copy of 32000 items, on disk"), at[2].recoveryWritten, QStringLiteral("ms"));
    report(QStringLiteral("add at 32000 items"), at[2].add, QStringLiteral("ms"), at[0].add, 1.5);
    report(QStringLiteral("add under 5000 children, 32000 items"), measureAddUnderWideItem(5000, 32000),
           QStringLiteral("ms"), at[0].add, 1.5);
    report(QStringLiteral("undo of deleting 1000 items"), measureUndoDelete(1000), QStringLiteral("ms"));
    report(QStringLiteral("select at 1000 items"), at[0].select, QStringLiteral("ms"));
    report(QStringLiteral("select at 32000 items"), at[2].select, QStringLiteral("ms"), at[0].select, 1.5);
    measurePhotoOutline(root.file(QStringLiteral("photo-outline")));
    {
        const QString camera = makeCameraPhoto(root.file(QStringLiteral("camera.jpg")), 4000, 3000);
        const PhotoFigures photo = measurePhotoChoice(dialogs, files + QStringLiteral("/Bench32000.cds"), camera);
        reportAbsolute(QStringLiteral("photo of 12 MP, window held up"), photo.blocked, QStringLiteral("ms"), 500);
        report(QStringLiteral("photo of 12 MP, shown after"), photo.shown, QStringLiteral("ms"));
    }

    const FindFigures find1k = measureFind(1000, photos);
    const FindFigures find32k = measureFind(32000, photos);
    out << figureLine(QStringLiteral("find index at 32000 items"), find32k.index, QStringLiteral("ms"))
        << QStringLiteral("   built again after items are added, removed or moved") << Qt::endl;
    report(QStringLiteral("find keystroke at 1000 items"), find1k.keystroke, QStringLiteral("ms"));
    {
        const bool met = find32k.worst < 50;
        allMet = allMet && met;
        out << figureLine(QStringLiteral("find keystroke at 32000 items"), find32k.keystroke, QStringLiteral("ms"))
            << QStringLiteral("   slowest %1 ms; target < 50 %2")
                   .arg(find32k.worst, 0, 'f', 2)
                   .arg(met ? QStringLiteral("met") : QStringLiteral("MISSED"))
            << Qt::endl;
    }

    const double print1k = measurePrint(files + QStringLiteral("/Bench1000.cds"), root.file(QStringLiteral("r1.pdf")));
    const double print10k = measurePrint(files + QStringLiteral("/Bench10000.cds"), root.file(QStringLiteral("r10.pdf")));
    report(QStringLiteral("print 1000 records to PDF"), print1k, QStringLiteral("ms"));
    report(QStringLiteral("print 10000 records to PDF"), print10k, QStringLiteral("ms"), print1k, 12);
    const double print32k = measurePrint(files + QStringLiteral("/Bench32000.cds"), root.file(QStringLiteral("r32.pdf")));
    report(QStringLiteral("print 32000 records to PDF"), print32k, QStringLiteral("ms"), print1k, 45);
    const double import500 = measureImport(root.file(QStringLiteral("import")), 500);
    const double import5000 = measureImport(root.file(QStringLiteral("import")), 5000);
    report(QStringLiteral("import 500 files"), import500, QStringLiteral("ms"));
    report(QStringLiteral("import 5000 files"), import5000, QStringLiteral("ms"), import500, 12);
    measureLinks(root.file(QStringLiteral("links")), 10);

    // Memory: a 32,000-item outline without photos, loaded in a fresh process: the outline
    // itself (the document's items), and the window showing it fully expanded (the tree view
    // keeps state of its own for every expanded row).
    {
        const QString path = files + QStringLiteral("/NoPhotos.cds");
        SyntheticOutline::writeFile(path, 32000, {});
        const auto bytesPerItem = [&path](const QString &mode) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {mode, path});
            child.waitForFinished(-1);
            const double bytes = QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble();
            return bytes > 0 ? bytes / 32000.0 : -1;
        };
        reportAbsolute(QStringLiteral("memory per loaded item, the outline"), bytesPerItem(QStringLiteral("--memory-outline")),
                       QStringLiteral("bytes"), 600);
        report(QStringLiteral("memory per loaded item, in the window"), bytesPerItem(QStringLiteral("--memory")),
               QStringLiteral("bytes"));
    }

    measureSearch(root.file(QStringLiteral("search")));

    out << (allMet ? "All targets met." : "Some targets NOT MET.") << Qt::endl;
    return 0;
}
