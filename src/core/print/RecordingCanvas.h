#pragma once

#include "print/ReportCanvas.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

// A report canvas that draws nothing and records everything, for tests. Its page is 8.3 by
// 10.8 inches at 300 units per inch unless told otherwise. Texts are measured with plain
// metrics: every character is half a font height wide, and a line is 1.2 font heights high.
class RecordingCanvas : public ReportCanvas
{
public:
    struct Text
    {
        int page = 0;            // 1-based
        int x = 0;
        int y = 0;
        int fontSize = 0;        // in font units
        QString family;
        QString text;
        QRect rect;
    };
    struct Picture
    {
        int page = 0;
        QRect rect;
        QSize pictureSize;
    };

    explicit RecordingCanvas(QSize page = QSize(2490, 3240), int dotsPerInch = 300);

    void beginDocument(const QString &title) override;
    void newPage() override;
    void endDocument() override;
    void abortDocument() override;
    QSize pageSize() const override { return m_page; }
    void setFontSize(int size) override { m_fontSize = size; }
    void setFontFamily(const QString &family) override { m_family = family; }
    QSizeF textSize(const QString &text) const override;
    void drawText(const QRect &rect, const QString &text) override;
    void drawPicture(const QRect &target, const QImage &picture) override;

    bool begun = false;
    bool ended = false;
    bool aborted = false;
    QString title;
    int pages = 0;               // pages started, the first one included
    QList<Text> texts;
    QList<Picture> pictures;

    // The drawn texts that read exactly `text`, in order.
    QList<Text> textsReading(const QString &text) const;
    // Nothing begun, drawn or ended.
    bool untouched() const { return !begun && !ended && pages == 0 && texts.isEmpty() && pictures.isEmpty(); }

private:
    QSize m_page;
    int m_dotsPerInch;
    int m_fontSize = 33;
    QString m_family = QStringLiteral("Arial");
};
