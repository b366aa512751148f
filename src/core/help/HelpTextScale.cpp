#include "help/HelpTextScale.h"

#include <algorithm>
#include <cmath>

namespace {

// A size far beyond any screen, so that rounding the scaled size stays within an int.
constexpr double kLargestPixelSize = 100000.0;
// Steps of 0.1 in single precision drift a little; a bound is reached within this much.
constexpr double Tolerance = 1e-4;

float stepped(float factor, double step)
{
    return static_cast<float>(static_cast<double>(factor) + step);
}

} // namespace

bool HelpTextScale::enlarge()
{
    if (static_cast<double>(m_scaleY) + Step > Largest + Tolerance)
        return false;
    m_scaleX = stepped(m_scaleX, Step);
    m_scaleY = stepped(m_scaleY, Step);
    return true;
}

bool HelpTextScale::reduce()
{
    if (static_cast<double>(m_scaleY) - Step < Smallest - Tolerance)
        return false;
    m_scaleX = stepped(m_scaleX, -Step);
    m_scaleY = stepped(m_scaleY, -Step);
    return true;
}

int HelpTextScale::pixelSize(int basePixelSize) const
{
    // Both factors always move together; the text height follows the factor down.
    const double scaled = std::round(static_cast<double>(basePixelSize) * static_cast<double>(m_scaleY));
    return static_cast<int>(std::clamp(scaled, 1.0, kLargestPixelSize));
}
