#include "app/AppStart.h"
#include "app/QuitWhenIdle.h"
#include "app/TOutline1.h"
#include "help/THelpWin1.h"
#include "import/TImport1.h"
#include "platform/ErrorReport.h"
#include "print/TPrntOutLne1.h"
#include "settings/TSetOptions1.h"

#include <QDir>

int main(int argc, char *argv[])
{
    VantrelApplication app(argc, argv);
    VantrelApplication::setApplicationName(QStringLiteral("Vantrel"));

    // The root folder is the working directory; a problem with it is told before any window.
    AppStart start;
    if (start.run(QDir::currentPath()) == AppStart::Outcome::End)
        return 1;

    // The windows are created once, in this order: the main window's creation prepares the
    // root folder and the fields the other windows read when they are created.
    TOutline1 outline;
    TSetOptions1 options;
    TPrntOutLne1 print;
    TImport1 import;
    THelpWin1 help;

    outline.show();
    if (qEnvironmentVariableIsSet("VANTREL_QUIT_WHEN_IDLE"))
        new QuitWhenIdle(outline);
    return VantrelApplication::exec();
}
