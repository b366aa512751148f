#pragma once

#include "links/LinkClass.h"

#include <QDateTime>
#include <QString>

// The outcome of checking one link.
struct LinkResult
{
    LinkClass linkClass = LinkClass::NotChecked;
    int status = 0;           // the HTTP status of the last answer; 0 when there was none
    QString finalAddress;     // for a redirected link: the address it moved to for good
    QDateTime checkedAt;      // invalid when never checked

    bool checked() const { return checkedAt.isValid(); }
};
