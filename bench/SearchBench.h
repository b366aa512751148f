#pragma once

#include <QString>

// The search across outlines on a root folder of ten outlines of 32,000 items, written through
// the program's own document and save.
namespace SearchBench {

struct Figures
{
    int outlines = 0;
    int itemsPerOutline = 0;
    double writeSeconds = 0;       // writing the outline files (not a target)
    double buildSeconds = 0;       // the whole index from nothing
    double indexMegabytes = 0;
    double outlineMegabytes = 0;
    double firstHitsP95 = 0;       // a keystroke, 1 to 12 characters: the first 200 hits (and the count from 3)
    double firstHitsWorst = 0;
    int worstLength = 0;           // the query length of the slowest keystroke
    double countP95 = 0;           // the exact count alone, from 3 characters
    double shortCountP95 = 0;      // the exact count of 1 and 2 characters, off the window's thread
    double reindexHeld = 0;        // after a save of a 32,000-item outline: the calling thread held
    double reindexDone = 0;        // until its rows are up to date
};

// Writes the outlines into rootFolder/Files and measures.
Figures measure(const QString &rootFolder, int outlines = 10, int itemsPerOutline = 32000);

} // namespace SearchBench
