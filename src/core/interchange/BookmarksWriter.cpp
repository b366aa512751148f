#include "interchange/BookmarksWriter.h"

#include "interchange/EntryDates.h"
#include "interchange/LinkAddress.h"

namespace BookmarksWriter {

namespace {

class Writer
{
public:
    QString text;

    void writeEntries(const std::vector<OutlineEntry> &entries, int depth)
    {
        for (const OutlineEntry &entry : entries)
            writeEntry(entry, depth);
    }

private:
    void line(int depth, const QString &content)
    {
        text += QString(depth * 4, QLatin1Char(' ')) + content + QLatin1Char('\n');
    }

    static QString dateAttribute(const OutlineEntry &entry)
    {
        const QString date = EntryDates::toUnixTime(entry.created);
        return date.isEmpty() ? QString() : QStringLiteral(" ADD_DATE=\"%1\"").arg(date);
    }

    void writeBookmark(const OutlineEntry &entry, int depth)
    {
        const QString href = LinkAddress::href(entry.link);
        line(depth, QStringLiteral("<DT><A HREF=\"%1\"%2>%3</A>")
                        .arg(href.toHtmlEscaped(), dateAttribute(entry), entry.name.toHtmlEscaped()));
    }

    void writeDescription(const OutlineEntry &entry, int depth)
    {
        if (!entry.description.isEmpty())
            line(depth, QStringLiteral("<DD>") + entry.description.simplified().toHtmlEscaped());
    }

    void writeEntry(const OutlineEntry &entry, int depth)
    {
        const bool bookmark = !LinkAddress::href(entry.link).isEmpty();
        if (bookmark && entry.children.empty()) {
            writeBookmark(entry, depth);
            writeDescription(entry, depth);
            return;
        }
        line(depth, QStringLiteral("<DT><H3%1>%2</H3>").arg(dateAttribute(entry), entry.name.toHtmlEscaped()));
        writeDescription(entry, depth);
        line(depth, QStringLiteral("<DL><p>"));
        // A folder cannot carry an address: its own link goes first inside it.
        if (bookmark)
            writeBookmark(entry, depth + 1);
        writeEntries(entry.children, depth + 1);
        line(depth, QStringLiteral("</DL><p>"));
    }
};

} // namespace

QByteArray write(const OutlineEntry &root)
{
    const QString title = root.name.isEmpty() ? QStringLiteral("Bookmarks") : root.name;
    Writer writer;
    writer.text = QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                 "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                                 "<TITLE>%1</TITLE>\n"
                                 "<H1>%1</H1>\n"
                                 "<DL><p>\n")
                      .arg(title.toHtmlEscaped());
    writer.writeEntries(root.children, 1);
    writer.text += QStringLiteral("</DL><p>\n");
    return writer.text.toUtf8();
}

} // namespace BookmarksWriter
