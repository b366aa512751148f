/*
 * Reads OPML in a single forward pass over its XML and builds the outline as elements open and
 * close. The bytes are decoded by their declared character set first; if that gives no text, the
 * XML reader gets them as they are. Decoded text that fails to parse is tried once more without
 * the control characters XML forbids, with a new Reader because the first may be partly filled.
 * Notes about decoding, characters left out and unreadable photos travel with the outline, while
 * other failures are thrown as InterchangeError.
 */
#include "interchange/OpmlReader.h"

#include "interchange/CommentFields.h"
#include "interchange/DeclaredCharset.h"
#include "interchange/EntryDates.h"
#include "interchange/EntryTreeBuilder.h"
#include "interchange/InterchangeError.h"
#include "interchange/PhotoBytes.h"
#include "interchange/XmlControlCharacters.h"

#include <QXmlStreamReader>

namespace OpmlReader {

namespace {

// An attribute's text. This program writes a text that XML cannot hold whole (one with control
// characters) a second time, escaped, in the attribute of the same name with "Escaped" after it.
QString textOf(const QXmlStreamAttributes &attributes, const char *name)
{
    const QStringView escaped = attributes.value(QString::fromLatin1(name) + QLatin1String("Escaped"));
    // The escaped form wins because the plain one lacks the characters XML cannot hold. If it is
    // absent or does not unescape, the plain attribute is used.
    if (!escaped.isEmpty())
        if (const std::optional<QString> text = XmlControlCharacters::unescaped(escaped))
            return *text;
    return attributes.value(QLatin1String(name)).toString();
}

QString firstOf(const QXmlStreamAttributes &attributes, std::initializer_list<const char *> names)
{
    // The order of the names is their priority, and an empty attribute counts as missing: text=""
    // with title="Oak" gives "Oak".
    for (const char *name : names) {
        const QString value = textOf(attributes, name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_xml(bytes), m_builder(m_outline) {}
    // Text already decoded; `left` tells where characters were left out of it.
    Reader(const QString &text, const XmlControlCharacters *left)
        : m_xml(text), m_builder(m_outline), m_left(left)
    {
    }

    ImportedOutline read()
    {
        if (!m_xml.readNextStartElement())
            failXml();
        if (m_xml.name() != QLatin1String("opml"))
            throw InterchangeError(QStringLiteral("it is not an OPML file (its first element is <%1>, not <opml>)")
                                       .arg(m_xml.name().toString()));
        readOpml();
        // The loops below end on an XML error just as they do on a closing tag, so the error is
        // looked for here. It comes before the check for a body, or a file broken off early would
        // be reported as having none.
        if (m_xml.hasError())
            failXml();
        if (!m_sawBody)
            throw InterchangeError(QStringLiteral("it is not an OPML file (it has no <body>)"));
        m_builder.finish();
        m_outline.root.setDefaultIcons();
        if (m_unreadPhotos > 0)
            m_outline.notes.append(QStringLiteral("%1 could not be read and left out (the first of the item \"%2\").")
                                       .arg(m_unreadPhotos == 1 ? QStringLiteral("1 photo")
                                                                : QString::number(m_unreadPhotos) + QStringLiteral(" photos"),
                                            m_firstUnreadPhoto));
        return std::move(m_outline);
    }

private:
    [[noreturn]] void failXml()
    {
        // An end of input before any column was read means there was nothing to parse, which gets
        // a plainer message than a syntax error.
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && m_xml.lineNumber() <= 1 &&
            m_xml.columnNumber() == 0)
            throw InterchangeError(QStringLiteral("it holds no XML"));
        const qint64 line = m_xml.lineNumber();
        // Removed characters shift the columns of the text being parsed, so the column is mapped
        // back to where it stands in the file.
        const qint64 column = m_left ? m_left->originalColumn(line, m_xml.columnNumber()) : m_xml.columnNumber();
        throw InterchangeError(QStringLiteral("it is not well-formed XML: %1 (line %2, column %3)")
                                   .arg(m_xml.errorString())
                                   .arg(line)
                                   .arg(column));
    }

    void readOpml()
    {
        // readNextStartElement stops at the end of the enclosing element, so each branch must
        // consume its own element to the end; otherwise the loop would stop at the wrong tag.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("head"))
                readHead();
            else if (m_xml.name() == QLatin1String("body"))
                readBody();
            else
                m_xml.skipCurrentElement();
        }
    }

    void readHead()
    {
        while (m_xml.readNextStartElement()) {
            // Including child elements lets a title with markup inside give its text instead of
            // raising an error.
            if (m_xml.name() == QLatin1String("title"))
                m_outline.root.name = m_xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            else
                m_xml.skipCurrentElement();
        }
    }

    // Outlines nest without limit in the file; the walk keeps no stack of its own beyond the builder's.
    void readBody()
    {
        // Set on the opening tag, so an empty body still counts as one.
        m_sawBody = true;
        // Counts the open outlines. Other elements are skipped together with their end tags, so an
        // end tag seen here closes an outline, or the body when the count is 0. Two nested
        // outlines take it through 1, 2, 1, 0.
        int depth = 0;
        // This also ends on an XML error, perhaps with outlines still open; read() then throws, so
        // the partial tree is not returned.
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (m_xml.name() == QLatin1String("outline")) {
                    m_builder.begin(entryFrom(m_xml.attributes()));
                    ++depth;
                } else {
                    m_xml.skipCurrentElement();
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (depth == 0)
                    return;   // </body>
                m_builder.end();
                --depth;
            }
        }
    }

