#pragma once

#include <vector>

// The record numbers the items of an outline carry (their Tag). A save writes each item's number
// into a small-integer field, so every number lies from 1 to Max, and no two items carry the
// same one. New numbers are taken above the highest one given so far (so above every record of
// the outline's file); once that reaches Max, the lowest number no item carries is taken.
class RecordNumbers
{
public:
    static constexpr int Max = 32767;

    RecordNumbers();

    // No number is in use; the next one taken is above `highest`.
    void reset(int highest = 0);
    static bool valid(int number) { return number >= 1 && number <= Max; }
    bool inUse(int number) const { return valid(number) && m_used[number]; }
    // Marks a valid number that no item carries as in use; false (nothing marked) otherwise.
    bool claim(int number);
    void release(int number);
    // The number take() would give (0 when all are in use).
    int next() const;
    int take();
    int highest() const { return m_highest; }
    // How many numbers are in use.
    int count() const { return m_count; }

private:
    int lowestFree() const;

    std::vector<bool> m_used;
    int m_highest = 0;
    int m_count = 0;
};
