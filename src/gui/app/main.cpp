#include "app/AppStart.h"
#include "app/QuitWhenIdle.h"
#include "app/TOutline1.h"
#include "cli/CommandLine.h"
#include "platform/AppIcon.h"
#include "platform/Clock.h"
#include "platform/ErrorReport.h"
#include "platform/RootFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Started from the desktop entry, the program works in the user's own root folder, seeded with
// the shipped icons and styles; started from a terminal, in the working directory.
void enterRootFolder()
{
    if (qEnvironmentVariable("VANTREL_LAUNCH") != QLatin1String(RootFolder::kDesktopLaunch))
        return;
    const QString root = RootFolder::desktopRoot(QDir::homePath());
    RootFolder::seed(root, RootFolder::sharedFolder(QCoreApplication::applicationDirPath(),
                                                    QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)));
    QDir::setCurrent(root);
}

} // namespace

int main(int argc, char *argv[])
{
    // --export, --import, --help and --version run without any window or display.
    Clock::readTimeZoneOnce();
    if (CommandLine::isCommandLine(argc, argv))
        return CommandLine::main(argc, argv);

    VantrelApplication app(argc, argv);
    VantrelApplication::setApplicationName(QStringLiteral("Vantrel"));
    VantrelApplication::setDesktopFileName(QStringLiteral("vantrel"));
    VantrelApplication::setWindowIcon(AppIcon::icon());
    enterRootFolder();

    // The root folder is the working directory; a problem with it is told before any window.
    AppStart start;
    if (start.run(QDir::currentPath()) == AppStart::Outcome::End)
        return 1;

    // The main window makes the options, import, print and help windows when they are first shown.
    TOutline1 outline;
    outline.show();
    if (qEnvironmentVariableIsSet("VANTREL_QUIT_WHEN_IDLE"))
        new QuitWhenIdle(outline);
    return VantrelApplication::exec();
}
