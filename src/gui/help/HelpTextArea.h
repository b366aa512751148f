#pragma once

#include "help/HelpTextScale.h"

#include <QTextEdit>

// The help window's visible text area: read-only, centred, drawn at its own scale. The lines of
// a paragraph flow together, so the text wraps at words whatever its size and the window's width.
// A double click on the text reports doubleClicked(); a single click only places the cursor.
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

    // Shows the lines: each run of lines without an empty one is one paragraph.
    void showLines(const QStringList &lines);
    // The lines the area shows, as given.
    QStringList lines() const { return m_lines; }

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyScale();

    HelpTextScale m_scale;
    QStringList m_lines;
};
