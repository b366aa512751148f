#include "interchange/OpmlWriter.h"

#include "interchange/CommentFields.h"
#include "interchange/EntryDates.h"
#include "interchange/WholeTexts.h"
#include "interchange/XmlControlCharacters.h"

#include <QXmlStreamWriter>
#include <optional>

namespace OpmlWriter {

namespace {

// XML 1.0 cannot hold control characters other than tab and line breaks, nor halves of surrogate
// pairs: a text with them is written without them, for other programs, and whole, escaped, in an
// attribute of its own that this program reads back.
void writeText(QXmlStreamWriter &xml, const char *name, const QString &value, bool always = false)
{
    if (value.isEmpty() && !always)
        return;
    if (XmlControlCharacters::allowed(value)) {
        xml.writeAttribute(QLatin1String(name), value);
        return;
    }
    xml.writeAttribute(QLatin1String(name), XmlControlCharacters::without(value));
    xml.writeAttribute(QString::fromLatin1(name) + QLatin1String("Escaped"), XmlControlCharacters::escaped(value));
}

struct Feed
{
    QString type;
    QString page;
    QString note;   // the comments without the feed's fields
};

// A feed subscription read from OPML kept its type and web page as fields of its comments: they
// are written as the attributes they came from, so that a feed reader can subscribe again. Only
// fields that read back as they are count; others stay in the note.
std::optional<Feed> feedOf(const WholeTexts &texts)
{
    Feed feed;
    feed.type = CommentFields::value(texts.comments, CommentFields::Type);
    if (feed.type.isEmpty())
        return std::nullopt;
    feed.page = CommentFields::value(texts.comments, CommentFields::WebPage);
    feed.note = CommentFields::without(texts.comments, {CommentFields::Type, CommentFields::WebPage});
    const bool subscription =
        !texts.link.isEmpty() || feed.type.compare(QLatin1String("rss"), Qt::CaseInsensitive) == 0;
    // Without a feed address the web page would read back as the link.
    const bool plain = feed.type == feed.type.simplified() && feed.page == feed.page.simplified() &&
                       texts.link == texts.link.trimmed() && (!texts.link.isEmpty() || feed.page.isEmpty());
    const QString readBack = CommentFields::prepended(
        {{CommentFields::Type, feed.type}, {CommentFields::WebPage, feed.page == texts.link ? QString() : feed.page}},
        feed.note);
    if (!subscription || !plain || readBack != texts.comments)
        return std::nullopt;
    return feed;
}

void writeOutline(QXmlStreamWriter &xml, const OutlineEntry &entry)
{
    const WholeTexts texts = WholeTexts::of(entry);
    xml.writeStartElement(QStringLiteral("outline"));
    writeText(xml, "text", texts.name, true);
    writeText(xml, "description", texts.description);
    if (const std::optional<Feed> feed = feedOf(texts)) {
        writeText(xml, "_note", feed->note);
        writeText(xml, "type", feed->type);
        writeText(xml, "xmlUrl", texts.link);
        writeText(xml, "htmlUrl", feed->page);
    } else {
        writeText(xml, "_note", texts.comments);
        if (!texts.link.isEmpty()) {
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("link"));
            writeText(xml, "url", texts.link);
        }
    }
    writeText(xml, "created", EntryDates::toRfc822(entry.created));
    if (entry.iconType != OutlineEntry::NoIcon)
        xml.writeAttribute(QStringLiteral("icon"), QString::number(entry.iconType));
    if (!entry.photo.isEmpty())
        xml.writeAttribute(QStringLiteral("photo"), QString::fromLatin1(entry.photo.toBase64()));
    for (const OutlineEntry &child : entry.children)
        writeOutline(xml, child);
    xml.writeEndElement();
}

} // namespace

QByteArray write(const OutlineEntry &root, const QDateTime &now)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("opml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("head"));
    xml.writeTextElement(QStringLiteral("title"), XmlControlCharacters::without(root.name));
    xml.writeTextElement(QStringLiteral("dateCreated"), EntryDates::toRfc822(now));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("body"));
    for (const OutlineEntry &entry : root.children)
        writeOutline(xml, entry);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

} // namespace OpmlWriter
