/*
 * Declares a print window, reachable through a global once constructed.
 */
#pragma once

#include <QWidget>

class TPrntOutLne1 : public QWidget
{
    Q_OBJECT
public:
    explicit TPrntOutLne1(QWidget *parent = nullptr);
};

extern TPrntOutLne1 *PrntOutLne1;
