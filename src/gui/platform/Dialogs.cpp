/*
 * Hands out the installed dialogs or, when none are installed, a QtDialogs built on the first
 * call.
 */
#include "platform/Dialogs.h"

#include "platform/QtDialogs.h"

namespace {

Dialogs *installedDialogs = nullptr;

} // namespace

Dialogs &Dialogs::instance()
{
    static QtDialogs qtDialogs;
    return installedDialogs ? *installedDialogs : qtDialogs;
}

void Dialogs::install(Dialogs *dialogs)
{
    installedDialogs = dialogs;
}
