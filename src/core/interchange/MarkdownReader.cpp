/*
 * Turns the bytes of a Markdown file into an outline tree. The bytes are first made UTF-8 and
 * parted from any front matter, then cmark parses the rest into a node tree. One walk over that
 * tree opens an entry in the builder at each list item or heading it enters, and hands other
 * blocks whole to helpers that run iterators of their own. Items close when the walk leaves them,
 * headings when a later heading of the same or a higher rank arrives. Front matter and unreadable
 * pictures are reported as notes once the walk is done.
 */
#include "interchange/MarkdownReader.h"

#include "interchange/EntryTreeBuilder.h"
#include "interchange/InterchangeError.h"
#include "interchange/PhotoBytes.h"

#include <QDir>
#include <QStringDecoder>
#include <QUrl>
#include <cmark.h>
#include <memory>
#include <vector>

namespace MarkdownReader {

namespace {

// Freeing a node frees its children too, so just the document root is held this way; nodes handed
// around as plain pointers belong to it.
struct NodeFree
{
    void operator()(cmark_node *node) const { cmark_node_free(node); }
};
// Frees the iterator alone. The nodes it visited stay with the document, so a node found by a
// helper may be returned after its iterator is gone.
struct IterFree
{
    void operator()(cmark_iter *iter) const { cmark_iter_free(iter); }
};
using Node = std::unique_ptr<cmark_node, NodeFree>;
using Iter = std::unique_ptr<cmark_iter, IterFree>;

QString literal(cmark_node *node)
{
    // cmark gives null for a node that has no literal, and otherwise memory that belongs to the
    // node; fromUtf8 makes a copy.
    const char *text = cmark_node_get_literal(node);
    return text ? QString::fromUtf8(text) : QString();
}

QString url(cmark_node *node)
{
    const char *text = cmark_node_get_url(node);
    return text ? QString::fromUtf8(text) : QString();
}

// Takes null, so the results of first_child and next can be passed in unchecked.
bool isType(cmark_node *node, cmark_node_type type)
{
    return node && cmark_node_get_type(node) == type;
}

// What a soft break, a plain line end within a paragraph, becomes: a space in names and
// descriptions, a line break in comments.
enum class Breaks { AsSpace, AsLine };

// The text of inline content: emphasis and links give their text; in comments a link's address
// follows its text, so it is not lost.
QString inlineText(cmark_node *node, Breaks breaks, bool withAddresses = false)
{
    QString text;
    Iter iter(cmark_iter_new(node));
    cmark_event_type event;
    while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
        cmark_node *current = cmark_iter_get_node(iter.get());
        const cmark_node_type type = cmark_node_get_type(current);
        // A link is entered before its text and left after it, so the address is added on leaving:
        // "[docs](guide.md)" gives "docs <guide.md>". An autolink's text already ends with its
        // address, which is not added twice.
        if (event == CMARK_EVENT_EXIT) {
            if (withAddresses && (type == CMARK_NODE_LINK || type == CMARK_NODE_IMAGE)) {
                const QString address = url(current);
                if (!address.isEmpty() && !text.endsWith(address))
                    text += QStringLiteral(" <") + address + QLatin1Char('>');
            }
            continue;
        }
        switch (type) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
        case CMARK_NODE_HTML_INLINE:
            text += literal(current);
            break;
        case CMARK_NODE_SOFTBREAK:
            text += breaks == Breaks::AsSpace ? QLatin1Char(' ') : QLatin1Char('\n');
            break;
        case CMARK_NODE_LINEBREAK:
            // A hard break stays a line break even with AsSpace.
            text += QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

// The text of a block for an item's comments; blocks within it go on lines of their own.
QString blockText(cmark_node *block)
{
    QStringList parts;
    Iter iter(cmark_iter_new(block));
    cmark_event_type event;
    while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
        cmark_node *node = cmark_iter_get_node(iter.get());
        if (event != CMARK_EVENT_ENTER)
            continue;
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_PARAGRAPH:
        case CMARK_NODE_HEADING:
            // The inline content is taken here in one go, so the iterator then jumps to the
            // paragraph's end. If the paragraph is the block itself, the next step ends the loop.
            parts.append(inlineText(node, Breaks::AsLine, true));
            cmark_iter_reset(iter.get(), node, CMARK_EVENT_EXIT);
            break;
        case CMARK_NODE_CODE_BLOCK:
        case CMARK_NODE_HTML_BLOCK: {
            QString text = literal(node);
            // The literal of a code block ends in a line break and the join below adds another,
            // which would leave an empty line before the next part. One is removed, so blank lines
            // at the end of the code itself survive.
            if (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            parts.append(text);
            break;
        }
        default:
            break;
        }
    }
    return parts.join(QLatin1Char('\n'));
}

void appendComment(OutlineEntry &entry, const QString &text)
{
    // Blocks are parted by a blank line; an empty one is passed over so that it leaves no stray
    // gap.
    if (text.isEmpty())
        return;
    if (!entry.comments.isEmpty())
        entry.comments += QStringLiteral("\n\n");
    entry.comments += text;
}

// Removes one separator between a name and its description.
QString afterSeparator(QString rest)
{
    rest = rest.trimmed();
    static const QStringList separators = {QStringLiteral("\u2014"), QStringLiteral("\u2013"), QStringLiteral("-"),
                                           QStringLiteral(":")};
    // At most one separator goes: " — made of oak" gives "made of oak", while "- - oak" keeps its
    // second dash.
    for (const QString &separator : separators)
        if (rest.startsWith(separator))
            return rest.mid(separator.size()).trimmed();
    return rest;
}

// The first link in inline content, or nullptr.
cmark_node *firstLink(cmark_node *node)
{
    Iter iter(cmark_iter_new(node));
    while (cmark_iter_next(iter.get()) != CMARK_EVENT_DONE) {
        cmark_node *current = cmark_iter_get_node(iter.get());
        if (isType(current, CMARK_NODE_LINK))
            return current;
    }
    return nullptr;
}

// Name, link and description from the first line of an item (a paragraph or a heading).
void readFirstLine(cmark_node *line, OutlineEntry &entry)
{
    // This is null for an empty heading or paragraph; isType then answers false and the name comes
    // out empty.
    cmark_node *first = cmark_node_first_child(line);
    cmark_node *named = first;
    // "**[Name](address)**" names as "[**Name**](address)" does.
    if ((isType(first, CMARK_NODE_STRONG) || isType(first, CMARK_NODE_EMPH)) &&
        isType(cmark_node_first_child(first), CMARK_NODE_LINK) && !cmark_node_next(cmark_node_first_child(first)))
        named = cmark_node_first_child(first);
    const bool leads = isType(first, CMARK_NODE_STRONG) || isType(first, CMARK_NODE_LINK);
    // With neither bold text nor a link at the start there is nothing to tell name from
    // description: the whole line is the name, and the first link at any depth in it gives the
    // address.
    if (!leads) {
        entry.name = inlineText(line, Breaks::AsSpace).trimmed();
        if (cmark_node *link = firstLink(line))
            entry.link = url(link);
        return;
    }
    entry.name = inlineText(first, Breaks::AsSpace).trimmed();
    if (isType(named, CMARK_NODE_LINK))
        entry.link = url(named);
    QString rest;
    // The siblings after the name make up the description. A link among them counts only if the
    // name gave none: "**Oak** — see [page](p.html)" has the name "Oak", the description "see
    // page" and the link "p.html".
    for (cmark_node *node = cmark_node_next(first); node; node = cmark_node_next(node)) {
        rest += inlineText(node, Breaks::AsSpace);
        if (entry.link.isEmpty() && isType(node, CMARK_NODE_LINK))
            entry.link = url(node);
    }
    entry.description = afterSeparator(rest);
}

// The text as UTF-8: a file with a byte order mark in its encoding, one that is not valid UTF-8
// in windows-1252, as editors and browsers take such text.
QByteArray utf8Of(const QByteArray &bytes)
{
    // This looks for a byte order mark. One for UTF-8 is passed on to the check below, since those
    // bytes need no conversion.
    if (const auto encoding = QStringConverter::encodingForData(bytes);
        encoding && *encoding != QStringConverter::Utf8) {
        QStringDecoder decoder(*encoding);
        return QString(decoder.decode(bytes)).toUtf8();
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder decodes when its result is taken.
    const QString text = utf8.decode(bytes);
    // Valid UTF-8 goes back byte for byte; the decoded text served just for this check.
    if (!utf8.hasError())
        return bytes;
    // Whether this decoder exists depends on how Qt was built. Latin-1 stands in for it, giving
    // each byte a character, so the conversion cannot fail: a lone byte 0xE9 becomes "é" either
    // way.
    QStringDecoder windows1252("windows-1252");
    return windows1252.isValid() ? QString(windows1252.decode(bytes)).toUtf8() : QString::fromLatin1(bytes).toUtf8();
}

struct FrontMatter
{
    QString text;   // with its "---" lines; empty when the file has none
    // What cmark parses: the text after the closing line, or the whole input when there is no
    // front matter.
    QByteArray body;
};

// YAML front matter: a "---" line first in the file, up to the next "---" or "..." line. It is
// data about the file, not part of the outline.
FrontMatter splitFrontMatter(const QByteArray &text)
{
    // A byte order mark would hide the opening "---", so it is set aside for the comparison.
    QByteArray start = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    const qsizetype firstEnd = start.indexOf('\n');
    if (firstEnd < 0 || start.left(firstEnd).trimmed() != "---")
        return {{}, text};
    // Trimming each line also drops the "\r" of Windows line ends. For "---\nt: a\n---\n# H" the
    // search starts at 4, moves on to 9 and finds the closing line ending at 12, so the body is "#
    // H".
    for (qsizetype lineStart = firstEnd + 1; lineStart < start.size();) {
        qsizetype lineEnd = start.indexOf('\n', lineStart);
        if (lineEnd < 0)
            lineEnd = start.size();
        const QByteArray line = start.mid(lineStart, lineEnd - lineStart).trimmed();
        if (line == "---" || line == "...") {
            QString matter = QString::fromUtf8(start.left(lineEnd));
            matter.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            // When the closing line is the last and has no line break, this position lies past the
            // end and mid gives an empty body.
            return {matter.trimmed(), start.mid(lineEnd + 1)};
        }
        lineStart = lineEnd + 1;
    }
    // Without a closing line the opening "---" is ordinary Markdown, so the whole text is handed
    // on.
    return {{}, text};
}

// Good for one call of read(), which moves the outline out.
class Reader
{
public:
    Reader(const QByteArray &bytes, const QString &folder)
        : m_front(splitFrontMatter(utf8Of(bytes))),
          m_doc(cmark_parse_document(m_front.body.constData(), std::size_t(m_front.body.size()),
                                     CMARK_OPT_VALIDATE_UTF8)),
          m_folder(folder), m_builder(m_outline)
    {
    }

    ImportedOutline read()
    {
        if (!m_doc)
            throw InterchangeError(QStringLiteral("it cannot be read as Markdown"));
        Iter iter(cmark_iter_new(m_doc.get()));
        cmark_event_type event;
        while ((event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE) {
            cmark_node *node = cmark_iter_get_node(iter.get());
            // Items are entered without moving the iterator, so their exit arrives here and closes
            // them. Headings are jumped over on entry and are closed in enterHeading instead.
            if (event == CMARK_EVENT_ENTER)
                enter(iter.get(), node);
            else if (isType(node, CMARK_NODE_ITEM))
                m_builder.end();
        }
        // Headings get no end() when the text runs out, so entries may still be open at this call.
        // The steps after it need the tree in place.
        m_builder.finish();
        m_outline.root.setDefaultIcons();
        keepFrontMatter();
        if (m_unreadPhotos > 0)
            m_outline.notes.append(QStringLiteral("%1 could not be read and kept as text in the comments (the first: %2).")
                                       .arg(m_unreadPhotos == 1 ? QStringLiteral("1 picture")
                                                                : QString::number(m_unreadPhotos) + QStringLiteral(" pictures"),
                                            m_firstUnreadPhoto));
        return std::move(m_outline);
    }

private:
    void enter(cmark_iter *iter, cmark_node *node)
    {
        const cmark_node_type type = cmark_node_get_type(node);
        // Returning without a reset lets the walk go down into the children.
        if (type == CMARK_NODE_DOCUMENT || type == CMARK_NODE_LIST)
            return;
        if (type == CMARK_NODE_ITEM) {
            // The entry is filled in place in the tree. Its other blocks and nested lists follow
            // as the walk goes on, and become its comments and children.
            OutlineEntry &entry = m_builder.begin(OutlineEntry());
            cmark_node *first = cmark_node_first_child(node);
            if (isType(first, CMARK_NODE_PARAGRAPH) || isType(first, CMARK_NODE_HEADING))
                readFirstLine(first, entry);
            return;
        }
        // Every other node is a block whose content is taken here whole.
        cmark_iter_reset(iter, node, CMARK_EVENT_EXIT);
        cmark_node *parent = cmark_node_parent(node);
        if (isType(parent, CMARK_NODE_ITEM)) {
            // The first paragraph or heading already gave the name and comes by again here, so it
            // is skipped. An item that begins with a code block keeps an empty name and gets the
            // code as a comment.
            if (node != cmark_node_first_child(parent) ||
                !(type == CMARK_NODE_PARAGRAPH || type == CMARK_NODE_HEADING))
                takeBlock(node, *m_builder.current());
        } else if (type == CMARK_NODE_HEADING) {
            enterHeading(node);
        } else if (type != CMARK_NODE_THEMATIC_BREAK) {
            // Outside lists the builder's current entry is the innermost open heading. Before the
            // first heading there is none, and the block's whole text becomes the name of an item
            // that is added closed.
            if (OutlineEntry *heading = m_builder.current()) {
                takeBlock(node, *heading);
            } else {
                OutlineEntry entry;
                entry.name = blockText(node).trimmed();
                if (!entry.name.isEmpty())
                    m_builder.add(std::move(entry));
            }
        }
    }

    void keepFrontMatter()
    {
        if (m_front.text.isEmpty() || m_outline.root.children.empty())
            return;
        OutlineEntry &first = m_outline.root.children.front();
        first.comments = first.comments.isEmpty() ? m_front.text : m_front.text + QStringLiteral("\n\n") + first.comments;
        // The text is trimmed, so it has one line more than line breaks: "---\nt: a\n---" counts
        // 3.
        const qsizetype lines = m_front.text.count(QLatin1Char('\n')) + 1;
        // The name is put in last, so a "%1" within it is not taken for a placeholder.
        m_outline.notes.append(QStringLiteral("The front matter at the top of the file (%1 lines) was kept in the "
                                              "comments of the first item, \"%2\".")
                                   .arg(lines)
                                   .arg(first.name));
    }

    void enterHeading(cmark_node *node)
    {
        const int level = cmark_node_get_heading_level(node);
        // The levels on the stack rise strictly, one for each open heading entry. After headings
        // of levels 1 and 3, one of level 2 closes the 3 and becomes a child of the 1, leaving 1
        // and 2.
        while (!m_headingLevels.empty() && m_headingLevels.back() >= level) {
            m_builder.end();
            m_headingLevels.pop_back();
        }
        OutlineEntry entry;
        readFirstLine(node, entry);
        m_builder.begin(std::move(entry));
        m_headingLevels.push_back(level);
    }

    void takeBlock(cmark_node *block, OutlineEntry &entry)
    {
        cmark_node *only = cmark_node_first_child(block);
        // The first picture that can be read becomes the photo; later ones go to the comments as
        // their text and address, and are not counted as unread.
        if (isType(block, CMARK_NODE_PARAGRAPH) && isType(only, CMARK_NODE_IMAGE) && !cmark_node_next(only) &&
            entry.photo.isEmpty()) {
            entry.photo = photoAt(url(only));
            if (!entry.photo.isEmpty())
                return;
            // Only the first address is kept, for the note; the block then falls through to the
            // comments, so "![tree](t.png)" leaves "tree <t.png>".
            if (m_unreadPhotos++ == 0)
                m_firstUnreadPhoto = url(only);
        }
        appendComment(entry, blockText(block));
    }

    // A picture file named by a path, relative to the Markdown file's folder or absolute; pictures
    // on the web are not fetched.
    QByteArray photoAt(const QString &address) const
    {
        // A scheme of one letter is taken for a Windows drive, as in "C:/tree.png", and the
        // address stays a path. Longer schemes other than file give no picture.
        const QUrl asUrl(address);
        QString path = address;
        if (asUrl.isLocalFile())
            path = asUrl.toLocalFile();
        else if (asUrl.scheme().size() > 1)
            return {};
        const QString file = QDir(m_folder).absoluteFilePath(path);
        // The path is tried as written first, since a file name may really hold "%20"; then
        // decoded, so that "my%20oak.png" finds "my oak.png".
        QByteArray png = PhotoBytes::fileToPng(file);
        if (png.isEmpty())
            png = PhotoBytes::fileToPng(QDir(m_folder).absoluteFilePath(QUrl::fromPercentEncoding(path.toUtf8())));
        return png;
    }

    // The order of these members matters: they are initialised from top to bottom, m_doc is parsed
    // from m_front.body, and m_builder is given m_outline.
    FrontMatter m_front;
    Node m_doc;
    QString m_folder;
    ImportedOutline m_outline;
    EntryTreeBuilder m_builder;
    std::vector<int> m_headingLevels;
    int m_unreadPhotos = 0;
    QString m_firstUnreadPhoto;
};

} // namespace

ImportedOutline read(const QByteArray &bytes, const QString &folder)
{
    return Reader(bytes, folder).read();
}

} // namespace MarkdownReader
