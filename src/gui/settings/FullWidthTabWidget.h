#pragma once

#include <QTabWidget>

// A tab widget whose tabs share the whole width of the control between them.
class FullWidthTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit FullWidthTabWidget(QWidget *parent = nullptr);
};
