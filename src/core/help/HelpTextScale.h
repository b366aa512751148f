#pragma once

// The scale factors of the help text, across and down. Each enlarging step adds 0.1 to both
// and each reducing step takes 0.1 away; there are no bounds, so the factors may reach 0 and
// go below it. The factors are single-precision; each step is worked out in double precision.
class HelpTextScale
{
public:
    static constexpr double Step = 0.1;

    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }

    void enlarge();
    void reduce();

    // The pixel size at which text of the given unscaled pixel size is drawn: never less than
    // one pixel, so a factor of 0 or below still draws.
    int pixelSize(int basePixelSize) const;

private:
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};
