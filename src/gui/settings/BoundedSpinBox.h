#pragma once

#include <QSpinBox>

// A spin box that accepts a typed number outside its range and holds it to the nearest bound
// when the editing ends (300 typed into a box of 50 to 250 becomes 250).
class BoundedSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &input) const override;
};
