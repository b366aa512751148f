#include "cli/CheckLinksCommand.h"

#include "links/LinkCheck.h"
#include "links/LinkStore.h"
#include "links/OutlineLinks.h"
#include "storage/RecordTableError.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <memory>

namespace {

enum Status { Success = 0, Failure = 1, UsageError = 2 };

struct Request
{
    QString outline;
    bool json = false;
    int timeoutMs = LinkCheckSettings::DefaultTimeoutMs;
};

struct UsageProblem
{
    QString message;
};

Request parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption checkOption(QStringLiteral("check-links"), QString(), QStringLiteral("outline"));
    const QCommandLineOption jsonOption(QStringLiteral("json"));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"), QString(), QStringLiteral("seconds"));
    parser.addOptions({checkOption, jsonOption, timeoutOption});
    if (!parser.parse(arguments)) {
        QString reason = parser.errorText();
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        throw UsageProblem{reason};
    }
    if (!parser.positionalArguments().isEmpty())
        throw UsageProblem{QStringLiteral("\"%1\" is not an option of --check-links")
                               .arg(parser.positionalArguments().first())};
    Request request;
    request.outline = parser.value(checkOption);
    if (request.outline.isEmpty())
        throw UsageProblem{QStringLiteral("--check-links needs the outline file")};
    request.json = parser.isSet(jsonOption);
    if (parser.isSet(timeoutOption)) {
        bool isNumber = false;
        const double seconds = parser.value(timeoutOption).toDouble(&isNumber);
        if (!isNumber || seconds <= 0 || seconds > 600)
            throw UsageProblem{QStringLiteral("--timeout takes a number of seconds from 0 to 600, not \"%1\"")
                                   .arg(parser.value(timeoutOption))};
        request.timeoutMs = qMax(1, int(seconds * 1000));
    }
    return request;
}

// The root folder whose Files folder holds the outline, or "" when it lies elsewhere.
QString rootFolderOf(const QString &outline)
{
    const QDir folder = QFileInfo(outline).absoluteDir();
    if (folder.dirName().compare(QLatin1String("Files"), Qt::CaseInsensitive) != 0)
        return QString();
    QDir root = folder;
    return root.cdUp() ? root.absolutePath() : QString();
}

// Tabs and line breaks in a name or link would break the line into false columns.
QString oneField(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

QString textLine(const LinkEntry &entry)
{
    QStringList fields = {LinkClasses::word(entry.result.linkClass), QString::number(entry.result.status),
                          oneField(entry.names.join(QLatin1Char('^'))), oneField(entry.link)};
    if (entry.result.linkClass == LinkClass::Redirected)
        fields.append(oneField(entry.result.finalAddress));
    return fields.join(QLatin1Char('\t'));
}

QString jsonLine(const LinkEntry &entry)
{
    QJsonObject object;
    object.insert(QStringLiteral("class"), LinkClasses::word(entry.result.linkClass));
    object.insert(QStringLiteral("status"), entry.result.status);
    object.insert(QStringLiteral("path"), QJsonArray::fromStringList(entry.names));
    object.insert(QStringLiteral("link"), entry.link);
    object.insert(QStringLiteral("final"), entry.result.finalAddress.isEmpty() ? QJsonValue()
                                                                                : QJsonValue(entry.result.finalAddress));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::vector<LinkEntry> checked(const Request &request)
{
    std::vector<LinkEntry> entries = OutlineLinks::read(request.outline);
    const QString root = rootFolderOf(request.outline);
    std::unique_ptr<LinkStore> store;
    if (!root.isEmpty())
        store = std::make_unique<LinkStore>(LinkStore::pathIn(root));

    LinkCheck check;
    LinkCheckSettings settings;
    settings.timeoutMs = request.timeoutMs;
    check.setSettings(settings);
    check.setStore(store.get());
    QEventLoop loop;
    QObject::connect(&check, &LinkCheck::entryChecked, &check,
                     [&entries](int index, const LinkResult &result) { entries[size_t(index)].result = result; });
    QObject::connect(&check, &LinkCheck::finished, &loop, &QEventLoop::quit);
    check.start(entries);
    if (check.running())
        loop.exec();
    if (store)
        store->keepOnly(OutlineLinks::outlineKey(request.outline), [&entries] {
            QSet<QString> links;
            for (const LinkEntry &entry : entries)
                links.insert(entry.link);
            return links;
        }());
    return entries;
}

} // namespace

namespace CheckLinksCommand {

bool isAsked(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--check-links") || argument.startsWith(QLatin1String("--check-links=")))
            return true;
    }
    return false;
}

QString usage()
{
    return QStringLiteral("vantrel --check-links OUTLINE.cds [--json] [--timeout S]");
}

QString helpText()
{
    return QStringLiteral(
        "       vantrel --check-links OUTLINE.cds         check every link of an outline file\n"
        "               [--json] [--timeout S]           one JSON object per link; seconds to wait for an answer "
        "(10)\n");
}

int run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    Request request;
    try {
        request = parse(arguments);
    } catch (const UsageProblem &problem) {
        err << "vantrel: " << problem.message << ". Usage: " << usage() << '\n';
        return UsageError;
    }
    std::vector<LinkEntry> entries;
    try {
        entries = checked(request);
    } catch (const RecordTableError &error) {
        err << "vantrel: " << error.message() << '\n';
        return Failure;
    }
    bool failed = false;
    for (const LinkEntry &entry : entries) {
        out << (request.json ? jsonLine(entry) : textLine(entry)) << '\n';
        failed = failed || LinkClasses::isFailure(entry.result.linkClass);
    }
    out.flush();
    return failed ? Failure : Success;
}

} // namespace CheckLinksCommand
