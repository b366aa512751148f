/*
 * Builds the Markdown text and the list of its pictures in one depth-first walk of the outline.
 * Each entry adds its first line, its comment paragraphs and its picture to the shared text, then
 * its children one step further in. Texts pass through the escaping helpers on the way, so that
 * their characters are not read as markup. Pictures are just numbered and collected here, for the
 * caller to save under the paths given.
 */
#include "interchange/MarkdownWriter.h"

#include "interchange/WholeTexts.h"

#include <QFileInfo>

namespace MarkdownWriter {

namespace {

// As wide as "- ", so that blocks and child lists indented by it belong to the item above them.
const QString kIndentStep = QStringLiteral("  ");

bool isInlineSpecial(QChar c)
{
    // These can begin markup anywhere in a line. "&" is among them so that a typed "&amp;" is not
    // read back as "&".
    return QStringView(u"\\`*_[]<>&").contains(c);
}

// A character that would start a block (heading, list, quote, fence, rule) at the start of a line.
bool isLineStartSpecial(QChar c)
{
    return QStringView(u"#-+=~>|").contains(c);
}

QString escapeInline(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (QChar c : text) {
        if (isInlineSpecial(c))
            escaped += QLatin1Char('\\');
        // Line breaks and other control characters as character references, which a reader
        // turns back into the characters.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            escaped += QStringLiteral("&#%1;").arg(c.unicode());
        else
            escaped += c;
    }
    return escaped;
}

// One line of a paragraph: spaces at either end, which a paragraph would drop, are written as
// character references, and what would start a block is escaped.
QString escapeLine(QStringView line)
{
    qsizetype lead = 0;
    while (lead < line.size() && (line[lead] == QLatin1Char(' ') || line[lead] == QLatin1Char('\t')))
        ++lead;
    qsizetype trail = line.size();
    // Stopping at lead keeps a line of nothing but blanks from being counted from both ends: it is
    // written once, as references, with an empty middle.
    while (trail > lead && (line[trail - 1] == QLatin1Char(' ') || line[trail - 1] == QLatin1Char('\t')))
        --trail;
    const auto references = [](QStringView blanks) {
        QString out;
        for (QChar c : blanks)
            out += c == QLatin1Char('\t') ? QStringLiteral("&#9;") : QStringLiteral("&#32;");
        return out;
    };
    // Inline escaping comes first. A line that starts with "*" already has its backslash then, and
    // the check for block starts does not add a second.
    QString middle = escapeInline(line.mid(lead, trail - lead));
    if (!middle.isEmpty() && isLineStartSpecial(middle.at(0)))
        middle.prepend(QLatin1Char('\\'));
    // "1." or "1)" would start a numbered list.
    qsizetype digits = 0;
    // The backslash goes before the mark, not the digit, because Markdown honours it only before
    // punctuation: "12. oak" becomes "12\. oak".
    while (digits < middle.size() && middle.at(digits).isDigit())
        ++digits;
    if (digits > 0 && digits < middle.size() &&
        (middle.at(digits) == QLatin1Char('.') || middle.at(digits) == QLatin1Char(')')))
        middle.insert(digits, QLatin1Char('\\'));
    return references(line.left(lead)) + middle + references(line.mid(trail));
}

// The form in angle brackets allows spaces and parentheses, as in "<a b(1).html>", but no line
// breaks, which are left out.
QString destination(const QString &link)
{
    QString escaped;
    for (QChar c : link) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\\') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('<') + escaped + QLatin1Char('>');
}

// The paragraphs of a comment: lines within one end in a hard line break, blank lines part them.
QStringList commentParagraphs(const QString &comments)
{
    QStringList paragraphs;
    QStringList lines;
    const QString text = QString(comments).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only a truly empty line parts paragraphs; one made of spaces is kept as text. "a\nb\n\n\nc"
    // gives two paragraphs, the first with a backslash at the end of "a" as its hard break.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.isEmpty()) {
            if (!lines.isEmpty())
                paragraphs.append(lines.join(QStringLiteral("\\\n")));
            lines.clear();
            continue;
        }
        lines.append(escapeLine(line));
    }
    if (!lines.isEmpty())
        paragraphs.append(lines.join(QStringLiteral("\\\n")));
    return paragraphs;
}

class Writer
{
public:
    explicit Writer(const QString &photoFolder) : m_photoFolder(photoFolder) {}

    void writeEntries(const std::vector<OutlineEntry> &entries, const QString &indent)
    {
        for (const OutlineEntry &entry : entries)
            writeEntry(entry, indent);
    }

    // Moves the photos out, so it is called once, after the last entry.
    Result result() { return {m_text.toUtf8(), std::move(m_photos)}; }

private:
    static QString firstLine(const WholeTexts &texts)
    {
        // A space alone in bold keeps an empty name an item of its own.
        const QString name = texts.name.trimmed().isEmpty() ? QStringLiteral("&#32;") : escapeInline(texts.name.trimmed());
        QString line = QStringLiteral("**") + name + QStringLiteral("**");
        // The link goes around the bold name and the description stays outside it:
        // "[**Oak**](<oak.html>) — tall".
        if (!texts.link.trimmed().isEmpty())
            line = QLatin1Char('[') + line + QStringLiteral("](") + destination(texts.link.trimmed()) + QLatin1Char(')');
        if (!texts.description.trimmed().isEmpty())
            line += QStringLiteral(" \u2014 ") + escapeInline(texts.description.trimmed());
        return line;
    }

    void writeBlock(const QString &block, const QString &indent)
    {
        // The empty line parts the block from what stands before it. Each line is then indented,
        // including those after a hard break.
        m_text += QLatin1Char('\n');
        for (const QString &line : block.split(QLatin1Char('\n')))
            m_text += indent + line + QLatin1Char('\n');
    }

    void writeEntry(const OutlineEntry &entry, const QString &indent)
    {
        const WholeTexts texts = WholeTexts::of(entry);
        m_text += indent + QStringLiteral("- ") + firstLine(texts) + QLatin1Char('\n');
        const QString inner = indent + kIndentStep;
        for (const QString &paragraph : commentParagraphs(texts.comments))
            writeBlock(paragraph, inner);
        if (!entry.photo.isEmpty()) {
            // The number is taken before the photo is added, so the first file is "0001.png". It
            // runs on through the whole outline, which keeps the paths distinct.
            const QString path = m_photoFolder + QLatin1Char('/') +
                                 QStringLiteral("%1.png").arg(m_photos.size() + 1, 4, 10, QLatin1Char('0'));
            m_photos.push_back({path, entry.photo});
            // Both values are filled in at once, so a "%2" in the name stays text.
            writeBlock(QStringLiteral("![%1](%2)").arg(escapeInline(entry.name.trimmed()), destination(path)), inner);
        }
        // An entry with neither comments nor photo adds no blank line, which keeps plain lists
        // compact.
        if (!texts.comments.isEmpty() || !entry.photo.isEmpty())
            m_text += QLatin1Char('\n');
        writeEntries(entry.children, inner);
    }

    QString m_photoFolder;
    QString m_text;
    std::vector<Photo> m_photos;
};

} // namespace

Result write(const OutlineEntry &root, const QString &photoFolder)
{
    Writer writer(photoFolder);
    // The root stands for the file: its children are the top list, and its own name is not
    // written.
    writer.writeEntries(root.children, QString());
    return writer.result();
}

QString photoFolderFor(const QString &markdownPath)
{
    // Only the last extension is dropped: "trees.v2.md" gives "trees.v2_files".
    return QFileInfo(markdownPath).completeBaseName() + QStringLiteral("_files");
}

} // namespace MarkdownWriter
