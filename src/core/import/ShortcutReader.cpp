#include "import/ShortcutReader.h"

#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QFile>

namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}

// Trims characters of code 32 or less at both ends.
QString trimmedOfBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

enum class LineRead { Line, TooLong, End };

// Reads the next line into `line`, without its line feed. A line longer than kMaxLineLength is
// read to its end in pieces and dropped, so no piece of it passes for a line of its own.
LineRead readLine(QFile &file, QByteArray &buffer, QByteArray &line)
{
    buffer.resize(ShortcutReader::kMaxLineLength + 2);
    const qint64 read = file.readLine(buffer.data(), buffer.size());
    if (read <= 0)
        return LineRead::End;
    if (buffer.at(read - 1) == '\n' || file.atEnd()) {
        line = QByteArray(buffer.constData(), read);
        if (line.endsWith('\n'))
            line.chop(1);
        return LineRead::Line;
    }
    qint64 piece = read;
    while (buffer.at(piece - 1) != '\n') {
        piece = file.readLine(buffer.data(), buffer.size());
        if (piece <= 0)
            break;
    }
    return LineRead::TooLong;
}

bool isAddressLine(const QByteArray &line)
{
    return line.startsWith("URL") || line.startsWith("BASEURL");
}

QString valueOf(const QByteArray &line)
{
    const QString trimmed = trimmedOfBlanks(QString::fromUtf8(line));
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    return equals < 0 ? trimmed : trimmed.mid(equals + 1);
}

} // namespace

namespace ShortcutReader {

QString extensionOf(const QString &path)
{
    const qsizetype segment = path.lastIndexOf(Paths::fileDelimChar()) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < segment)
        return QString();
    return path.mid(dot).toUpper();
}

bool isShortcutPath(const QString &path)
{
    return trimmedOfBlanks(extensionOf(path)) == QLatin1String(".URL");
}

QString ReadShortcutUrl(const QString &path)
{
    if (!isShortcutPath(path))
        return QString();
    QFile file;
    QString why;
    if (!RegularFile::open(file, path, why))
        return QString();
    QByteArray buffer;
    QByteArray line;
    bool first = true;
    for (;;) {
        const LineRead result = readLine(file, buffer, line);
        if (result == LineRead::End)
            return QString();
        if (result == LineRead::Line) {
            if (first && line.startsWith("\xEF\xBB\xBF"))   // a byte order mark is not part of the line
                line.remove(0, 3);
            if (isAddressLine(line))
                return valueOf(line);
        }
        first = false;
    }
}

} // namespace ShortcutReader
