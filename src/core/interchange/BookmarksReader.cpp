#include "interchange/BookmarksReader.h"

#include "interchange/EntryDates.h"
#include "interchange/EntryTreeBuilder.h"
#include "interchange/InterchangeError.h"

#include <QStringDecoder>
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

QString attribute(const xmlNode *node, const char *name)
{
    xmlChar *value = xmlGetProp(node, BAD_CAST name);
    const QString text = value ? QString::fromUtf8(reinterpret_cast<const char *>(value)) : QString();
    xmlFree(value);
    return text;
}

QString textOf(const xmlNode *node)
{
    xmlChar *content = xmlNodeGetContent(node);
    const QString text = content ? QString::fromUtf8(reinterpret_cast<const char *>(content)) : QString();
    xmlFree(content);
    return text.simplified();
}

// The text directly inside a node (a <DD> holds its text and, in files of some browsers, the
// next separator).
QString ownText(const xmlNode *node)
{
    QString text;
    for (const xmlNode *child = node->children; child; child = child->next)
        if (child->type == XML_TEXT_NODE)
            text += QString::fromUtf8(reinterpret_cast<const char *>(child->content));
    return text.simplified();
}

// A file URL is kept as the local path it names, the way links to files are kept.
QString linkOf(const QString &href)
{
    const QUrl url(href);
    if (url.isLocalFile())
        return url.toLocalFile();
    return href.trimmed();
}

// Browsers write UTF-8 and say so; a file that is not UTF-8 is left to the charset it declares.
Doc parse(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8.decode(bytes);
    const char *encoding = utf8.hasError() ? nullptr : "UTF-8";
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    return Doc(htmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, encoding, options));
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
            closeFolder();
            OutlineEntry entry = entryFrom(node, OutlineEntry::DocumentIcon);
            entry.link = linkOf(attribute(node, "href"));
            m_describable = &m_builder.add(std::move(entry));
        } else if (isElement(node, "dd") && m_describable) {
            m_describable->description = ownText(node);
            m_describable = nullptr;
        }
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
    const Doc doc = parse(bytes);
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
    return outline;
}

} // namespace BookmarksReader
