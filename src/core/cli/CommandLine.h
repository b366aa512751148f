#pragma once

#include <QStringList>

class QTextStream;

// The program's command line: exporting an outline file to another format and importing a file
// into a new outline file, with no window and no display.
//
//   vantrel --export SOURCE.cds TARGET [--format NAME] [--force]
//   vantrel --import SOURCE TARGET.cds [--format NAME] [--force]
//   vantrel --find QUERY [--json]        (FindCommand: the outlines of the root folder it runs in)
//   vantrel --help | --version
//
// The options come in any order. Exit status 0 on success; on failure 1 (2 for arguments that
// make no command, such as an unknown option or a lone file name), with one line on the error
// stream. A target that exists is replaced only with --force.
class CommandLine
{
public:
    enum Status { Success = 0, Failure = 1, UsageError = 2 };

    // Whether the arguments (the program's name first) ask for the command line, not the windows:
    // any argument but Qt's own options (-style, -platform…) does, so that an unknown option or a
    // file name is answered with the usage instead of a window that ignores it.
    static bool isCommandLine(const QStringList &arguments);
    // The same, before any application object exists (from main()).
    static bool isCommandLine(int argc, char **argv);
    // Runs the command the arguments give; results go to out, the reason of a failure to err.
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
    // The one line of usage that ends each message about wrong arguments.
    static QString usage();
    // Why the window cannot be shown (one line for the error stream), or "" when it can: on a
    // desktop system with no display and no platform chosen, the window has nowhere to go.
    static QString displayProblem();
    // The program's entry for a command line: makes the application object (with no display)
    // and runs the command.
    static int main(int argc, char **argv);
};
