#include "app/TOutline1.h"
#include "cli/CommandLine.h"
#include "help/THelpWin1.h"
#include "import/TImport1.h"
#include "platform/ErrorReport.h"
#include "print/TPrntOutLne1.h"
#include "settings/TSetOptions1.h"

int main(int argc, char *argv[])
{
    // --export, --import, --help and --version run without any window or display.
    if (CommandLine::isCommandLine(argc, argv))
        return CommandLine::main(argc, argv);

    VantrelApplication app(argc, argv);
    VantrelApplication::setApplicationName(QStringLiteral("Vantrel"));

    // The windows are created once, in this order: the main window's creation prepares the
    // root folder and the fields the other windows read when they are created.
    TOutline1 outline;
    TSetOptions1 options;
    TPrntOutLne1 print;
    TImport1 import;
    THelpWin1 help;

    outline.show();
    return VantrelApplication::exec();
}
