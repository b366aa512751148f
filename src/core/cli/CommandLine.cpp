#include "cli/CommandLine.h"

#include "cli/CheckLinksCommand.h"
#include "cli/FindCommand.h"

#include "interchange/ImportFitting.h"
#include "interchange/InterchangeError.h"
#include "interchange/InterchangeFiles.h"
#include "interchange/InterchangeFormat.h"
#include "interchange/OutlineFileEntries.h"
#include "interchange/EntryTreeBuilder.h"
#include "print/OutlineReport.h"
#include "print/PdfCanvas.h"
#include "print/ReportPdf.h"
#include "storage/OutlineFiles.h"
#include "storage/RecordTable.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#ifndef VANTREL_VERSION
#define VANTREL_VERSION "1.0"
#endif

namespace {

const QString kProgram = QStringLiteral("vantrel");

// A failure whose message is the line the error stream gets.
struct Failed
{
    QString message;
    int status = CommandLine::Failure;
};

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString helpText()
{
    return QStringLiteral(
        "Usage: vantrel                                   open the outline window\n"
        "       vantrel --export SOURCE.cds TARGET        export an outline file\n"
        "       vantrel --import SOURCE TARGET.cds        import a file into a new outline file\n"
        "       vantrel --find QUERY [--json]             find items in the outlines of this root folder\n") +
        CheckLinksCommand::helpText() + QStringLiteral(
        "\n"
        "The format is taken from the extension of TARGET (export) or SOURCE (import):\n"
        "  .opml  OPML outline (export and import)\n"
        "  .md    Markdown nested list (export and import; photos go into a folder beside it)\n"
        "  .html  web page (export); browser bookmarks file (import)\n"
        "  .pdf   the printed outline report (export)\n"
        "\n"
        "Options:\n"
        "  --format NAME   the format, whatever the extension: opml, markdown, html, bookmarks, pdf\n"
        "                  (--format bookmarks exports the browser bookmarks file)\n"
        "  --force         replace TARGET when it exists (otherwise an existing file is never replaced)\n"
        "  -h, --help      show this help\n"
        "  -v, --version   show the version\n"
        "\n"
        "--find prints one hit a line (outline, item path, field; --json: one JSON object a line).\n"
        "The query: words (all must be found), \"a phrase\", -word (excluded), word OR word,\n"
        "name: desc: comment: link: (one field), has:link, has:photo.\n"
        "\n"
        "Exit status: 0 on success, 1 when the command failed (--find: nothing found; --check-links: a link\n"
        "is broken, timed out, unreachable, its host gone, its TLS failed or its file missing), 2 for wrong\n"
        "arguments.\n");
}

struct Request
{
    bool exporting = false;
    QString source;
    QString target;
    QString format;
    bool force = false;
};

// "--export=SOURCE" is the same as "--export SOURCE": the option, then the source as the first file.
QStringList withSourcesApart(const QStringList &arguments)
{
    QStringList result;
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("--export=")) || argument.startsWith(QLatin1String("--import="))) {
            result << argument.section(QLatin1Char('='), 0, 0) << argument.section(QLatin1Char('='), 1);
        } else {
            result << argument;
        }
    }
    return result;
}

[[noreturn]] void usageError(const QString &what)
{
    throw Failed{what + QStringLiteral(". ") + CommandLine::usage(), CommandLine::UsageError};
}

