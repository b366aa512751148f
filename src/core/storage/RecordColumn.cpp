#include "storage/RecordColumn.h"

#include <QDate>
#include <QTime>
#include <cstdio>

namespace
{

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
    if (year < 1 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return pack(year, month, day, hour, minute, second);
}

// Stored texts are never null QStrings, so an empty text reads back as an empty, not a null, QString.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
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
    if (const auto plain = parsePlain(text))
        return plain;
    return packDateTime(QDateTime::fromString(QString::fromUtf8(text), Qt::ISODate));
}

QVariant RecordColumn::value(int row) const
{
    return publicValue(m_type, storedValue(row));
}

QVariant RecordColumn::storedValue(int row) const
{
    if (m_nulls[row])
        return QVariant();
    if (storesNumbers(m_type))
        return QVariant(m_numbers[row]);
    if (storesTexts(m_type))
        return m_texts[row];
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
    const bool null = !stored.isValid();
    m_nulls.push_back(null);
    if (storesNumbers(m_type)) {
        m_numbers.push_back(null ? 0 : stored.toLongLong());
        if (!null)
            noteNumber(m_numbers.back());
    } else if (storesTexts(m_type)) {
        m_texts.push_back(null ? QString() : nonNull(stored.toString()));
    } else {
        m_bytes.push_back(null ? QByteArray() : stored.toByteArray());
    }
}

void RecordColumn::set(int row, const QVariant &stored)
{
    const bool null = !stored.isValid();
    m_nulls[row] = null;
    if (storesNumbers(m_type)) {
        m_numbers[row] = null ? 0 : stored.toLongLong();
        if (!null)
            noteNumber(m_numbers[row]);
    } else if (storesTexts(m_type)) {
        m_texts[row] = null ? QString() : nonNull(stored.toString());
    } else {
        m_bytes[row] = null ? QByteArray() : stored.toByteArray();
    }
}

void RecordColumn::appendNull()
{
    append(QVariant());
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
    m_texts.push_back(nonNull(text));
}

void RecordColumn::appendBytes(const QByteArray &bytes)
{
    m_nulls.push_back(false);
    m_bytes.push_back(bytes);
}

void RecordColumn::shrinkToFit()
{
    m_nulls.shrink_to_fit();
    m_numbers.shrink_to_fit();
    m_texts.shrink_to_fit();
    m_bytes.shrink_to_fit();
}

void RecordColumn::noteNumber(qint64 number)
{
    if (m_type == FieldType::AutoInc && number >= m_nextAutoInc)
        m_nextAutoInc = number + 1;
}

int RecordColumn::compare(int rowA, int rowB) const
{
    const bool nullA = m_nulls[rowA], nullB = m_nulls[rowB];
    if (nullA || nullB)
        return int(nullB) - int(nullA);
    if (storesNumbers(m_type)) {
        const qint64 a = m_numbers[rowA], b = m_numbers[rowB];
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    if (storesTexts(m_type)) {
        const int folded = QString::compare(m_texts[rowA], m_texts[rowB], Qt::CaseInsensitive);
        const int result = folded != 0 ? folded : QString::compare(m_texts[rowA], m_texts[rowB], Qt::CaseSensitive);
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    const QByteArray &a = m_bytes[rowA], &b = m_bytes[rowB];
    return a < b ? -1 : (b < a ? 1 : 0);
}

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
        const QString wanted = value.toString();
        if (wanted.isNull())
            return find(order, QVariant());
        for (int i = 0; i < count; ++i)
            if (!m_nulls[order[i]] && m_texts[order[i]] == wanted)
                return i;
        return -1;
    }
    const QByteArray wanted = value.toByteArray();
    if (wanted.isNull())
        return find(order, QVariant());
    for (int i = 0; i < count; ++i)
        if (!m_nulls[order[i]] && m_bytes[order[i]] == wanted)
            return i;
    return -1;
}
