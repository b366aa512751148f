/*
 * Folds text in a single pass. ASCII takes a short path; other characters are decomposed, stripped
 * of accents, case folded and, for some letters, spelled out in plain ones. White space is only
 * remembered when met and written as one space before the next character, so none remains at
 * either end. Both entry points use the same folder, so their texts agree; one of them also
 * records where each character came from.
 */
#include "search/TextFold.h"

#include <QList>

namespace TextFold {

namespace {

// Letters that have no decomposition into a base letter and an accent, written as a reader who
// types without them would.
QString plainLetters(char32_t c)
{
    // Small letters suffice here because the caller has already folded the case: Ø arrives as ø.
    switch (c) {
    case 0x00DF: return QStringLiteral("ss");   // ß
    case 0x00E6: return QStringLiteral("ae");   // æ
    case 0x0153: return QStringLiteral("oe");   // œ
    case 0x00F8: return QStringLiteral("o");    // ø
    case 0x0111: return QStringLiteral("d");    // đ
    case 0x0142: return QStringLiteral("l");    // ł
    case 0x0131: return QStringLiteral("i");    // dotless ı
    case 0x00F0: return QStringLiteral("d");    // ð
    case 0x00FE: return QStringLiteral("th");   // þ
    default: return QString::fromUcs4(&c, 1);
    }
}

bool isAsciiSpace(char16_t u)
{
    return u == 0x20 || (u >= 0x09 && u <= 0x0D);
}

// Folds one character of the original at a time, so each folded character knows its origin.
class Folder
{
public:
    Folder(QString &out, TextFold::Folded *origins) : m_out(out), m_origins(origins) {}

    void add(const QString &text)
    {
        for (int i = 0; i < text.size();) {
            const char16_t u = text.at(i).unicode();
            if (u < 0x80) {
                addAscii(u, i, i + 1);
                ++i;
                continue;
            }
            // A surrogate pair is handed on whole, as its halves mean nothing apart; an unpaired
            // half goes through alone.
            const int length = QChar::isHighSurrogate(u) && i + 1 < text.size()
                                       && text.at(i + 1).isLowSurrogate()
                                   ? 2
                                   : 1;
            addOther(QStringView(text).mid(i, length), i, i + length);
            i += length;
        }
    }

private:
    void addAscii(char16_t u, int start, int end)
    {
        // A control character that is not white space vanishes without splitting the word around
        // it.
        if (u <= 0x20 || u == 0x7F) {
            if (isAsciiSpace(u))
                space(start, end);
            return;
        }
        put(QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u), start, end);
    }

    void addOther(QStringView character, int start, int end)
    {
        bool putAny = false;
        // Compatibility decomposition splits "é" into "e" and its accent and "ﬁ" into "fi".
        const QString decomposed = character.toString().normalized(QString::NormalizationForm_KD);
        for (char32_t c : decomposed.toUcs4()) {
            if (QChar::isSpace(c)) {
                space(start, end);
                continue;
            }
            const auto category = QChar::category(c);
            if (category == QChar::Other_Control || category == QChar::Mark_NonSpacing)
                continue;
            const char32_t folded = QChar::toCaseFolded(c);
            // One original character may give several folded ones, all with the same origin: "ß"
            // at 4 becomes two letters, each with the range [4, 5).
            for (QChar part : plainLetters(folded))
                put(part, start, end);
            putAny = true;
        }
        // An accent written as a character of its own belongs to the letter before it.
        if (!putAny && m_origins && !m_origins->ends.empty() && !m_space
            && QChar::category(character.at(0).unicode()) == QChar::Mark_NonSpacing)
            m_origins->ends.back() = end;
    }

    void space(int start, int end)
    {
        if (!m_started)
            return;
        // The first of a run sets the start and each later one moves the end: three blanks at 1 to
        // 3 become one space with the range [1, 4).
        if (!m_space)
            m_spaceStart = start;
        m_space = true;
        m_spaceEnd = end;
    }

    void put(QChar c, int start, int end)
    {
        if (m_space)
            append(QLatin1Char(' '), m_spaceStart, m_spaceEnd);
        m_space = false;
        m_started = true;
        append(c, start, end);
    }

    void append(QChar c, int start, int end)
    {
        // Text, starts and ends grow together, so one index fits all three.
        m_out += c;
        if (m_origins) {
            m_origins->starts.push_back(start);
            m_origins->ends.push_back(end);
        }
    }

    QString &m_out;
    TextFold::Folded *m_origins;
    bool m_space = false;
    bool m_started = false;
    int m_spaceStart = 0;
    int m_spaceEnd = 0;
};

} // namespace

QString fold(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    Folder(folded, nullptr).add(text);
    return folded;
}

Folded foldWithOrigins(const QString &text)
{
    Folded result;
    result.text.reserve(text.size());
    result.starts.reserve(size_t(text.size()));
    result.ends.reserve(size_t(text.size()));
    Folder(result.text, &result).add(text);
    return result;
}

int codePoints(const QString &text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        // Only the second half of a pair is skipped, so an unpaired surrogate still counts as one.
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

} // namespace TextFold
