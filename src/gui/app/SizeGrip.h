#pragma once

#include <QSizeGrip>

// The size grip of a status bar, drawn as ridges of dots in the text colour of the bar, so
// it shows on light and dark styles alike.
class SizeGrip : public QSizeGrip
{
    Q_OBJECT
public:
    explicit SizeGrip(QWidget *parent);
    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
