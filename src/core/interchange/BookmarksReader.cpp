#include "interchange/BookmarksReader.h"

#include "interchange/CommentFields.h"
#include "interchange/DeclaredCharset.h"
#include "interchange/EntryDates.h"
#include "interchange/EntryTreeBuilder.h"
#include "interchange/InterchangeError.h"
#include "interchange/XmlControlCharacters.h"

#include <QLocale>
#include <QUrl>
#include <libxml/HTMLparser.h>
#include <memory>
#include <vector>

namespace BookmarksReader {

namespace {

struct DocFree
{
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

bool isElement(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST name) == 0;
}

// The parser leaves control characters out: they reach it as stand-ins (see parse()), which
// every text read from it turns back.
QString fromParser(const xmlChar *utf8)
{
    return utf8 ? XmlControlCharacters::unshielded(QString::fromUtf8(reinterpret_cast<const char *>(utf8))) : QString();
}

QString attribute(const xmlNode *node, const char *name)
{
    xmlChar *value = xmlGetProp(node, BAD_CAST name);
    const QString text = fromParser(value);
    xmlFree(value);
    return text;
}

QString textOf(const xmlNode *node)
{
    xmlChar *content = xmlNodeGetContent(node);
    QString text = content ? QString::fromUtf8(reinterpret_cast<const char *>(content)) : QString();
    xmlFree(content);
    return XmlControlCharacters::unshielded(text.simplified());
}

// The text directly inside a node (a <DD> holds its text and, in files of some browsers, the
// next separator). Its line breaks are kept; blanks around each line are not.
QString ownText(const xmlNode *node)
{
    QString text;
    for (const xmlNode *child = node->children; child; child = child->next)
        if (child->type == XML_TEXT_NODE)
            text += QString::fromUtf8(reinterpret_cast<const char *>(child->content));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.simplified();
    return XmlControlCharacters::unshielded(lines.join(QLatin1Char('\n')).trimmed());
}

// A file URL is kept as the local path it names, the way links to files are kept.
QString linkOf(const QString &href)
{
    const QUrl url(href);
    if (url.isLocalFile())
        return url.toLocalFile();
    return href.trimmed();
}

// The file is parsed as UTF-8 whatever it declares; the parser's limits on nesting are lifted,
// since a browser's file nests every unclosed <DT> of a folder in the one before it.
Doc parse(const QByteArray &utf8)
{
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                        HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;
    return Doc(htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8", options));
}

QString number(qint64 n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

// How often a tag opens (<dl ...>) and closes (</dl>) in the text; the parser closes what is
// left open at the end of the file without telling, so this is how a file cut short shows.
int tagCount(const QString &text, QLatin1String tag)
{
    int count = 0;
    for (qsizetype at = text.indexOf(tag, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(tag, at + tag.size(), Qt::CaseInsensitive)) {
        const QChar after = at + tag.size() < text.size() ? text.at(at + tag.size()) : QChar();
        if (after == QLatin1Char('>') || after.isSpace())
            ++count;
    }
    return count;
}

// Browsers leave every <DT> of a folder open, so the parser holds them all open at once, and
// each end tag that matches none of them is looked for through all of them. A file of browser
// shape costs far less than this; one that would cost more is refused before it is parsed.
void requireReadableNesting(const QString &text)
{
    const qint64 entries = tagCount(text, QLatin1String("<dt"));
    if (entries > 2 * qint64(EntryTreeBuilder::MaxItems))
        throw InterchangeError(QStringLiteral("it holds more than %1 items, more than an outline can hold")
                                   .arg(number(EntryTreeBuilder::MaxItems)));
    constexpr qint64 MostSteps = 4'000'000'000;
    if (entries * text.count(QLatin1String("</")) > MostSteps)
        throw InterchangeError(QStringLiteral("its entries are left open and nested too deeply to be read"));
}

bool endsEarly(const QString &text)
{
    return tagCount(text, QLatin1String("<dl")) > tagCount(text, QLatin1String("</dl"));
}

bool hasBookmarksDoctype(const xmlDoc *doc)
{
    const xmlDtd *dtd = doc->intSubset;
    return dtd && dtd->name &&
           QString::fromUtf8(reinterpret_cast<const char *>(dtd->name)).contains(QLatin1String("bookmark"), Qt::CaseInsensitive);
}

// Walks the document in order as a stream of starts and ends of elements: how the parser nests
// a folder's <DL> (inside its <DT> or after it) does not matter.
class Walker
{
public:
    explicit Walker(ImportedOutline &outline) : m_builder(outline) {}

    void walk(xmlNode *root)
    {
        xmlNode *node = root;
        while (node) {
            enter(node);
            if (node->children && !isElement(node, "a") && !isElement(node, "h3")) {
                node = node->children;
                continue;
            }
            while (node && !node->next) {
                leave(node);
                node = node == root ? nullptr : node->parent;
            }
            if (node) {
                leave(node);
                node = node == root ? nullptr : node->next;
            }
        }
        closeFolder();
        m_builder.finish();
    }

    bool sawList() const { return m_sawList; }

private:
    void enter(const xmlNode *node)
    {
        if (isElement(node, "dl")) {
            m_sawList = true;
            m_lists.push_back(m_folderOpen);
            m_folderOpen = false;
            m_describable = nullptr;
        } else if (isElement(node, "h3")) {
            closeFolder();
            m_describable = &m_builder.begin(entryFrom(node, OutlineEntry::FolderIcon));
            m_folderOpen = true;
        } else if (isElement(node, "a")) {
            enterBookmark(node);
        } else if (isElement(node, "dd") && m_describable) {
            m_describable->description = ownText(node);
            m_describable = nullptr;
        }
    }

    // A bookmark marked as its folder's own link, first in the folder, gives the folder its link:
    // that is how an item with a link and sub-items is written.
    void enterBookmark(const xmlNode *node)
    {
        const bool folderLink = !m_folderOpen && !m_lists.empty() && m_lists.back() && m_builder.current() &&
                                m_builder.current()->children.empty() && m_builder.current()->link.isEmpty() &&
                                !attribute(node, "folder_link").isEmpty();
        closeFolder();
        if (folderLink) {
            m_builder.current()->link = linkOf(attribute(node, "href"));
            m_describable = nullptr;
            return;
        }
        OutlineEntry entry = entryFrom(node, OutlineEntry::DocumentIcon);
        entry.link = linkOf(attribute(node, "href"));
        const QString tags = attribute(node, "tags").simplified();
        const QString keyword = attribute(node, "shortcuturl").simplified();
        entry.comments = CommentFields::prepended({{CommentFields::Tags, tags}, {CommentFields::Keyword, keyword}}, {});
        m_describable = &m_builder.add(std::move(entry));
    }

    void leave(const xmlNode *node)
    {
        if (!isElement(node, "dl"))
            return;
        closeFolder();
        if (m_lists.back())
            m_builder.end();   // the folder this list belonged to
        m_lists.pop_back();
        m_describable = nullptr;
    }

    // A folder heading with no list of its own ends where the next item begins.
    void closeFolder()
    {
        if (m_folderOpen)
            m_builder.end();
        m_folderOpen = false;
    }

    static OutlineEntry entryFrom(const xmlNode *node, int icon)
    {
        OutlineEntry entry;
        entry.name = textOf(node);
        entry.iconType = icon;
        entry.created = EntryDates::fromUnixTime(attribute(node, "add_date"));
        return entry;
    }

    EntryTreeBuilder m_builder;
    std::vector<bool> m_lists;   // per open <DL>: whether it is the list of a folder begun
    bool m_folderOpen = false;   // a folder heading was met and its list has not begun yet
    OutlineEntry *m_describable = nullptr;
    bool m_sawList = false;
};

} // namespace

ImportedOutline read(const QByteArray &bytes)
{
    const DeclaredCharset::Text decoded = DeclaredCharset::html(bytes);
    const QString &text = decoded.text;
    requireReadableNesting(text);
    const Doc doc = parse(XmlControlCharacters::shielded(text).toUtf8());
    xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        throw InterchangeError(QStringLiteral("it holds no HTML"));
    ImportedOutline outline;
    Walker walker(outline);
    walker.walk(root);
    if (!walker.sawList() && !hasBookmarksDoctype(doc.get()))
        throw InterchangeError(QStringLiteral("it is not a bookmarks file (it has no bookmark list)"));
    for (const xmlNode *node = root->children; node; node = node->next)
        if (isElement(node, "head"))
            for (const xmlNode *child = node->children; child; child = child->next)
                if (isElement(child, "title"))
                    outline.root.name = textOf(child);
    if (!decoded.note.isEmpty())
        outline.notes.append(decoded.note);
    if (endsEarly(text)) {
        const int entries = outline.root.descendantCount();
        outline.notes.append(QStringLiteral("The file ends early (its bookmark lists are not closed): %1 read.")
                                 .arg(entries == 1 ? QStringLiteral("1 entry was")
                                                   : number(entries) + QStringLiteral(" entries were")));
    }
    return outline;
}

} // namespace BookmarksReader
