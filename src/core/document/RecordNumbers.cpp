#include "document/RecordNumbers.h"

#include <algorithm>

RecordNumbers::RecordNumbers() : m_used(Max + 1, false)
{
}

void RecordNumbers::reset(int highest)
{
    std::fill(m_used.begin(), m_used.end(), false);
    m_highest = std::clamp(highest, 0, Max);
    m_count = 0;
}

bool RecordNumbers::claim(int number)
{
    if (!valid(number) || m_used[number])
        return false;
    m_used[number] = true;
    m_highest = std::max(m_highest, number);
    ++m_count;
    return true;
}

void RecordNumbers::release(int number)
{
    if (!inUse(number))
        return;
    m_used[number] = false;
    --m_count;
}

int RecordNumbers::next() const
{
    if (m_highest < Max)
        return m_highest + 1;
    return m_count < Max ? lowestFree() : 0;
}

int RecordNumbers::take()
{
    const int number = next();
    if (number != 0)
        claim(number);
    return number;
}

// Only once the numbers above every one given have run out, which takes an outline near its
// largest size: a walk over the numbers then costs no more than a walk over its items.
int RecordNumbers::lowestFree() const
{
    const auto found = std::find(m_used.begin() + 1, m_used.end(), false);
    return found == m_used.end() ? 0 : int(found - m_used.begin());
}
