// Kills the program at random moments while a user changes an outline, starts it again and
// checks that the recovery copy brings back every change made more than one recovery interval
// before the kill.
//
//   vantrel_recovery_kill [rounds] [seconds]
//
// Each round works in a root folder of its own with an outline of 40 items. A child process runs
// the program's windows, as the program runs them, and changes the outline through them in
// random bursts and pauses: Add Item, Delete, drops, renames, description, comments, icon and
// photo edits, and now and then a Save. After each change it prints the time (the monotonic clock
// every process shares) and a digest of the whole outline. The parent kills it with SIGKILL at a
// random moment, then starts the program again in the same root folder, lets the recovery offer
// be answered with its default (Recover), and reads the outline shown. That outline must be the
// outline after one of the changes, and no change older than the interval may be missing. A
// recovered outline must need a save, and recovering must leave the outline file as it was.
//
// `seconds` is the recovery interval (VANTREL_RECOVERY_SECONDS for both processes; 3 by default,
// 30 in the program itself).
#include "app/TOutline1.h"
#include "document/ItemParts.h"
#include "document/OutlineDocument.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"
#include "document/RecoveryCopy.h"
#include "outline/OutlineTreeView.h"
#include "platform/ErrorReport.h"
#include "platform/ScriptedDialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

constexpr int kStartItems = 40;
constexpr int kMostItems = 150;

// Milliseconds of the monotonic clock, the same in every process.
qint64 now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

QString outlinePath(const QString &root)
{
    return root + QStringLiteral("/Files/Outline.cds");
}

// ---- What the outline holds ----

void describe(const OutlineItem &node, QString &out)
{
    for (int i = 0; i < node.count(); ++i) {
        const OutlineItem &item = *node.child(i);
        const ItemValue value = ItemParts::valueOf(item);
        out += QStringList{value.name, value.description, value.comments, value.link,
                           QString::number(value.iconType),
                           QStringLiteral("%1x%2").arg(value.photo.image().width()).arg(value.photo.image().height())}
                   .join(QChar(0x1F));
        out += QLatin1Char('(');
        describe(item, out);
        out += QLatin1Char(')');
    }
}

