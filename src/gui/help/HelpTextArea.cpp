/*
 * Topic lines come in through showLines, are joined into paragraphs and set as plain text, leaving
 * the wrapping to the widget. The text size lives in m_scale; enlarge and reduce change it first
 * and touch the font only when it really changed.
 */
#include "help/HelpTextArea.h"

#include <QMouseEvent>
#include <QTextOption>

HelpTextArea::HelpTextArea(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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

void HelpTextArea::showLines(const QStringList &lines)
{
    m_lines = lines;
    QStringList paragraphs;
    QStringList paragraph;
    // A blank line ends the paragraph and adds an empty one: "a", "b", "", "c" become "a b", "",
    // "c". Two blank lines in a row leave two empty paragraphs.
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) {
            if (!paragraph.isEmpty())
                paragraphs << paragraph.join(QLatin1Char(' '));
            paragraphs << QString();
            paragraph.clear();
        } else {
            paragraph << line.trimmed();
        }
    }
    // The last paragraph has no blank line after it to flush it.
    if (!paragraph.isEmpty())
        paragraphs << paragraph.join(QLatin1Char(' '));
    setPlainText(paragraphs.join(QLatin1Char('\n')));
}

void HelpTextArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void HelpTextArea::applyScale()
{
    QFont scaled = font();
    // Worked out from the fixed base size, not the current font, so repeated steps do not build on
    // each other.
    scaled.setPixelSize(m_scale.pixelSize(BasePixelSize));
    setFont(scaled);
}