// The options may come in any order: --export and --import say what to do, the two files that
// are not option values are the source and the target, in that order.
Request parse(const QStringList &arguments, QCommandLineParser &parser)
{
    const QCommandLineOption exportOption(QStringLiteral("export"));
    const QCommandLineOption importOption(QStringLiteral("import"));
    const QCommandLineOption formatOption(QStringLiteral("format"), QString(), QStringLiteral("name"));
    const QCommandLineOption forceOption(QStringLiteral("force"));
    parser.addOptions({exportOption, importOption, formatOption, forceOption});
    if (!parser.parse(withSourcesApart(arguments))) {
        QString reason = parser.errorText();
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        usageError(reason);
    }

    Request request;
    const bool exporting = parser.isSet(exportOption);
    const bool importing = parser.isSet(importOption);
    if (!exporting && !importing && !parser.positionalArguments().isEmpty())
        usageError(QStringLiteral("\"%1\" is not an option: the window opens the outlines of its own Files folder, "
                                  "so a file is given only to --export or --import")
                       .arg(parser.positionalArguments().first()));
    if (exporting == importing)
        usageError(QStringLiteral("give either --export SOURCE.cds TARGET or --import SOURCE TARGET.cds"));
    request.exporting = exporting;
    const QStringList files = parser.positionalArguments();
    if (files.size() < 2)
        usageError(files.isEmpty() ? QStringLiteral("the source and the target file are missing")
                                   : QStringLiteral("the target file is missing"));
    if (files.size() > 2)
        usageError(QStringLiteral("too many files: %1").arg(files.join(QLatin1Char(' '))));
    request.source = files.at(0);
    request.target = files.at(1);
    request.format = parser.value(formatOption);
    request.force = parser.isSet(forceOption);
    return request;
}

void requireNewTarget(const Request &request)
{
    if (!request.force && QFileInfo::exists(request.target))
        throw Failed{QStringLiteral("\"%1\" already exists; add --force to replace it").arg(shown(request.target))};
}

// The report the print window prints, written to a PDF file; the file appears whole or not at all.
void printReport(const QString &source, const QString &target)
{
    try {
        ReportPdf::write(source, target);
    } catch (const InterchangeError &error) {
        throw Failed{QString::fromUtf8(error.what())};
    }
}

int exportFile(const Request &request, QTextStream &out)
{
    const auto format = InterchangeFormats::forExport(request.target, request.format);
    if (!format)
        throw Failed{request.format.isEmpty()
                         ? QStringLiteral("cannot tell the format of \"%1\" from its extension: use .opml, .md, .html "
                                          "or .pdf, or --format")
                               .arg(shown(request.target))
                         : QStringLiteral("unknown format \"%1\": use opml, markdown, html, bookmarks or pdf")
                               .arg(request.format),
                     CommandLine::UsageError};
    requireNewTarget(request);
    const ImportedOutline outline = OutlineFileEntries::read(request.source);
    QStringList losses;
    if (*format == InterchangeFormat::Pdf)
        printReport(request.source, request.target);
    else
        losses = InterchangeFiles::write(request.target, *format, outline.root, request.force);
    out << QStringLiteral("Exported %1 items from \"%2\" to \"%3\" (%4).\n")
               .arg(outline.root.descendantCount())
               .arg(shown(request.source), shown(request.target), InterchangeFormats::displayName(*format));
    for (const QString &loss : losses)
        out << loss << '\n';
    return CommandLine::Success;
}

int importFile(const Request &request, QTextStream &out)
{
    if (QFileInfo(request.source).isDir())
        throw Failed{QStringLiteral("Cannot import \"%1\": it is a folder, not a file. The window's Import adds the "
                                    "files of a folder.")
                         .arg(shown(request.source))};
    const auto format = InterchangeFormats::forImport(request.source, request.format);
    if (!format)
        throw Failed{request.format.isEmpty()
                         ? QStringLiteral("cannot tell the format of \"%1\" from its extension: use .opml, .md or "
                                          ".html (bookmarks), or --format")
                               .arg(shown(request.source))
                         : QStringLiteral("cannot import the format \"%1\": use opml, markdown or bookmarks")
                               .arg(request.format),
                     CommandLine::UsageError};
    if (QFileInfo(request.target).suffix().compare(QLatin1String("cds"), Qt::CaseInsensitive) != 0)
        throw Failed{QStringLiteral("the target of --import is an outline file ending in .cds, not \"%1\"")
                         .arg(shown(request.target)),
                     CommandLine::UsageError};
    requireNewTarget(request);
    ImportedOutline outline = InterchangeFiles::read(request.source, *format);
    QStringList messages;
    try {
        messages = ImportFitting::fit(outline, EntryTreeBuilder::MaxLevels, EntryTreeBuilder::MaxItems);
    } catch (const InterchangeError &error) {
        throw Failed{QStringLiteral("Cannot import \"%1\": %2").arg(shown(request.source), error.message())};
    }
    OutlineFileEntries::write(request.target, outline.root);
    out << QStringLiteral("Imported %1 items from \"%2\" into \"%3\".\n")
               .arg(outline.root.descendantCount())
               .arg(shown(request.source), shown(request.target));
    for (const QString &message : messages)
        out << message << '\n';
    return CommandLine::Success;
}

} // namespace

