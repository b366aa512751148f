#pragma once

#include <QString>
#include <vector>

// Text as a search across outlines compares it: lower case, without accents, runs of white space as
// one space, no control characters, no white space at either end. The same rules as the find bar of
// the open outline, so both find the same items.
namespace TextFold {

// The folded text and, for each of its characters, where it came from in the original.
struct Folded
{
    QString text;
    // For each character of text, the original characters it came from: [starts[i], ends[i]).
    // An accent dropped after a letter counts with the letter.
    std::vector<int> starts;
    std::vector<int> ends;
    int originalStart(int from) const { return starts[size_t(from)]; }
    int originalEnd(int from, int length) const { return ends[size_t(from + length - 1)]; }
};

QString fold(const QString &text);
Folded foldWithOrigins(const QString &text);
// The number of characters as SQLite counts them (a surrogate pair is one).
int codePoints(const QString &text);

} // namespace TextFold
