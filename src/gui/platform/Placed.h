#pragma once

#include <QString>

// A control named (its object name) and placed at its coordinates inside its parent.
template <typename W>
W *placed(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}
