/*
 * Builds the page as one growing string: the head with style and script, the title, then the
 * outline by recursion. writeEntry puts an item's headline and body, and its sub-items through
 * writeEntries, between one pair of opening and closing tags, so the nesting of the page follows
 * that of the outline. Texts from the outline are escaped just before they enter the markup, so a
 * new place that writes one has to do the same.
 */
#include "interchange/HtmlWriter.h"

#include "interchange/LinkAddress.h"
#include "interchange/WholeTexts.h"

namespace HtmlWriter {

namespace {

// Comments are written as escaped text without line break tags, so their lines stay apart only
// through the pre-wrap rule.
const char *const kStyle = R"(body { font-family: sans-serif; margin: 2em; max-width: 60em; color: #222; }
h1 { font-size: 1.5em; }
details, .item { margin: 0.3em 0 0.3em 1.2em; }
.item { margin-left: 2.3em; }
summary { cursor: pointer; }
.name { font-weight: bold; }
.description { color: #444; }
.comments { white-space: pre-wrap; margin: 0.3em 0 0.3em 1.2em; color: #333; }
.photo { display: block; max-width: 12em; max-height: 12em; margin: 0.3em 0 0.3em 1.2em; }
a { color: #0645ad; }
@media print {
  body { margin: 0; max-width: none; }
  summary { list-style: none; }
  details, .item, .photo { break-inside: avoid; }
}
)";

// Sections a reader closed open again for printing.
const char *const kPrintScript =
    "window.addEventListener('beforeprint', function () {"
    " document.querySelectorAll('details').forEach(function (d) { d.open = true; }); });";

class Writer
{
public:
    QString html;

    void writeEntries(const std::vector<OutlineEntry> &entries)
    {
        for (const OutlineEntry &entry : entries)
            writeEntry(entry);
    }

private:
    static QString headline(const WholeTexts &texts)
    {
        QString name = QStringLiteral("<span class=\"name\">%1</span>").arg(texts.name.toHtmlEscaped());
        // Empty when a page should not follow the link; the link's text is then shown beside the
        // name instead of being lost.
        const QString href = LinkAddress::href(texts.link);
        // Both values go in with one arg() call, which leaves inserted text alone. With two
        // chained calls, the "%2" in an address holding "%2F" would be replaced by the name.
        if (!href.isEmpty())
            name = QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), name);
        else if (!texts.link.isEmpty())
            name += QStringLiteral(" <span class=\"link\">%1</span>").arg(texts.link.toHtmlEscaped());
        if (!texts.description.isEmpty())
            name += QStringLiteral(" <span class=\"description\">\u2014 %1</span>").arg(texts.description.toHtmlEscaped());
        return name;
    }

    void writeBody(const OutlineEntry &entry, const WholeTexts &texts)
    {
        if (!texts.comments.isEmpty())
            html += QStringLiteral("<div class=\"comments\">%1</div>\n").arg(texts.comments.toHtmlEscaped());
        // The image travels inside the page as base64, so the page needs no files beside it. The
        // data is labelled as PNG without a look at its bytes.
        if (!entry.photo.isEmpty())
            html += QStringLiteral("<img class=\"photo\" alt=\"%1\" src=\"data:image/png;base64,%2\">\n")
                        .arg(entry.name.toHtmlEscaped(), QString::fromLatin1(entry.photo.toBase64()));
    }

    void writeEntry(const OutlineEntry &entry)
    {
        const WholeTexts texts = WholeTexts::of(entry);
        // An item without sub-items has nothing to fold and becomes a plain block, with its
        // comments and photo inside.
        if (entry.children.empty()) {
            html += QStringLiteral("<div class=\"item\">%1\n").arg(headline(texts));
            writeBody(entry, texts);
            html += QStringLiteral("</div>\n");
            return;
        }
        html += QStringLiteral("<details open>\n<summary>%1</summary>\n").arg(headline(texts));
        // Written after the summary and before the sub-items, so comments and photo fold away
        // together with the section.
        writeBody(entry, texts);
        writeEntries(entry.children);
        html += QStringLiteral("</details>\n");
    }
};

} // namespace

QByteArray write(const OutlineEntry &root)
{
    const QString title = root.name.isEmpty() ? QStringLiteral("Outline") : root.name;
    Writer writer;
    // %1 stands twice, for the page title and the heading. A single arg() call matters here too: a
    // title containing "%2" must not draw in the style sheet.
    writer.html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                 "<title>%1</title>\n<style>\n%2</style>\n<script>%3</script>\n</head>\n<body>\n"
                                 "<h1>%1</h1>\n")
                      .arg(title.toHtmlEscaped(), QString::fromLatin1(kStyle), QString::fromLatin1(kPrintScript));
    writer.writeEntries(root.children);
    writer.html += QStringLiteral("</body>\n</html>\n");
    // The encoding has to match the charset declared in the head.
    return writer.html.toUtf8();
}

} // namespace HtmlWriter
