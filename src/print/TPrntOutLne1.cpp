/*
 * Sets up the print window and records the first one built.
 */
#include "print/TPrntOutLne1.h"

TPrntOutLne1 *PrntOutLne1 = nullptr;

TPrntOutLne1::TPrntOutLne1(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // A second instance leaves the pointer unchanged.
    if (!PrntOutLne1)
        PrntOutLne1 = this;
    setObjectName(QStringLiteral("PrntOutLne1"));
    setWindowTitle(QStringLiteral("Print Outline"));
    resize(442, 259);
}
