#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// Reads the choices of a fuzz input one by one; once the bytes are used up every choice is 0.
class ByteSource
{
public:
    ByteSource(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_used >= m_size; }
    uint8_t byte() { return empty() ? 0 : m_data[m_used++]; }
    // A number from 0 to bound - 1 (bound 1 to 65536).
    int pick(int bound)
    {
        const int value = bound > 256 ? (byte() << 8) | byte() : byte();
        return value % bound;
    }
    bool chance(int inEight) { return pick(8) < inEight; }

    // A text of at most maxLength UTF-16 units, mostly short, sometimes at the limit, made of
    // letters, blanks, quotes, the name path separator "^", accented letters, a symbol and an
    // emoji (two units). It takes three bytes whatever its length, so inputs stay long
    // sequences of steps.
    QString text(int maxLength)
    {
        static const QStringList pieces = {"a", "B", "z", " ", "^", "Ü", "✓", "😀", "'", "\"", ";", "-", "0", "/", "\\", "é"};
        const int shape = pick(8);
        const int length = shape < 5 ? pick(9) : shape < 7 ? pick(maxLength + 1) : maxLength;
        quint32 state = 0x9E3779B9u ^ (quint32(byte()) << 8) ^ byte();
        QString result;
        while (result.size() < length) {
            state = state * 1664525u + 1013904223u;
            const QString &piece = pieces[int(state >> 28)];
            if (result.size() + piece.size() > maxLength)
                break;
            result += piece;
        }
        return result;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_used = 0;
};