    OutlineEntry entryFrom(const QXmlStreamAttributes &attributes)
    {
        OutlineEntry entry;
        entry.name = firstOf(attributes, {"text", "title"});
        entry.description = textOf(attributes, "description");
        entry.comments = firstOf(attributes, {"_note", "note"});
        // The comments must be set by now, because a subscription's fields are put in front of
        // them.
        readLink(attributes, entry);
        entry.created = EntryDates::fromText(attributes.value(QLatin1String("created")).toString());
        // A missing or non-numeric attribute gives 0. Unless the value is one of the two icons
        // named here, the entry keeps its initial type.
        const int icon = attributes.value(QLatin1String("icon")).toInt();
        if (icon == OutlineEntry::FolderIcon || icon == OutlineEntry::DocumentIcon)
            entry.iconType = icon;
        // Comes after the name is set, since the note about unread photos quotes it.
        readPhoto(attributes.value(QLatin1String("photo")), entry);
        return entry;
    }

    // A feed subscription (type "rss", or an entry with a feed address) links to its feed; its
    // type and web page are kept as fields of the comments, where the OPML export finds them.
    static void readLink(const QXmlStreamAttributes &attributes, OutlineEntry &entry)
    {
        const QString type = textOf(attributes, "type").simplified();
        const QString feed = textOf(attributes, "xmlUrl").trimmed();
        const QString page = textOf(attributes, "htmlUrl").simplified();
        const bool subscription = !feed.isEmpty() || type.compare(QLatin1String("rss"), Qt::CaseInsensitive) == 0;
        if (!subscription) {
            entry.link = firstOf(attributes, {"url", "htmlUrl"});
            return;
        }
        // A subscription without a feed address falls back to its other addresses. With type="rss"
        // and just htmlUrl="p", the link is "p"; the page then equals the link and is passed on as
        // empty, so it is not kept twice.
        entry.link = feed.isEmpty() ? firstOf(attributes, {"url", "htmlUrl"}) : feed;
        entry.comments = CommentFields::prepended(
            {{CommentFields::Type, type.isEmpty() ? QStringLiteral("rss") : type},
             {CommentFields::WebPage, page == entry.link ? QString() : page}},
            entry.comments);
    }

    void readPhoto(QStringView base64, OutlineEntry &entry)
    {
        if (base64.isEmpty())
            return;
        // Decoding is strict: a character outside base64 fails the whole photo instead of being
        // skipped, so a damaged one is counted as unread.
        const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            entry.photo = PhotoBytes::toPng(*decoded);
        // The counter goes up only for an entry left without a photo, and its old value 0 marks
        // the first. Entries with no photo attribute have returned above and are not counted.
        if (entry.photo.isEmpty() && m_unreadPhotos++ == 0)
            m_firstUnreadPhoto = entry.name;
    }

    QXmlStreamReader m_xml;
    ImportedOutline m_outline;
    EntryTreeBuilder m_builder;
    // Not owned: it must outlive the Reader. Null when nothing was taken out of the text, and
    // columns are then reported as they are.
    const XmlControlCharacters *m_left = nullptr;
    bool m_sawBody = false;
    int m_unreadPhotos = 0;
    QString m_firstUnreadPhoto;
};

QString leftOutNote(const XmlControlCharacters &left)
{
    return QStringLiteral("%1 that XML does not allow %2 left out (the first at line %3, column %4).")
        .arg(left.count() == 1 ? QStringLiteral("1 control character") : QStringLiteral("%1 control characters").arg(left.count()),
             left.count() == 1 ? QStringLiteral("was") : QStringLiteral("were"))
        .arg(left.firstLine())
        .arg(left.firstColumn());
}

// A file that is well-formed but for characters XML does not allow is read without them.
ImportedOutline readText(const QString &text)
{
    try {
        return Reader(text, nullptr).read();
    } catch (const InterchangeError &) {
        const XmlControlCharacters left(text);
        // With nothing to take out, a second try would fail the same way, so the first error goes
        // on to the caller.
        if (left.count() == 0)
            throw;
        // An error in this second pass is not caught. `left` lives until the pass is over, as the
        // Reader needs it to report columns.
        ImportedOutline outline = Reader(left.cleaned(), &left).read();
        outline.notes.prepend(leftOutNote(left));
        return outline;
    }
}

} // namespace

ImportedOutline read(const QByteArray &bytes)
{
    const std::optional<DeclaredCharset::Text> text = DeclaredCharset::xml(bytes);
    if (!text)
        return Reader(bytes).read();   // the reader says where the bytes are not of their character set
    ImportedOutline outline = readText(text->text);
    // Put in front last, so the note on the character set comes before those on left-out
    // characters and photos.
    if (!text->note.isEmpty())
        outline.notes.prepend(text->note);
    return outline;
}

} // namespace OpmlReader
