/*
 * Declares the import window and a global pointer to its first instance.
 */
#pragma once

#include <QWidget>

class TImport1 : public QWidget
{
    Q_OBJECT
public:
    explicit TImport1(QWidget *parent = nullptr);
};

extern TImport1 *Import1;
