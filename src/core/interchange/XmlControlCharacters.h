#pragma once

#include <QString>
#include <optional>
#include <vector>

// Characters that XML 1.0 cannot hold: control characters other than tab and line breaks,
// U+FFFE, U+FFFF and halves of surrogate pairs. Some programs write them into their files all
// the same, raw or as character references (&#8;); such a file is read with them left out.
class XmlControlCharacters
{
public:
    // Whether XML can hold the UTF-16 unit at `at` of the text.
    static bool allowedAt(QStringView text, qsizetype at);

    // Whether XML can hold the whole text.
    static bool allowed(QStringView text);
    // The text without the characters XML cannot hold.
    static QString without(QStringView text);
    // The text with each character XML cannot hold written as \uXXXX (UTF-16) and each backslash
    // doubled, so that XML holds it; and back (nothing for a text that is not of that form).
    static QString escaped(QStringView text);
    static std::optional<QString> unescaped(QStringView text);
    // Control characters written as numeric character references (&#8;), as HTML holds them.
    static QString referenced(QStringView text);
    // For a parser that leaves such control characters out, raw or referenced: the text with each
    // one in a stand-in of its own, and back.
    static QString shielded(QStringView text);
    static QString unshielded(QStringView text);

    // The text with every such character, raw or referenced, left out.
    explicit XmlControlCharacters(const QString &text);

    const QString &cleaned() const { return m_cleaned; }
    int count() const { return int(m_removals.size()); }
    // Where the first one stood in the text (1-based line and column); 0 when there is none.
    qint64 firstLine() const { return m_removals.empty() ? 0 : m_removals.front().line; }
    qint64 firstColumn() const;
    // The column in the text of a column (as the XML reader counts it) on a line of the cleaned text.
    qint64 originalColumn(qint64 line, qint64 cleanedColumn) const;

private:
    struct Removal
    {
        qint64 line;            // 1-based
        qint64 cleanedColumn;   // units before it on its line in the cleaned text
        qint64 length;          // units left out
    };

    QString m_cleaned;
    std::vector<Removal> m_removals;
};
