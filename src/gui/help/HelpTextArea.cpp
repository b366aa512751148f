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

bool HelpTextArea::enlarge()
{
    if (!m_scale.enlarge())
        return false;
    applyScale();
    return true;
}

bool HelpTextArea::reduce()
{
    if (!m_scale.reduce())
        return false;
    applyScale();
    return true;
}

QStringList HelpTextArea::lines() const
{
    return toPlainText().split(QLatin1Char('\n'));
}

void HelpTextArea::mousePressEvent(QMouseEvent *event)
{
    QTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

// The second press of a quick pair arrives as a double click instead: it is a click too.
void HelpTextArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void HelpTextArea::applyScale()
{
    QFont scaled = font();
    scaled.setPixelSize(m_scale.pixelSize(BasePixelSize));
    setFont(scaled);
}
