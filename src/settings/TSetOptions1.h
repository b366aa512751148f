/*
 * Declares the options window and the global pointer its constructor fills.
 */
#pragma once

#include <QWidget>

class TSetOptions1 : public QWidget
{
    Q_OBJECT
public:
    explicit TSetOptions1(QWidget *parent = nullptr);
};

extern TSetOptions1 *SetOptions1;
