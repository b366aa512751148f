#include "interchange/OpmlReader.h"

#include "interchange/CommentFields.h"
#include "interchange/EntryDates.h"
#include "interchange/EntryTreeBuilder.h"
#include "interchange/InterchangeError.h"
#include "interchange/PhotoBytes.h"

#include <QXmlStreamReader>

namespace OpmlReader {

namespace {

QString firstOf(const QXmlStreamAttributes &attributes, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const QString value = attributes.value(QLatin1String(name)).toString();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_xml(bytes), m_builder(m_outline) {}

    ImportedOutline read()
    {
        if (!m_xml.readNextStartElement())
            failXml();
        if (m_xml.name() != QLatin1String("opml"))
            throw InterchangeError(QStringLiteral("it is not an OPML file (its first element is <%1>, not <opml>)")
                                       .arg(m_xml.name().toString()));
        readOpml();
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
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && m_xml.lineNumber() <= 1 &&
            m_xml.columnNumber() == 0)
            throw InterchangeError(QStringLiteral("it holds no XML"));
        throw InterchangeError(QStringLiteral("it is not well-formed XML: %1 (line %2, column %3)")
                                   .arg(m_xml.errorString())
                                   .arg(m_xml.lineNumber())
                                   .arg(m_xml.columnNumber()));
    }

    void readOpml()
    {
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
            if (m_xml.name() == QLatin1String("title"))
                m_outline.root.name = m_xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            else
                m_xml.skipCurrentElement();
        }
    }

    // Outlines nest without limit in the file; the walk keeps no stack of its own beyond the builder's.
    void readBody()
    {
        m_sawBody = true;
        int depth = 0;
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
        entry.description = attributes.value(QLatin1String("description")).toString();
        entry.comments = firstOf(attributes, {"_note", "note"});
        readLink(attributes, entry);
        entry.created = EntryDates::fromText(attributes.value(QLatin1String("created")).toString());
        const int icon = attributes.value(QLatin1String("icon")).toInt();
        if (icon == OutlineEntry::FolderIcon || icon == OutlineEntry::DocumentIcon)
            entry.iconType = icon;
        readPhoto(attributes.value(QLatin1String("photo")), entry);
        return entry;
    }

    // A feed subscription (type "rss", or an entry with a feed address) links to its feed; its
    // type and web page are kept as fields of the comments, where the OPML export finds them.
    static void readLink(const QXmlStreamAttributes &attributes, OutlineEntry &entry)
    {
        const QString type = attributes.value(QLatin1String("type")).toString().simplified();
        const QString feed = attributes.value(QLatin1String("xmlUrl")).toString().trimmed();
        const QString page = attributes.value(QLatin1String("htmlUrl")).toString().simplified();
        const bool subscription = !feed.isEmpty() || type.compare(QLatin1String("rss"), Qt::CaseInsensitive) == 0;
        if (!subscription) {
            entry.link = firstOf(attributes, {"url", "htmlUrl"});
            return;
        }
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
        const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            entry.photo = PhotoBytes::toPng(*decoded);
        if (entry.photo.isEmpty() && m_unreadPhotos++ == 0)
            m_firstUnreadPhoto = entry.name;
    }

    QXmlStreamReader m_xml;
    ImportedOutline m_outline;
    EntryTreeBuilder m_builder;
    bool m_sawBody = false;
    int m_unreadPhotos = 0;
    QString m_firstUnreadPhoto;
};

} // namespace

ImportedOutline read(const QByteArray &bytes)
{
    return Reader(bytes).read();
}

} // namespace OpmlReader
