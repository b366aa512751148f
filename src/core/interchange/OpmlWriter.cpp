#include "interchange/OpmlWriter.h"

#include "interchange/CommentFields.h"
#include "interchange/EntryDates.h"

#include <QXmlStreamWriter>
#include <optional>

namespace OpmlWriter {

namespace {

// XML 1.0 cannot hold control characters other than tab and line breaks, nor lone surrogates:
// they are written as the replacement character.
QString xmlText(const QString &text)
{
    QString clean = text;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const QChar c = clean.at(i);
        const char16_t u = c.unicode();
        bool allowed = u >= 0x20 || u == '\t' || u == '\n' || u == '\r';
        if (c.isHighSurrogate())
            allowed = i + 1 < clean.size() && clean.at(i + 1).isLowSurrogate();
        else if (c.isLowSurrogate())
            allowed = i > 0 && clean.at(i - 1).isHighSurrogate();
        else if (u == 0xFFFE || u == 0xFFFF)
            allowed = false;
        if (!allowed)
            clean[i] = QChar::ReplacementCharacter;
    }
    return clean;
}

void writeAttribute(QXmlStreamWriter &xml, const char *name, const QString &value)
{
    if (!value.isEmpty())
        xml.writeAttribute(QLatin1String(name), xmlText(value));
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
std::optional<Feed> feedOf(const OutlineEntry &entry)
{
    Feed feed;
    feed.type = CommentFields::value(entry.comments, CommentFields::Type);
    if (feed.type.isEmpty())
        return std::nullopt;
    feed.page = CommentFields::value(entry.comments, CommentFields::WebPage);
    feed.note = CommentFields::without(entry.comments, {CommentFields::Type, CommentFields::WebPage});
    const bool subscription =
        !entry.link.isEmpty() || feed.type.compare(QLatin1String("rss"), Qt::CaseInsensitive) == 0;
    const bool plain = feed.type == feed.type.simplified() && feed.page == feed.page.simplified() &&
                       entry.link == entry.link.trimmed();
    const QString readBack = CommentFields::prepended(
        {{CommentFields::Type, feed.type}, {CommentFields::WebPage, feed.page == entry.link ? QString() : feed.page}},
        feed.note);
    if (!subscription || !plain || readBack != entry.comments)
        return std::nullopt;
    return feed;
}

void writeOutline(QXmlStreamWriter &xml, const OutlineEntry &entry)
{
    xml.writeStartElement(QStringLiteral("outline"));
    xml.writeAttribute(QStringLiteral("text"), xmlText(entry.name));
    writeAttribute(xml, "description", entry.description);
    if (const std::optional<Feed> feed = feedOf(entry)) {
        writeAttribute(xml, "_note", feed->note);
        writeAttribute(xml, "type", feed->type);
        writeAttribute(xml, "xmlUrl", entry.link);
        writeAttribute(xml, "htmlUrl", feed->page);
    } else {
        writeAttribute(xml, "_note", entry.comments);
        if (!entry.link.isEmpty()) {
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("link"));
            writeAttribute(xml, "url", entry.link);
        }
    }
    writeAttribute(xml, "created", EntryDates::toRfc822(entry.created));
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
    xml.writeTextElement(QStringLiteral("title"), xmlText(root.name));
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
