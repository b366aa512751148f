#include "help/HelpTextScale.h"

#include <algorithm>
#include <cmath>

namespace {

// A size far beyond any screen, so that rounding the scaled size stays within an int.
constexpr double kLargestPixelSize = 100000.0;

float stepped(float factor, double step)
{
    return static_cast<float>(static_cast<double>(factor) + step);
}

} // namespace

void HelpTextScale::enlarge()
{
    m_scaleX = stepped(m_scaleX, Step);
    m_scaleY = stepped(m_scaleY, Step);
}

void HelpTextScale::reduce()
{
    m_scaleX = stepped(m_scaleX, -Step);
    m_scaleY = stepped(m_scaleY, -Step);
}

int HelpTextScale::pixelSize(int basePixelSize) const
{
    // Both factors always move together; the text height follows the factor down.
    const double scaled = std::round(static_cast<double>(basePixelSize) * static_cast<double>(m_scaleY));
    return static_cast<int>(std::clamp(scaled, 1.0, kLargestPixelSize));
}
