/*
 * Titles and sizes the options window, and publishes its first instance.
 */
#include "settings/TSetOptions1.h"

// Stays null until the first constructor runs.
TSetOptions1 *SetOptions1 = nullptr;

TSetOptions1::TSetOptions1(QWidget *parent) : QWidget(parent, Qt::Window)
{
    if (!SetOptions1)
        SetOptions1 = this;
    setObjectName(QStringLiteral("SetOptions1"));
    setWindowTitle(QStringLiteral("Options for Pellworth Organizer"));
    resize(544, 636);
}
