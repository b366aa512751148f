/*
 * Declares a help window whose global pointer is null until one is constructed.
 */
#pragma once

#include <QWidget>

class THelpWin1 : public QWidget
{
    Q_OBJECT
public:
    explicit THelpWin1(QWidget *parent = nullptr);
};

extern THelpWin1 *HelpWin1;
