/*
 * Sets up the help window's title and starting size.
 */
#include "help/THelpWin1.h"

THelpWin1 *HelpWin1 = nullptr;

THelpWin1::THelpWin1(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Only the first instance claims the global pointer.
    if (!HelpWin1)
        HelpWin1 = this;
    setObjectName(QStringLiteral("HelpWin1"));
    setWindowTitle(QStringLiteral("Help with Glimmerdeck"));
    resize(467, 598);
}
