/*
 * Stores one field of all records as a column, indexed by row. Null marks run parallel to one
 * further list that depends on the type: numbers, spans into a shared UTF-8 buffer, or byte
 * arrays. Dates are packed into whole numbers, so they sort and compare like the integers. Values
 * enter through the append and set functions in their stored form, and value() turns dates back
 * into QDateTime. Replaced texts stay in the buffer and are counted until it is rebuilt.
 */
#include "storage/RecordColumn.h"

#include "storage/FieldText.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

// Each part of a date takes two decimal digits and the year stands in front: 2024-03-05 14:07:09
// becomes 20240305140709. Numeric order is therefore time order.
constexpr qint64 secondScale = 1;
constexpr qint64 minuteScale = 100;
constexpr qint64 hourScale = 100 * minuteScale;
constexpr qint64 dayScale = 100 * hourScale;
constexpr qint64 monthScale = 100 * dayScale;
constexpr qint64 yearScale = 100 * monthScale;

qint64 pack(int year, int month, int day, int hour, int minute, int second)
{
    return year * yearScale + month * monthScale + day * dayScale + hour * hourScale + minute * minuteScale +
           second * secondScale;
}

// Gives -1 when a character is not a digit, a value that the range checks of parsePlain() turn
// down.
int digitsAt(QByteArrayView text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The exact form the writer uses, "yyyy-MM-ddTHH:mm:ss" (or with a blank for the "T").
std::optional<qint64> parsePlain(QByteArrayView text)
{
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    // QDate accepts negative years, so the test of the year also catches the -1 from digitsAt().
    if (year < 1 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return pack(year, month, day, hour, minute, second);
}

// --- UTF-8 --------------------------------------------------------------------------------------

// The length of the well-formed UTF-8 sequence at s (RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0 when none starts there.
int sequenceLength(const uchar *s, qsizetype left)
{
    // Reads the first byte unchecked, so left must be at least 1.
    const uchar lead = s[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    uchar low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte carries the special limits: after E0 and F0 a low one would be an
        // overlong form, after ED one above 9F a surrogate, and after F4 one above 8F a point past
        // U+10FFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence broken off at the end of the text is refused
    // without reading past it.
    if (left < length || s[1] < low || s[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (s[i] < 0x80 || s[i] > 0xBF)
            return 0;
    }
    return length;
}

// The length of the run of ASCII bytes at the start of the text.
qsizetype asciiRun(const uchar *s, qsizetype size)
{
    // Eight bytes are tested at once for a set top bit, which marks a byte outside ASCII. The
    // second loop finds the exact place in the last word and handles a rest shorter than eight
    // bytes.
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, s + at, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (at < size && s[at] < 0x80)
        ++at;
    return at;
}

// The number of bytes of the first `width` characters (all when width <= 0), or none when the
// text is not well-formed UTF-8 up to there.
std::optional<qsizetype> wellFormedPrefix(QByteArrayView text, int width)
{
    const auto *s = reinterpret_cast<const uchar *>(text.data());
    const qsizetype size = text.size();
    qsizetype at = asciiRun(s, size);
    if (width > 0 && at >= width)
        return width;
    if (at == size)
        return size;
    // Each ASCII byte passed so far is one character, so counting goes on from there. For "añb" (4
    // bytes) and width 2 the run ends at 1, "ñ" adds 2 bytes, and the result is 3.
    for (qsizetype characters = at; at < size && (width <= 0 || characters < width); ++characters) {
        const int length = sequenceLength(s + at, size - at);
        if (length == 0)
            return std::nullopt;
        at += length;
    }
    return at;
}

// The code point of the well-formed sequence at s, which moves past it.
char32_t decode(const uchar *&s)
{
    // The following bytes are read without checks, so the text must have passed wellFormedPrefix()
    // or come from toUtf8(). The bytes E2 82 AC give 0x2000 | 0x80 | 0x2C, which is U+20AC.
    const uchar lead = *s++;
    if (lead < 0x80)
        return lead;
    if (lead < 0xE0)
        return char32_t(lead & 0x1F) << 6 | (*s++ & 0x3F);
    if (lead < 0xF0) {
        const char32_t point = char32_t(lead & 0x0F) << 12 | char32_t(s[0] & 0x3F) << 6 | (s[1] & 0x3F);
        s += 2;
        return point;
    }
    const char32_t point =
        char32_t(lead & 0x07) << 18 | char32_t(s[0] & 0x3F) << 12 | char32_t(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
    s += 3;
    return point;
}

// A number that orders code points as their UTF-16 forms order, as QString compares: characters
// outside the basic plane (surrogate pairs) come before U+E000 to U+FFFF.
char32_t utf16Rank(char32_t point)
{
    // U+1F600 ranks as 0x1CE00 and U+FF01 as 0x10F701, so the first comes earlier although its
    // code point is higher. The three ranges do not overlap, so different points keep different
    // ranks.
    if (point < 0xD800)
        return point;
    if (point >= 0x10000)
        return 0xD800 + (point - 0x10000);
    return 0x10D800 + (point - 0xE000);
}

// Compares two well-formed UTF-8 texts as QString::compare() compares them, without converting them.
int compareUtf8(QByteArrayView a, QByteArrayView b, Qt::CaseSensitivity cs)
{
    const auto *p = reinterpret_cast<const uchar *>(a.data()), *pEnd = p + a.size();
    const auto *q = reinterpret_cast<const uchar *>(b.data()), *qEnd = q + b.size();
    const bool fold = cs == Qt::CaseInsensitive;
    while (p < pEnd && q < qEnd) {
        char32_t x = 0, y = 0;
        // Two ASCII characters need neither decoding nor ranking, as points below U+D800 rank as
        // themselves.
        if (*p < 0x80 && *q < 0x80) {
            x = *p++;
            y = *q++;
            if (fold) {
                x = (x >= 'A' && x <= 'Z') ? x + 32 : x;
                y = (y >= 'A' && y <= 'Z') ? y + 32 : y;
            }
        } else {
            x = decode(p);
            y = decode(q);
            if (fold) {
                x = QChar::toCaseFolded(x);
                y = QChar::toCaseFolded(y);
            }
            x = utf16Rank(x);
            y = utf16Rank(y);
        }
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is the start of the other, the shorter comes first: "ab" against "abc" gives 0
    // - 1 = -1.
    return int(p < pEnd) - int(q < qEnd);
}

} // namespace

bool RecordColumn::storesNumbers(FieldType type)
{
    return isIntegerType(type) || type == FieldType::DateTime;
}

bool RecordColumn::storesTexts(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

// Converts to local time and drops the milliseconds. Years outside 1 to 9999 give no value, which
// keeps the year within the four digits that dateTimeText() writes.
std::optional<qint64> RecordColumn::packDateTime(const QDateTime &when)
{
    if (!when.isValid())
        return std::nullopt;
    const QDateTime local = when.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    if (date.year() < 1 || date.year() > 9999)
        return std::nullopt;
    return pack(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

QDateTime RecordColumn::unpackDateTime(qint64 packed)
{
    // Dividing drops the parts to the right and % 100 those to the left: 20240305140709 /
    // monthScale is 202403, which leaves month 3.
    const QDate date(int(packed / yearScale), int(packed / monthScale % 100), int(packed / dayScale % 100));
    const QTime time(int(packed / hourScale % 100), int(packed / minuteScale % 100), int(packed % 100));
    return QDateTime(date, time);
}

QByteArray RecordColumn::dateTimeText(qint64 packed)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", int(packed / yearScale),
                                     int(packed / monthScale % 100), int(packed / dayScale % 100),
                                     int(packed / hourScale % 100), int(packed / minuteScale % 100), int(packed % 100));
    return QByteArray(text, length);
}

std::optional<qint64> RecordColumn::parseDateTime(QByteArrayView text)
{
    // The usual form is read digit by digit without building a QDateTime. Other ISO forms, such as
    // one ending in "Z", take the slower way and are converted to local time.
    if (const auto plain = parsePlain(text))
        return plain;
    return packDateTime(QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate));
}

QString RecordColumn::text(int row) const
{
    if (m_nulls[row])
        return QString();
    const Span span = m_spans[row];
    // An empty text is returned as an empty but not null string, so it stays distinct from a null
    // field.
    if (span.size == 0)
        return QStringLiteral("");
    return QString::fromUtf8(m_texts.constData() + span.offset, span.size);
}

// The view points into the shared buffer and holds just until the column's texts next change. A
// null row gives an empty view, so callers that care check m_nulls first.
QByteArrayView RecordColumn::utf8(int row) const
{
    const Span span = m_spans[row];
    return QByteArrayView(m_texts.constData() + span.offset, span.size);
}

QVariant RecordColumn::value(int row) const
{
    return publicValue(m_type, storedValue(row));
}

// A date comes out as its packed number here, the form that append() and set() take back; value()
// is the one that gives a QDateTime.
QVariant RecordColumn::storedValue(int row) const
{
    if (m_nulls[row])
        return QVariant();
    if (storesNumbers(m_type))
        return QVariant(m_numbers[row]);
    if (storesTexts(m_type))
        return text(row);
    return m_bytes[row];
}

QVariant RecordColumn::publicValue(FieldType type, const QVariant &stored)
{
    if (type == FieldType::DateTime && stored.isValid())
        return unpackDateTime(stored.toLongLong());
    return stored;
}

void RecordColumn::append(const QVariant &stored)
{
    if (!stored.isValid()) {
        appendNull();
    } else if (storesNumbers(m_type)) {
        appendNumber(stored.toLongLong());
    } else if (storesTexts(m_type)) {
        appendText(stored.toString());
    } else {
        appendBytes(stored.toByteArray());
    }
}

void RecordColumn::set(int row, const QVariant &stored)
{
    const bool null = !stored.isValid();
    if (storesNumbers(m_type)) {
        m_numbers[row] = null ? 0 : stored.toLongLong();
        if (!null)
            noteNumber(m_numbers[row]);
    } else if (storesTexts(m_type)) {
        if (null)
            dropText(row);
        else
            setText(row, stored.toString());
    } else {
        m_bytes[row] = null ? QByteArray() : stored.toByteArray();
    }
    // The mark changes last, because setText() and dropText() still need the old one to know
    // whether the row had a text.
    m_nulls[row] = null;
}

void RecordColumn::reserve(int rows)
{
    m_nulls.reserve(rows);
    if (storesNumbers(m_type))
        m_numbers.reserve(rows);
    else if (storesTexts(m_type))
        m_spans.reserve(rows);
    else
        m_bytes.reserve(rows);
}

void RecordColumn::clear()
{
    m_nulls.clear();
    m_numbers.clear();
    m_texts.resize(0);
    m_spans.clear();
    m_bytes.clear();
    // Goes back to zero together with the buffer it describes. m_nextAutoInc is left as it is.
    m_unusedTextBytes = 0;
}

// A null row still gets a placeholder in the list of its type, so that one row number fits every
// list in use.
void RecordColumn::appendNull()
{
    m_nulls.push_back(true);
    if (storesNumbers(m_type))
        m_numbers.push_back(0);
    else if (storesTexts(m_type))
        m_spans.push_back({});
    else
        m_bytes.emplace_back();
}

void RecordColumn::appendNumber(qint64 number)
{
    m_nulls.push_back(false);
    m_numbers.push_back(number);
    noteNumber(number);
}

void RecordColumn::appendText(const QString &text)
{
    m_nulls.push_back(false);
    m_spans.push_back(storeText(text.toUtf8()));
}

void RecordColumn::appendUtf8(QByteArrayView utf8, int width)
{
    // A text that fits is stored as it is; one that must be cut is cut between two graphemes.
    if (const auto size = wellFormedPrefix(utf8, width); size && *size == utf8.size()) {
        m_nulls.push_back(false);
        m_spans.push_back(storeText(utf8));
        return;
    }
    // Also reached by malformed UTF-8: the conversion replaces the bad bytes, so the buffer holds
    // well-formed text, which decode() relies on. A width of 0 or less means no limit.
    const QString text = QString::fromUtf8(utf8);
    appendText(width > 0 ? FieldText::cut(text, width) : text);
}

void RecordColumn::appendBytes(const QByteArray &bytes)
{
    m_nulls.push_back(false);
    m_bytes.push_back(bytes);
}

RecordColumn::Span RecordColumn::storeText(QByteArrayView utf8)
{
    // The offset is the buffer's size before the text is added, so the span has to be made first.
    const Span span{m_texts.size(), utf8.size()};
    m_texts.append(utf8);
    return span;
}

void RecordColumn::setText(int row, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    Span &span = m_spans[row];
    if (!m_nulls[row] && utf8.size() <= span.size) {
        // In place: an unchanged or shorter text needs no room of its own.
        std::copy(utf8.cbegin(), utf8.cend(), m_texts.begin() + span.offset);
        // Writing "Yard" over "Garden" keeps the offset, sets the size to 4 and counts 2 bytes as
        // unused.
        m_unusedTextBytes += span.size - utf8.size();
        span.size = utf8.size();
        return;
    }
    dropText(row);
    m_spans[row] = storeText(utf8);
    // Small buffers are left alone. One of 200000 bytes is rebuilt once more than 100000 of them
    // are unused.
    if (m_unusedTextBytes > 64 * 1024 && m_unusedTextBytes > m_texts.size() / 2)
        compactTexts();
}

void RecordColumn::dropText(int row)
{
    // The span of a null row is already empty, so there is nothing to count.
    if (!m_nulls[row])
        m_unusedTextBytes += m_spans[row].size;
    m_spans[row] = {};
}

// Edits leave replaced texts behind in the buffer; once they make up half of it, the buffer is
// rebuilt with the texts in use, so it stays within twice their size.
void RecordColumn::compactTexts()
{
    QByteArray compact;
    compact.reserve(m_texts.size() - m_unusedTextBytes);
    // Goes by the spans and not by the null marks, since set() may not yet have cleared the mark
    // of the row just stored. The empty spans of null rows copy nothing.
    for (Span &span : m_spans) {
        const qsizetype offset = compact.size();
        compact.append(m_texts.constData() + span.offset, span.size);
        span.offset = offset;
    }
    m_texts = std::move(compact);
    m_unusedTextBytes = 0;
}

void RecordColumn::noteNumber(qint64 number)
{
    // Keeps the next number above those stored: after a 7 it is at least 8, and a 3 stored later
    // does not lower it.
    if (m_type == FieldType::AutoInc && number >= m_nextAutoInc)
        m_nextAutoInc = number + 1;
}

int RecordColumn::compare(int rowA, int rowB) const
{
    const bool nullA = m_nulls[rowA], nullB = m_nulls[rowB];
    // Nulls sort before values, and two nulls are equal.
    if (nullA || nullB)
        return int(nullB) - int(nullA);
    if (storesNumbers(m_type)) {
        const qint64 a = m_numbers[rowA], b = m_numbers[rowB];
        // Compared rather than subtracted, as the difference of two 64 bit numbers can overflow.
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    if (storesTexts(m_type)) {
        const QByteArrayView a = utf8(rowA), b = utf8(rowB);
        const int folded = compareUtf8(a, b, Qt::CaseInsensitive);
        // Case decides just between texts that are otherwise equal: "Apple" comes before "apple",
        // and both before "banana". The result is 0 only for identical texts.
        return folded != 0 ? folded : compareUtf8(a, b, Qt::CaseSensitive);
    }
    const QByteArray &a = m_bytes[rowA], &b = m_bytes[rowB];
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Returns the position in order, not the row: with order {4, 0, 2} a match in row 0 gives 1. The
// first match in that order wins, and -1 means none.
int RecordColumn::find(const std::vector<int> &order, const QVariant &value) const
{
    const int count = int(order.size());
    if (!value.isValid()) {
        for (int i = 0; i < count; ++i)
            if (m_nulls[order[i]])
                return i;
        return -1;
    }
    if (storesNumbers(m_type)) {
        bool ok = true;
        const qint64 wanted =
            m_type == FieldType::DateTime ? packDateTime(value.toDateTime()).value_or(-1) : value.toLongLong(&ok);
        for (int i = 0; ok && i < count; ++i)
            if (!m_nulls[order[i]] && m_numbers[order[i]] == wanted)
                return i;
        return -1;
    }
    if (storesTexts(m_type)) {
        const QString text = value.toString();
        // A null string looks for a null field, while an empty one looks for an empty text. The
        // match is exact, including case, unlike the order that compare() gives.
        if (text.isNull())
            return find(order, QVariant());
        const QByteArray wanted = text.toUtf8();
        for (int i = 0; i < count; ++i)
            if (!m_nulls[order[i]] && utf8(order[i]) == QByteArrayView(wanted))
                return i;
        return -1;
    }
    const QByteArray wanted = value.toByteArray();
    // As with texts, a null array looks for a null field and an empty one for empty bytes.
    if (wanted.isNull())
        return find(order, QVariant());
    for (int i = 0; i < count; ++i)
        if (!m_nulls[order[i]] && m_bytes[order[i]] == wanted)
            return i;
    return -1;
}

int RecordColumn::findUtf8(QByteArrayView wanted) const
{
    // Goes through the rows as stored and returns the row itself, where find() returns a position
    // in an order. An empty wanted matches an empty text but not a null.
    for (int row = 0; row < int(m_nulls.size()); ++row)
        if (!m_nulls[row] && utf8(row) == wanted)
            return row;
    return -1;
}
