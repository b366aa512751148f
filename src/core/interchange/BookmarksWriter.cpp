#include "interchange/BookmarksWriter.h"

#include "interchange/CommentFields.h"
#include "interchange/EntryDates.h"
#include "interchange/LinkAddress.h"
#include "interchange/WholeTexts.h"
#include "interchange/XmlControlCharacters.h"

namespace BookmarksWriter {

namespace {

// The link as the file holds it: the address a web link or a path stands for, and a link of any
// other scheme (place:, javascript:…) as it is: the file is data, nothing here opens it.
QString hrefOf(const QString &link)
{
    const QString href = LinkAddress::href(link);
    return href.isEmpty() ? link.trimmed() : href;
}

// Text as HTML holds it: markup escaped, control characters as character references.
QString htmlText(const QString &text)
{
    return XmlControlCharacters::referenced(text.toHtmlEscaped());
}

QString attribute(const char *name, const QString &value)
{
    return value.isEmpty() ? QString() : QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), htmlText(value));
}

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
        return attribute("ADD_DATE", EntryDates::toUnixTime(entry.created));
    }

    // `folderLink` marks the bookmark that carries its folder's own link.
    void writeBookmark(const OutlineEntry &entry, const QString &href, int depth, bool folderLink)
    {
        const QString name = htmlText(WholeTexts::of(entry).name);
        const QString tags = attribute("TAGS", CommentFields::value(entry.comments, CommentFields::Tags));
        const QString keyword = attribute("SHORTCUTURL", CommentFields::value(entry.comments, CommentFields::Keyword));
        line(depth, QStringLiteral("<DT><A HREF=\"%1\"%2%3%4%5>%6</A>")
                        .arg(htmlText(href), dateAttribute(entry), tags, keyword,
                             folderLink ? QStringLiteral(" FOLDER_LINK=\"true\"") : QString(), name));
    }

    // A description keeps its line breaks: the lines after the first follow as they are.
    void writeDescription(const QString &description, int depth)
    {
        if (!description.isEmpty())
            line(depth, QStringLiteral("<DD>") + htmlText(description));
    }

    void writeEntry(const OutlineEntry &entry, int depth)
    {
        const WholeTexts texts = WholeTexts::of(entry);
        const QString href = hrefOf(texts.link);
        if (!href.isEmpty() && entry.children.empty()) {
            writeBookmark(entry, href, depth, false);
            writeDescription(texts.description, depth);
            return;
        }
        line(depth, QStringLiteral("<DT><H3%1>%2</H3>").arg(dateAttribute(entry), htmlText(texts.name)));
        writeDescription(texts.description, depth);
        line(depth, QStringLiteral("<DL><p>"));
        // A folder cannot carry an address: its own link goes first inside it, marked so that
        // it reads back as the folder's link.
        if (!href.isEmpty())
            writeBookmark(entry, href, depth + 1, true);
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
                      .arg(htmlText(title));
    writer.writeEntries(root.children, 1);
    writer.text += QStringLiteral("</DL><p>\n");
    return writer.text.toUtf8();
}

} // namespace BookmarksWriter
