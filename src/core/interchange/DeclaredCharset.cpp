/*
 * Finds out which character set a file is in and decodes it. Both html() and xml() look first at
 * the leading bytes, then at the declared name, which decoderFor() turns into a decoder, and then
 * fall back to a default. They differ on bad bytes: html() always gives some text, while xml()
 * gives nothing when the bytes do not fit the marked, declared or default character set. A name
 * without a codec leads both to a guess between UTF-8 and windows-1252, with a note for the user.
 */
#include "interchange/DeclaredCharset.h"

#include <QRegularExpression>
#include <QStringConverter>

namespace DeclaredCharset {

namespace {

// Only this many bytes from the start are searched for a declaration; one further on is not found.
constexpr qsizetype kHead = 4096;

// Names that the codecs here do not know, and the character sets they stood for.
const QList<std::pair<QByteArray, QByteArray>> &aliases()
{
    static const QList<std::pair<QByteArray, QByteArray>> all = {
        {"x-mac-system", "macintosh"},      {"x-mac", "macintosh"},
        {"x-mac-japanese", "Shift_JIS"},    {"x-mac-chinesetrad", "Big5"},
        {"x-mac-chinesesimp", "GB2312"},    {"x-mac-korean", "EUC-KR"},
        {"x-mac-central-european", "x-mac-centraleurroman"},
        {"x-mac-ukrainian", "x-mac-cyrillic"},
        {"x-euc", "EUC-JP"},                {"x-euc-tw", "EUC-TW"},
        {"x-sjis-jis", "Shift_JIS"},
    };
    return all;
}

// Latin-1 maps each byte to one character and cannot fail, so the pattern can run before the real
// character set is known. The pattern must have one capture group, the name.
QByteArray captured(const QByteArray &bytes, const QRegularExpression &pattern)
{
    const QString head = QString::fromLatin1(bytes.left(kHead));
    const QRegularExpressionMatch match = pattern.match(head);
    return match.hasMatch() ? match.captured(1).trimmed().toLatin1() : QByteArray();
}

// Gives text only if every byte was valid. The error state is known only after decoding, hence the
// check in that order.
std::optional<QString> decodedAs(const QByteArray &bytes, QStringDecoder decoder)
{
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString windows1252(const QByteArray &bytes)
{
    // When there is no windows-1252 codec, or it reports an error, Latin-1 takes over, which
    // accepts every byte; so this always yields text.
    if (const auto text = decodedAs(bytes, QStringDecoder("windows-1252")))
        return *text;
    return QString::fromLatin1(bytes);
}

// UTF-8 when the bytes are valid UTF-8, else windows-1252; `as` says which.
QString utf8Else1252(const QByteArray &bytes, QString *as = nullptr)
{
    if (const auto text = decodedAs(bytes, QStringDecoder(QStringDecoder::Utf8))) {
        if (as)
            *as = QStringLiteral("UTF-8");
        return *text;
    }
    if (as)
        *as = QStringLiteral("windows-1252");
    return windows1252(bytes);
}

// The encoding of a byte order mark, or of UTF-16 that starts with "<" without one.
std::optional<QStringConverter::Encoding> markedEncoding(const QByteArray &bytes)
{
    if (const auto encoding = QStringConverter::encodingForData(bytes))
        return encoding;
    // The length is given because the pattern contains a zero byte, which would otherwise end the
    // string.
    if (bytes.startsWith(QByteArrayView("<\0", 2)))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith(QByteArrayView("\0<", 2)))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

} // namespace

QByteArray inHtml(const QByteArray &bytes)
{
    // Matches both charset="utf-8" and the older content="text/html; charset=utf-8"; [^>] keeps
    // the search inside one tag.
    static const QRegularExpression pattern(QStringLiteral(R"(<meta\b[^>]*?charset\s*=\s*["']?\s*([^\s"'>;/]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    return captured(bytes, pattern);
}

QByteArray inXml(const QByteArray &bytes)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*<\?xml\b[^>]*?\bencoding\s*=\s*["']\s*([^"']+)["'])"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored at the start, and a UTF-8 byte order mark read as Latin-1 would put
    // three characters before the declaration.
    QByteArray start = bytes;
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    return captured(start, pattern);
}

QStringDecoder decoderFor(const QByteArray &name)
{
    // The name is lowered because the aliases are compared as they are written, so their keys must
    // stay in lower case.
    const QByteArray lower = name.trimmed().toLower();
    if (lower.isEmpty())
        return QStringDecoder();
    for (const auto &[alias, charset] : aliases())
        if (lower == alias)
            return QStringDecoder(charset.constData());
    return QStringDecoder(lower.constData());
}

QString unknownNote(const QByteArray &name, const QString &readAs)
{
    return QStringLiteral("The file declares the character set \"%1\", which is unknown here: it was read as %2.")
        .arg(QString::fromLatin1(name), readAs);
}

Text html(const QByteArray &bytes)
{
    // A mark outranks the <meta>. Errors are not checked here: bytes that do not fit become
    // replacement characters.
    if (const auto marked = markedEncoding(bytes))
        return {QStringDecoder(*marked).decode(bytes), {}};
    const QByteArray name = inHtml(bytes);
    if (!name.isEmpty()) {
        QStringDecoder decoder = decoderFor(name);
        if (!decoder.isValid()) {
            QString readAs;
            QString text = utf8Else1252(bytes, &readAs);
            return {std::move(text), unknownNote(name, readAs)};
        }
        // Browsers read files declared ISO-8859-1 or ASCII as windows-1252.
        const QByteArray canonical = QByteArray(decoder.name()).toLower();
        if (canonical == "iso-8859-1" || canonical == "us-ascii")
            return {windows1252(bytes), {}};
        // Declared UTF-8 skips this step, and a declared set that the bytes do not fit falls out
        // of it; both end at the guess below, so a page wrongly declared UTF-8 is read as
        // windows-1252.
        if (canonical != "utf-8")
            if (const auto text = decodedAs(bytes, std::move(decoder)))
                return {*text, {}};
    }
    return {utf8Else1252(bytes), {}};
}

std::optional<Text> xml(const QByteArray &bytes)
{
    if (const auto marked = markedEncoding(bytes)) {
        if (const auto text = decodedAs(bytes, QStringDecoder(*marked)))
            return Text{*text, {}};
        return std::nullopt;
    }
    const QByteArray name = inXml(bytes);
    // No declared name means UTF-8, whose decoder is always valid, so the note below is written
    // only for a name that was really declared.
    QStringDecoder decoder = name.isEmpty() ? QStringDecoder(QStringDecoder::Utf8) : decoderFor(name);
    if (!decoder.isValid()) {
        QString readAs;
        QString text = utf8Else1252(bytes, &readAs);
        return Text{std::move(text), unknownNote(name, readAs)};
    }
    if (const auto text = decodedAs(bytes, std::move(decoder)))
        return Text{*text, {}};
    return std::nullopt;
}

} // namespace DeclaredCharset
