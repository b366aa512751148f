#pragma once

// The scale factors of the help text, across and down. Each enlarging step adds 0.1 to both
// and each reducing step takes 0.1 away, within bounds that keep the text readable: from 0.7
// (three steps down) to 2.5 (fifteen steps up). The factors are single-precision; each step is
// worked out in double precision.
class HelpTextScale
{
public:
    static constexpr double Step = 0.1;
    static constexpr double Smallest = 0.7;
    static constexpr double Largest = 2.5;

    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }

    // Each returns whether it changed the factors; at a bound it does nothing.
    bool enlarge();
    bool reduce();

    // The pixel size at which text of the given unscaled pixel size is drawn (at least one pixel).
    int pixelSize(int basePixelSize) const;

private:
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};