QString digest(const OutlineModel &model)
{
    QString text;
    describe(*model.root(), text);
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// ---- The root folder of a round ----

void prepareRoot(const QString &root)
{
    QDir().mkpath(root + QStringLiteral("/Files"));
    QDir().mkpath(root + QStringLiteral("/Pictures"));
    for (const auto &[name, color] : {std::pair{"red.png", Qt::red}, std::pair{"blue.png", Qt::blue}}) {
        QImage image(16 + int(color) % 7, 12, QImage::Format_RGB32);
        image.fill(color);
        image.save(root + QStringLiteral("/Pictures/") + QLatin1String(name));
    }
    OutlineDocument document;
    const OutlineItem *parent = nullptr;
    for (int i = 0; i < kStartItems; ++i) {
        ItemValue value;
        value.name = QStringLiteral("Item %1").arg(i);
        value.description = QStringLiteral("Described %1").arg(i);
        parent = document.addItem(value, i % 5 == 0 ? nullptr : parent);
    }
    document.save(outlinePath(root));
}

// ---- The child that works and is killed ----

class Worker
{
public:
    Worker(TOutline1 &window, ScriptedDialogs &dialogs, const QString &root)
        : m_window(window), m_dialogs(dialogs), m_root(root)
    {
    }

    void start()
    {
        m_dialogs.answerFile(outlinePath(m_root));
        m_window.OpenBtnClick();
        say(QStringLiteral("ready %1 %2").arg(now()).arg(digest(model())));
        next();
    }

private:
    OutlineModel &model() const { return *m_window.TreeView1->outline(); }
    int random(int bound) { return int(QRandomGenerator::global()->bounded(bound)); }

    // Bursts of changes, stretches of field edits only, and pauses longer than the interval.
    void next()
    {
        if (--m_left <= 0) {
            m_phase = random(3);
            m_left = 5 + random(40);
            if (m_phase == 2) {
                m_left = 1;
                QTimer::singleShot(random(int(2.5 * m_interval)), [this] { next(); });
                return;
            }
        }
        QTimer::singleShot(10 + random(250), [this] {
            ErrorReport::guarded(QStringLiteral("Changing"), [this] { change(); });
            next();
        });
    }

    const OutlineItem *anyItem()
    {
        std::vector<const OutlineItem *> items;
        collect(model().root(), items);
        return items.empty() ? nullptr : items[random(int(items.size()))];
    }
    static void collect(const OutlineItem *node, std::vector<const OutlineItem *> &items)
    {
        for (int i = 0; i < node->count(); ++i) {
            items.push_back(node->child(i));
            collect(node->child(i), items);
        }
    }
    void select(const OutlineItem *item)
    {
        m_window.UndoBtnClick();
        if (item)
            m_window.TreeView1->select(item);
    }

    void change()
    {
        const bool fieldsOnly = m_phase == 1;
        const int kind = fieldsOnly ? 4 + random(5) : random(10);
        const OutlineItem *item = anyItem();
        const int count = model().totalCount();
        if (!item || (kind == 0 && count < kMostItems)) {
            select(random(3) == 0 ? nullptr : item);
            m_window.Edit1->setText(QStringLiteral("New %1").arg(++m_made));
            m_window.Edit2->setText(QStringLiteral("added at %1").arg(now()));
            m_window.TAddItmBtnClick();
        } else if (kind <= 1) {
            select(item);
            m_window.TDelBtnClick();
        } else if (kind == 2) {
            emit m_window.TreeView1->itemDropped(item, random(4) == 0 ? nullptr : anyItem(), OutlineTreeView::DropZone::On);
        } else if (kind == 3) {
            m_window.renameItem(item, QStringLiteral("Renamed %1").arg(++m_made));
        } else if (kind == 4 || kind == 5) {
            select(item);
            m_window.Edit2->setText(QStringLiteral("Edited %1").arg(++m_made));
            m_window.Edit2Exit();
        } else if (kind == 6) {
            select(item);
            m_window.Memo1->setPlainText(QStringLiteral("Notes %1\nline two").arg(++m_made));
            m_window.Memo1Exit();
        } else if (kind == 7) {
            select(item);
            (m_window.RDICON1->isChecked() ? m_window.RDICON2 : m_window.RDICON1)->setChecked(true);
        } else if (kind == 8) {
            select(item);
            if (random(3) == 0) {
                m_window.ClosePicBtnClick();
            } else {
                m_dialogs.answerFile(m_root + (random(2) ? QStringLiteral("/Pictures/red.png")
                                                         : QStringLiteral("/Pictures/blue.png")));
                m_window.OpnPicBtnClick();
                // The photo is made ready off the window; the change is done when the item shows it.
                m_window.finishPhotoChoice();
            }
        } else {
            say(QStringLiteral("saving %1 %2").arg(now()).arg(digest(model())));
            m_dialogs.answerFile(outlinePath(m_root));
            m_window.TSaveBtnClick();
        }
        say(QStringLiteral("change %1 %2").arg(now()).arg(digest(model())));
    }

    TOutline1 &m_window;
    ScriptedDialogs &m_dialogs;
    QString m_root;
    int m_interval = int(std::chrono::milliseconds(RecoveryCopy::interval()).count());
    int m_phase = 0;
    int m_left = 0;
    int m_made = 0;
};

// Runs the program's windows as its main block does.
template <typename Body>
int runProgram(int argc, char *argv[], const QString &root, Body body)
{
    VantrelApplication app(argc, argv);
    QDir::setCurrent(root);
    ScriptedDialogs dialogs;
    TOutline1 outline;
    outline.show();
    return body(outline, dialogs, app);
}

int work(int argc, char *argv[], const QString &root)
{
    return runProgram(argc, argv, root, [&](TOutline1 &outline, ScriptedDialogs &dialogs, VantrelApplication &app) {
        Worker worker(outline, dialogs, root);
        worker.start();
        return app.exec();
    });
}

// The start after the kill: what was offered and what is shown.
int check(int argc, char *argv[], const QString &root)
{
    const QByteArray fileBefore = [&] {
        QFile file(outlinePath(root));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return runProgram(argc, argv, root, [&](TOutline1 &outline, ScriptedDialogs &dialogs, VantrelApplication &) {
        const QList<ScriptedDialogs::Shown> offers = dialogs.choices();
        const bool offered = !offers.isEmpty();
        say(QStringLiteral("offer %1").arg(offered ? 1 : 0));
        if (offered)
            say(QStringLiteral("text ") + offers.constFirst().text);
        else {
            dialogs.answerFile(outlinePath(root));
            outline.OpenBtnClick();
        }
        say(QStringLiteral("state %1").arg(digest(*outline.TreeView1->outline())));
        say(QStringLiteral("needsave %1").arg(outline.NEEDSAVE_FLG ? 1 : 0));
        QFile file(outlinePath(root));
        say(QStringLiteral("filesame %1").arg(file.open(QIODevice::ReadOnly) && file.readAll() == fileBefore ? 1 : 0));
        return 0;
    });
}

// ---- The parent ----

struct Change
{
    qint64 at;
    QString digest;
};

struct Round
{
    bool ok = true;
    bool offered = false;
    int changes = 0;
    int lost = 0;               // changes after the state brought back
    qint64 oldestLostMs = -1;   // age at the kill of the oldest change not brought back
    QString problem;
};

QStringList readLines(QProcess &process)
{
    QStringList lines;
    while (process.canReadLine())
        lines << QString::fromUtf8(process.readLine()).trimmed();
    return lines;
}

QMap<QString, QString> runCheck(const QString &root, qint64 intervalMs)
{
    QProcess checker;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTREL_RECOVERY_SECONDS"), QString::number(intervalMs / 1000));
    checker.setProcessEnvironment(env);
    checker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--check"), root});
    checker.waitForFinished(60000);
    QMap<QString, QString> answers;
    for (const QString &line : readLines(checker))
        answers.insert(line.section(QLatin1Char(' '), 0, 0), line.section(QLatin1Char(' '), 1));
    return answers;
}

Round runRound(const QString &root, qint64 intervalMs)
{
    Round round;
    prepareRoot(root);
    QProcess worker;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VANTREL_RECOVERY_SECONDS"), QString::number(intervalMs / 1000));
    worker.setProcessEnvironment(env);
    worker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--work"), root});
    std::vector<Change> changes;
    auto take = [&] {
        for (const QString &line : readLines(worker)) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() == 3 && (parts[0] == QLatin1String("ready") || parts[0] == QLatin1String("change")))
                changes.push_back({parts[1].toLongLong(), parts[2]});
        }
    };
    // Killed at a random moment once the changes have begun.
    while (changes.size() < 2 && worker.state() != QProcess::NotRunning) {
        worker.waitForReadyRead(100);
        take();
    }
    const qint64 killAt = now() + QRandomGenerator::global()->bounded(5 * intervalMs);
    while (now() < killAt && worker.state() != QProcess::NotRunning) {
        worker.waitForReadyRead(int(qMax<qint64>(1, killAt - now())));
        take();
    }
    const qint64 killed = now();
    ::kill(pid_t(worker.processId()), SIGKILL);
    worker.waitForFinished(-1);
    take();
    round.changes = int(changes.size()) - 1;

    // Every change made more than the interval before the kill must come back.
    int needed = 0;
    for (int i = 0; i < int(changes.size()); ++i) {
        if (changes[i].at < killed - intervalMs)
            needed = i;
    }
    const QMap<QString, QString> shown = runCheck(root, intervalMs);
    round.offered = shown.value(QStringLiteral("offer")) == QLatin1String("1");
    int found = -1;
    for (int i = int(changes.size()) - 1; i >= needed && found < 0; --i) {
        if (changes[i].digest == shown.value(QStringLiteral("state")))
            found = i;
    }
    if (found < 0) {
        round.ok = false;
        round.problem = QStringLiteral("the outline shown is none of the states after change %1 of %2")
                            .arg(needed)
                            .arg(round.changes);
        return round;
    }
    round.lost = int(changes.size()) - 1 - found;
    if (round.lost > 0)
        round.oldestLostMs = killed - changes[found + 1].at;
    if (round.offered) {
        if (!shown.value(QStringLiteral("text")).startsWith(
                QStringLiteral("Vantrel Organizer was not closed properly. Recover the unsaved changes to Outline.cds from "))) {
            round.ok = false;
            round.problem = QStringLiteral("offered with \"%1\"").arg(shown.value(QStringLiteral("text")));
        } else if (shown.value(QStringLiteral("needsave")) != QLatin1String("1")) {
            round.ok = false;
            round.problem = QStringLiteral("the recovered outline does not need a save");
        } else if (shown.value(QStringLiteral("filesame")) != QLatin1String("1")) {
            round.ok = false;
            round.problem = QStringLiteral("recovering changed the outline file");
        }
    }
    return round;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--work")
        return work(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--check")
        return check(argc, argv, QString::fromLocal8Bit(argv[2]));

    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
    const qint64 intervalMs = 1000 * (argc > 2 ? std::atoi(argv[2]) : 3);
    QTextStream out(stdout);
    out << "Killing the program " << rounds << " times; recovery interval " << intervalMs / 1000 << " s" << Qt::endl;
    int failures = 0, offered = 0, changes = 0, lostRounds = 0;
    qint64 oldestLost = 0;
    for (int i = 0; i < rounds; ++i) {
        QTemporaryDir folder;
        const Round round = runRound(folder.path(), intervalMs);
        changes += round.changes;
        offered += round.offered ? 1 : 0;
        lostRounds += round.lost > 0 ? 1 : 0;
        oldestLost = qMax(oldestLost, round.oldestLostMs);
        out << "round " << i + 1 << ": " << round.changes << " changes, " << (round.offered ? "recovered" : "no offer")
            << ", " << round.lost << " lost";
        if (round.lost > 0)
            out << " (the oldest " << round.oldestLostMs << " ms before the kill)";
        out << (round.ok ? "" : " — FAILED: ") << round.problem << Qt::endl;
        if (!round.ok) {
            ++failures;
            folder.setAutoRemove(false);
            out << "  root folder kept: " << folder.path() << Qt::endl;
        }
    }
    out << rounds << " kills, " << changes << " changes, " << offered << " recoveries offered, " << lostRounds
        << " kills lost their last changes (the oldest " << oldestLost << " ms before the kill, interval "
        << intervalMs << " ms), " << failures << " failures" << Qt::endl;
    return failures == 0 ? 0 : 1;
}
