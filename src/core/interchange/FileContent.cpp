/*
 * Sorts a file into a kind by its first 4096 bytes at most. The binary test comes first, then the
 * XML, bookmarks and web page starts, and what matches none of them is plain text. The order
 * counts: a page start is tested after the exact bookmarks doctype, and only then searched for
 * lists.
 */
#include "interchange/FileContent.h"

#include <algorithm>
#include <iterator>

namespace FileContent {

namespace {

constexpr qsizetype Sample = 4096;

// Text has no NUL bytes and few control characters; random or compressed bytes have many.
bool looksBinary(QByteArrayView sample)
{
    // Must come before the NUL test: plain Latin letters in UTF-16 have a zero byte each and would
    // make the file binary.
    if (sample.startsWith("\xFF\xFE") || sample.startsWith("\xFE\xFF"))
        return false;   // UTF-16 with its byte order mark
    qsizetype controls = 0;
    for (const char c : sample) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return true;
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f')
            ++controls;
    }
    // More than one control character in a hundred means binary: in a full sample of 4096 bytes,
    // 40 still pass as text (4000) and 41 do not (4100). An empty sample is text.
    return controls * 100 > sample.size();
}

} // namespace

Kind kindOf(const QByteArray &bytes)
{
    QByteArrayView sample = QByteArrayView(bytes).first(std::min(bytes.size(), Sample));
    if (looksBinary(sample))
        return Kind::Binary;
    // trimmed() does not remove the UTF-8 byte order mark, which would then hide the start tag
    // from the tests below.
    if (sample.startsWith("\xEF\xBB\xBF"))
        sample = sample.sliced(3);
    const QByteArray lower = sample.trimmed().toByteArray().toLower();
    if (lower.startsWith("<?xml") || lower.startsWith("<opml") || lower.startsWith("<!doctype opml")) {
        // The root element may follow a declaration, a doctype or comments, so it is searched for
        // anywhere in the sample. One that starts beyond the sample leaves the kind at Xml.
        const qsizetype opml = lower.indexOf("<opml");
        return opml >= 0 ? Kind::Opml : Kind::Xml;
    }
    if (lower.startsWith("<!doctype netscape-bookmark"))
        return Kind::Bookmarks;
    static const char *const pageStarts[] = {"<!doctype html", "<html", "<head", "<body", "<meta", "<title", "<dl"};
    const bool page = std::any_of(std::begin(pageStarts), std::end(pageStarts),
                                  [&lower](const char *start) { return lower.startsWith(start); });
    if (page) {
        // Bookmarks saved without their usual doctype are known by their list tags:
        // "<html><body><dl>" is Bookmarks, the same page without a list is HtmlPage.
        return lower.contains("<dl") || lower.contains("<dt") ? Kind::Bookmarks : Kind::HtmlPage;
    }
    return Kind::Text;
}

QString described(Kind kind)
{
    switch (kind) {
    case Kind::Binary:
        return QStringLiteral("binary data (not text)");
    case Kind::Opml:
        return QStringLiteral("an OPML file");
    case Kind::Xml:
        return QStringLiteral("an XML file");
    case Kind::Bookmarks:
        return QStringLiteral("a bookmarks file");
    case Kind::HtmlPage:
        return QStringLiteral("an HTML page");
    case Kind::Text:
        break;
    }
    return QStringLiteral("plain text");
}

} // namespace FileContent
