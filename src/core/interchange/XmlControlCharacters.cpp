#include "interchange/XmlControlCharacters.h"

namespace {

bool allowedCode(char32_t code)
{
    if (code < 0x20)
        return code == '\t' || code == '\n' || code == '\r';
    // A surrogate is no character by itself; allowedAt() accepts paired halves before it gets
    // here.
    if (code >= 0xD800 && code <= 0xDFFF)
        return false;
    return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

// The length of a numeric character reference at `at` (and the character it stands for), or 0.
qsizetype referenceAt(QStringView text, qsizetype at, char32_t *code)
{
    if (!text.mid(at).startsWith(u"&#"))
        return 0;
    qsizetype end = at + 2;
    const bool hex = end < text.size() && (text.at(end) == QLatin1Char('x') || text.at(end) == QLatin1Char('X'));
    if (hex)
        ++end;
    const qsizetype digitsStart = end;
    const auto isDigit = [hex](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (hex && ((u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')));
    };
    // At most ten digits are taken, so even hexadecimal needs no more than 40 bits. A longer run
    // has a digit where the ';' is expected and counts as no reference.
    while (end < text.size() && end - digitsStart < 10 && isDigit(text.at(end)))
        ++end;
    if (end == digitsStart || end >= text.size() || text.at(end) != QLatin1Char(';'))
        return 0;
    // Values above 0x10FFFF all become 0x110000, which allowedCode() refuses; a plain cast could
    // wrap a large one round to a valid character.
    bool ok = false;
    const qulonglong value = text.mid(digitsStart, end - digitsStart).toULongLong(&ok, hex ? 16 : 10);
    if (!ok)
        return 0;
    *code = value > 0x10FFFF ? char32_t(0x110000) : char32_t(value);
    return end + 1 - at;
}

// The length of a character reference to a character XML cannot hold at `at`, or 0.
qsizetype forbiddenReferenceAt(QStringView text, qsizetype at)
{
    char32_t code = 0;
    const qsizetype length = referenceAt(text, at, &code);
    return length > 0 && !allowedCode(code) ? length : 0;
}

// A control character of C0 that XML cannot hold (all but tab and the line breaks).
bool isForbiddenControl(char32_t code)
{
    return code < 0x20 && !allowedCode(code);
}

// Where a parser that drops such characters keeps them: code points of the Supplementary Private
// Use Area-A, which no text of a bookmark file uses.
constexpr char32_t kStandInBase = 0xF0000;

} // namespace

bool XmlControlCharacters::allowedAt(QStringView text, qsizetype at)
{
    const QChar c = text.at(at);
    // Each half needs its partner right beside it: in high, high, low the first unit is refused
    // and the other two pass.
    if (c.isHighSurrogate())
        return at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return at > 0 && text.at(at - 1).isHighSurrogate();
    return allowedCode(c.unicode());
}

bool XmlControlCharacters::allowed(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at)
        if (!allowedAt(text, at))
            return false;
    return true;
}

QString XmlControlCharacters::without(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at)
        if (allowedAt(text, at))
            kept.append(text.at(at));
    return kept;
}

QString XmlControlCharacters::escaped(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('\\'))
            out.append(QLatin1String("\\\\"));
        else if (allowedAt(text, at))
            out.append(c);
        else
            out.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
    }
    return out;
}

std::optional<QString> XmlControlCharacters::unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text.at(at) != QLatin1Char('\\')) {
            out.append(text.at(at));
        } else if (text.mid(at + 1).startsWith(u'\\')) {
            out.append(QLatin1Char('\\'));
            ++at;
        } else if (text.mid(at + 1).startsWith(u'u') && at + 6 <= text.size()) {
            bool ok = false;
            const ushort unit = text.mid(at + 2, 4).toUShort(&ok, 16);
            if (!ok)
                return std::nullopt;
            out.append(QChar(unit));
            at += 5;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

QString XmlControlCharacters::referenced(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Only C0 controls are rewritten; lone surrogates, U+FFFE and U+FFFF pass through as they
        // are.
        if (isForbiddenControl(c.unicode()))
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else
            out += c;
    }
    return out;
}

QString XmlControlCharacters::shielded(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        char32_t code = text.at(at).unicode();
        // The code starts as the raw unit and is overwritten only when a reference is found, so
        // the one test below covers both a raw U+0008 and "&#8;". Either becomes U+F0008, and for
        // the reference the three units after the first are skipped.
        const qsizetype reference = referenceAt(text, at, &code);
        if (isForbiddenControl(code)) {
            const char32_t standIn = kStandInBase + code;
            out += QStringView(QChar::fromUcs4(standIn));
            at += reference > 0 ? reference - 1 : 0;
        } else {
            out += text.at(at);
        }
    }
    return out;
}

QString XmlControlCharacters::unshielded(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(at + 1));
            if (code >= kStandInBase && code < kStandInBase + 0x20) {
                out += QChar(char16_t(code - kStandInBase));
                ++at;
                continue;
            }
        }
        out += c;
    }
    return out;
}

XmlControlCharacters::XmlControlCharacters(const QString &text)
{
    m_cleaned.reserve(text.size());
    qint64 line = 1;
    qint64 column = 0;
    for (qsizetype at = 0; at < text.size();) {
        // A forbidden raw unit has length 1 and a forbidden reference its whole length; 0 means
        // that the unit is kept. From "a&#8;b" comes "ab", with one removal at column 1 of length
        // 4.
        const qsizetype length = allowedAt(text, at) ? forbiddenReferenceAt(text, at) : 1;
        if (length > 0) {
            // The column does not advance here, so removals in a row share one cleaned column.
            m_removals.push_back({line, column, length});
            at += length;
            continue;
        }
        const QChar c = text.at(at++);
        m_cleaned.append(c);
        if (c == QLatin1Char('\n')) {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
}

qint64 XmlControlCharacters::firstColumn() const
{
    if (m_removals.empty())
        return 0;
    const Removal &first = m_removals.front();
    // Removals at this same column are not added, which gives the start of the first one; the 1
    // makes it 1-based.
    return originalColumn(first.line, first.cleanedColumn) + 1;
}

qint64 XmlControlCharacters::originalColumn(qint64 line, qint64 cleanedColumn) const
{
    qint64 column = cleanedColumn;
    // Strictly before: with "a&#8;b", column 1 stays 1, while column 2, behind the b, becomes 6.
    for (const Removal &removal : m_removals)
        if (removal.line == line && removal.cleanedColumn < cleanedColumn)
            column += removal.length;
    return column;
}
