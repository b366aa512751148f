#include "app/AppStart.h"
#include "app/FrontRequests.h"
#include "app/QuitWhenIdle.h"
#include "app/TOutline1.h"
#include "cli/CommandLine.h"
#include "platform/AppIcon.h"
#include "platform/DisplayGuard.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "platform/RootFolder.h"
#include "platform/WindowPlacement.h"

#include "platform/Dialogs.h"

#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <optional>

namespace
{

bool startedFromDesktop()
{
    return qEnvironmentVariable("VANTREL_LAUNCH") == QLatin1String(RootFolder::kDesktopLaunch);
}

QString shippedFolder()
{
    return RootFolder::sharedFolder(QCoreApplication::applicationDirPath(),
                                    QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation));
}

// Started from the desktop entry, the program works in the user's own root folder, seeded with
// the shipped icons and styles; started from a terminal, in the working directory. A desktop
// start whose folder cannot be made or written says so and ends: the folder the desktop happened
// to start it in is no place to write in.
bool enterRootFolder()
{
    if (!startedFromDesktop())
        return true;
    const QString root = RootFolder::desktopRoot(QDir::homePath());
    if (const QString problem = RootFolder::makeDesktopRoot(root); !problem.isEmpty()) {
        const QString message =
            QStringLiteral("Vantrel Organizer cannot work in its folder \"%1\": %2. Vantrel Organizer ends now.");
        Dialogs::instance().warning(nullptr, message.arg(QDir::toNativeSeparators(root), problem));
        return false;
    }
    RootFolder::seed(root, shippedFolder());
    return QDir::setCurrent(root);
}

} // namespace

int main(int argc, char *argv[])
{
    // --export, --import, --help and --version run without any window or display.
    Clock::readTimeZoneOnce();
    if (CommandLine::isCommandLine(argc, argv))
        return CommandLine::main(argc, argv);

    // Without a display the window has nowhere to go; say so instead of letting Qt abort. A display
    // that is named but cannot be opened is told the same way while the application is made.
    if (const QString problem = CommandLine::displayProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }

    std::optional<DisplayGuard> display(std::in_place, argc, argv);
    VantrelApplication app(argc, argv);
    display.reset();
    VantrelApplication::setApplicationName(QStringLiteral("Vantrel"));
    VantrelApplication::setDesktopFileName(QStringLiteral("vantrel"));
    VantrelApplication::setWindowIcon(AppIcon::icon());
    if (!enterRootFolder())
        return 1;

    // The root folder is the working directory; a problem with it is told before any window.
    AppStart start;
    const AppStart::Outcome outcome = start.run(QDir::currentPath());
    if (outcome == AppStart::Outcome::End)
        return 1;
    if (outcome == AppStart::Outcome::AlreadyRunning)
        return 0;   // the Vantrel working in the folder came to the front
    // A folder without icons or styles gets the shipped ones, as the desktop start's folder does.
    if (outcome == AppStart::Outcome::Start)
        RootFolder::seedEmptyFolders(QDir::currentPath(), shippedFolder());

    // The main window makes the options, import, print and help windows when they are first shown.
    TOutline1 outline;
    outline.show();
    if (FrontRequests *requests = start.frontRequests())
        QObject::connect(requests, &FrontRequests::requested, &outline,
                         [&outline] { WindowPlacement::bringToFront(outline); });
    if (qEnvironmentVariableIsSet("VANTREL_QUIT_WHEN_IDLE"))
        new QuitWhenIdle(outline);
    return VantrelApplication::exec();
}
