#pragma once

#include <QString>
#include <QStringList>

// Start-up as users feel it: the real program launched in a root folder whose start-up outline
// has a given number of items, timed from launch until its window is shown and the event loop is
// idle (the program's VANTREL_QUIT_WHEN_IDLE switch reports that moment and then quits as the Quit
// button does), and the peak memory of that process.
namespace LaunchBench {

struct Figures
{
    double idleMs = -1;  // launch until the window is shown and idle
    double quitMs = -1;  // from then until the process has ended
    double peakMb = -1;  // peak resident memory of the process (its maxrss)
    bool ok = false;
};

// A root folder with the shipped icons and styles and, for items > 0, the start-up outline
// Files/Start.cds of that many items (photos as in the other figures).
void prepareRoot(const QString &root, int items, const QStringList &photos);
// Launches the program in root and waits for it to end. The launch is made by a fresh process
// of this benchmark (`launcherProgram --launch-one program root`): a process inherits the
// peak memory of the one that started it, and this one's is larger than the program's.
Figures launch(const QString &launcherProgram, const QString &program, const QString &root);
// The launcher's side: launches the program in root, prints "<idle ms> <quit ms> <peak MB> <ok>".
int launchOne(const char *program, const char *root);

} // namespace LaunchBench