namespace {

// Qt's own options, which the window's application object takes: those that take a value, and
// those that stand alone.
const QStringList kQtOptionsWithValue = {
    QStringLiteral("-style"),         QStringLiteral("-stylesheet"),    QStringLiteral("-platform"),
    QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"), QStringLiteral("-plugin"),
    QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowtitle"), QStringLiteral("-qwindowicon"),
    QStringLiteral("-display"),       QStringLiteral("-geometry"),      QStringLiteral("-title"),
    QStringLiteral("-session"),       QStringLiteral("-name")};
const QStringList kQtFlags = {QStringLiteral("-reverse"), QStringLiteral("-widgetcount"),
                              QStringLiteral("-nograb"), QStringLiteral("-dograb"), QStringLiteral("-sync")};

// "-style" for "-style", "--style" and "-style=fusion".
QString qtOptionName(const QString &argument)
{
    QString option = argument.section(QLatin1Char('='), 0, 0);
    if (option.startsWith(QLatin1String("--")))
        option.remove(0, 1);
    return option;
}

} // namespace

QString CommandLine::usage()
{
    return QStringLiteral("Usage: vantrel [--export SOURCE.cds TARGET | --import SOURCE TARGET.cds] [--format NAME] "
                          "[--force] | --find QUERY [--json] | ") +
           CheckLinksCommand::usage().mid(QStringLiteral("vantrel ").size()) + QStringLiteral(" | --help | --version");
}

bool CommandLine::isCommandLine(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString option = qtOptionName(arguments[i]);
        const bool takesValue = kQtOptionsWithValue.contains(option);
        if (!takesValue && !kQtFlags.contains(option))
            return true;
        if (takesValue && !arguments[i].contains(QLatin1Char('=')))
            ++i;   // the option's value
    }
    return false;
}

QString CommandLine::displayProblem()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("vantrel: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
                              "set); --export and --import work without one");
#endif
    return {};
}

bool CommandLine::isCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return isCommandLine(arguments);
}

int CommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // The query of --find may be any text, "-h" and "--version" included.
    if (FindCommand::isFind(arguments))
        return FindCommand::run(arguments, out, err);
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        out << helpText();
        return Success;
    }
    if (arguments.contains(QStringLiteral("--version")) || arguments.contains(QStringLiteral("-v"))) {
        out << kProgram << ' ' << QStringLiteral(VANTREL_VERSION) << '\n';
        return Success;
    }
    if (CheckLinksCommand::isAsked(arguments))
        return CheckLinksCommand::run(arguments, out, err);
    try {
        QCommandLineParser parser;
        const Request request = parse(arguments, parser);
        return request.exporting ? exportFile(request, out) : importFile(request, out);
    } catch (const Failed &failed) {
        err << kProgram << ": " << failed.message << '\n';
        return failed.status;
    } catch (const InterchangeError &error) {
        err << kProgram << ": " << error.message() << '\n';
    } catch (const RecordTableError &error) {
        err << kProgram << ": " << error.message() << '\n';
    } catch (const std::exception &error) {
        err << kProgram << ": " << QString::fromLocal8Bit(error.what()) << '\n';
    }
    return Failure;
}

int CommandLine::main(int argc, char **argv)
{
    // Qt's own notices (a missing runtime folder and the like) would break the rule of one line
    // on the error stream; only its critical messages get through.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "vantrel: %s\n", qPrintable(message));
    });
    // The report needs fonts, which need a GUI application; no display is needed or used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Vantrel"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(QGuiApplication::arguments(), out, err);
}
