#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <optional>

// The character set a file declares, and the text it holds read in it. Browsers and old Mac
// programs declared their character sets under names of their own ("X-MAC-SYSTEM",
// "x-mac-japanese", "x-euc"…): those are taken as the character sets they stood for.
namespace DeclaredCharset {

// The name in a web page's <meta> (charset=…), or empty.
QByteArray inHtml(const QByteArray &bytes);
// The name in an XML declaration (encoding="…"), or empty.
QByteArray inXml(const QByteArray &bytes);
// A decoder for the name; not valid when no codec here knows it.
QStringDecoder decoderFor(const QByteArray &name);
// "The file declares the character set "x", which is unknown here: it was read as y."
QString unknownNote(const QByteArray &name, const QString &readAs);

struct Text
{
    QString text;
    QString note;   // what the reader could not do as the file says, or empty
};

// A bookmarks file as a browser reads it: in the character set of its byte order mark or of its
// <meta>, else UTF-8; a file that is not valid UTF-8 is taken as windows-1252, the character set
// browsers assume then (and use for files declared ISO-8859-1).
Text html(const QByteArray &bytes);
// An XML file in the character set of its byte order mark or declaration, else UTF-8. A declared
// name no codec knows is read as UTF-8 when it is valid UTF-8, else as windows-1252. Gives
// nothing when the bytes are not valid in that character set: the XML reader then reads the
// bytes itself and says where they go wrong.
std::optional<Text> xml(const QByteArray &bytes);

} // namespace DeclaredCharset
