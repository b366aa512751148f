#include "help/HelpTextArea.h"

#include <QMouseEvent>
#include <QTextOption>

HelpTextArea::HelpTextArea(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(Qt::AlignHCenter);
    document()->setDefaultTextOption(option);
    applyScale();
}

void HelpTextArea::enlarge()
{
    m_scale.enlarge();
    applyScale();
}

void HelpTextArea::reduce()
{
    m_scale.reduce();
    applyScale();
}

QStringList HelpTextArea::lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}

void HelpTextArea::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    // A double click arrives as its own event, so it counts as one click, not two.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void HelpTextArea::applyScale()
{
    QFont scaled = font();
    scaled.setPixelSize(m_scale.pixelSize(BasePixelSize));
    setFont(scaled);
}
