#pragma once

#include <QToolButton>

// A small button showing a line-drawn glyph in the button's text colour, so the glyph stays
// visible on every style, light or dark.
class GlyphButton : public QToolButton
{
    Q_OBJECT
public:
    enum class Glyph { OpenPhoto, RemovePhoto };
    explicit GlyphButton(Glyph glyph, QWidget *parent = nullptr);
    Glyph glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Glyph m_glyph;
};
