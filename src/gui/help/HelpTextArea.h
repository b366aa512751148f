#pragma once

#include "help/HelpTextScale.h"

#include <QTextEdit>

// The help window's visible text area: lines centred, editable, drawn at its own scale.
// Every left click on the text reports clicked(): a double click is two clicks.
class HelpTextArea : public QTextEdit
{
    Q_OBJECT
public:
    static constexpr int BasePixelSize = 14;

    explicit HelpTextArea(QWidget *parent = nullptr);

    const HelpTextScale &scale() const { return m_scale; }
    // Each returns whether the text changed size; at a bound it stays as it is.
    bool enlarge();
    bool reduce();

    // The lines the area shows.
    QStringList lines() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyScale();

    HelpTextScale m_scale;
};
