#include "document/OutlineFinder.h"

#include "document/ItemParts.h"
#include "document/OutlineItem.h"
#include "document/OutlineModel.h"

#include <QStringMatcher>
#include <algorithm>

namespace {

// Between the fields of an item and between items. fold() drops control characters, so a
// folded query never holds them and a match never runs from one field into the next.
constexpr QChar kFieldEnd(0x1F);
constexpr QChar kItemEnd(0x1E);

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Letters that have no decomposition into a base letter and an accent, written as a reader
// who types without them would.
QString plainLetters(QChar c)
{
    switch (c.unicode()) {
    case 0x00DF: return QStringLiteral("ss");   // ß
    case 0x00E6: return QStringLiteral("ae");   // æ
    case 0x0153: return QStringLiteral("oe");   // œ
    case 0x00F8: return QStringLiteral("o");    // ø
    case 0x0111: return QStringLiteral("d");    // đ
    case 0x0142: return QStringLiteral("l");    // ł
    case 0x0131: return QStringLiteral("i");    // dotless ı
    case 0x00F0: return QStringLiteral("d");    // ð
    case 0x00FE: return QStringLiteral("th");   // þ
    default: return QString(c);
    }
}

// Appends the folded text. Plain ASCII text, by far the most common, is written straight into
// the index; other text is decomposed first.
class Folder
{
public:
    explicit Folder(QString &out) : m_out(out) {}

    void appendAscii(const QString &text)
    {
        const qsizetype start = m_out.size();
        m_out.resize(start + text.size());
        QChar *out = m_out.data() + start;
        qsizetype written = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u <= 0x20 || u == 0x7F) {
                if (u == 0x20 || (u >= 0x09 && u <= 0x0D))
                    m_space = m_started;
                continue;
            }
            if (m_space)
                out[written++] = QLatin1Char(' ');
            m_space = false;
            m_started = true;
            out[written++] = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
        }
        m_out.truncate(start + written);
    }

    void append(const QString &text)
    {
        // Compatibility decomposition splits "é" into "e" and its accent and "ﬁ" into "fi".
        for (QChar c : text.normalized(QString::NormalizationForm_KD)) {
            if (c.isSpace()) {
                m_space = m_started;
                continue;
            }
            if (c.category() == QChar::Other_Control || c.category() == QChar::Mark_NonSpacing)
                continue;
            if (m_space)
                m_out += QLatin1Char(' ');
            m_space = false;
            m_started = true;
            const QChar folded = c.toCaseFolded();
            if (folded.unicode() < 0x80)
                m_out += folded;
            else
                m_out += plainLetters(folded);
        }
    }

private:
    QString &m_out;
    bool m_space = false;
    bool m_started = false;
};

void appendFolded(QString &out, const QString &text)
{
    Folder folder(out);
    if (isAscii(text))
        folder.appendAscii(text);
    else
        folder.append(text);
}

void appendTextsOf(QString &text, const OutlineItem *item)
{
    for (const QString &field : {ItemParts::name(*item), ItemParts::description(*item), ItemParts::comments(*item),
                                 ItemParts::link(*item)}) {
        appendFolded(text, field);
        text += kFieldEnd;
    }
    text += kItemEnd;
}

} // namespace

OutlineFinder::OutlineFinder(OutlineModel *model, QObject *parent) : QObject(parent), m_model(model)
{
    // In this model a change of layout only tells the view that rows may have changed height;
    // the order of the items changes through row moves.
    connect(model, &QAbstractItemModel::rowsInserted, this, &OutlineFinder::structureChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &OutlineFinder::structureChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, &OutlineFinder::structureChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &OutlineFinder::structureChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, &OutlineFinder::itemsEdited);
}

QString OutlineFinder::fold(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    appendFolded(folded, text);
    return folded;
}

void OutlineFinder::find(const QString &query)
{
    m_query = query;
    m_needle = fold(query);
    m_matchesStale = true;
    if (m_needle.isEmpty()) {
        // Nothing to look for: the index may wait until a search needs it.
        m_matches.clear();
        m_matchesStale = false;
    }
}

void OutlineFinder::prepare()
{
    if (m_structureStale)
        buildIndex();
    else
        refoldEdited();
}

void OutlineFinder::structureChanged()
{
    m_structureStale = true;
    m_edited.clear();   // the whole index is built again; an edited item may be gone by then
    m_matchesStale = !m_needle.isEmpty();
    emit outlineChanged();
}

void OutlineFinder::itemsEdited(const QModelIndex &first, const QModelIndex &last)
{
    if (!m_structureStale) {
        for (int row = first.row(); row <= last.row(); ++row) {
            if (const OutlineItem *item = m_model->itemFromIndex(first.siblingAtRow(row)))
                m_edited.push_back(item);
        }
    }
    m_matchesStale = !m_needle.isEmpty();
    emit outlineChanged();
}

void OutlineFinder::update()
{
    if (!m_matchesStale)
        return;
    prepare();
    match();
    m_matchesStale = false;
}

void OutlineFinder::buildIndex()
{
    m_text.resize(0);   // keeps the memory for the texts of the same outline
    m_items.clear();
    m_starts.clear();
    std::vector<const OutlineItem *> stack;
    const OutlineItem *root = m_model->root();
    for (int i = root->count() - 1; i >= 0; --i)
        stack.push_back(root->child(i));
    while (!stack.empty()) {
        const OutlineItem *item = stack.back();
        stack.pop_back();
        m_items.push_back(item);
        m_starts.push_back(m_text.size());
        appendTextsOf(m_text, item);
        for (int i = item->count() - 1; i >= 0; --i)
            stack.push_back(item->child(i));
    }
    m_structureStale = false;
    m_edited.clear();
}

// An edit changes the texts of one item: only they are folded again, in their place.
void OutlineFinder::refoldEdited()
{
    for (const OutlineItem *item : m_edited) {
        const int place = placeOf(item);
        if (place < 0)
            continue;
        const qsizetype start = m_starts[place];
        const qsizetype end = place + 1 < int(m_starts.size()) ? m_starts[place + 1] : m_text.size();
        QString texts;
        appendTextsOf(texts, item);
        m_text.replace(start, end - start, texts);
        const qsizetype shift = texts.size() - (end - start);
        for (size_t later = size_t(place) + 1; later < m_starts.size(); ++later)
            m_starts[later] += shift;
    }
    m_edited.clear();
}

int OutlineFinder::placeOf(const OutlineItem *item) const
{
    const auto found = std::find(m_items.cbegin(), m_items.cend(), item);
    return found == m_items.cend() ? -1 : int(found - m_items.cbegin());
}

void OutlineFinder::match()
{
    m_matches.clear();
    if (m_needle.isEmpty())
        return;
    const QStringMatcher matcher(m_needle, Qt::CaseSensitive);
    qsizetype from = 0;
    qsizetype found;
    while ((found = matcher.indexIn(m_text, from)) >= 0) {
        // The item whose texts hold the match; the search goes on after them.
        const auto next = std::upper_bound(m_starts.cbegin(), m_starts.cend(), found);
        const int place = int(next - m_starts.cbegin()) - 1;
        m_matches.push_back(place);
        if (next == m_starts.cend())
            break;
        from = *next;
    }
}

std::vector<const OutlineItem *> OutlineFinder::matches()
{
    update();
    std::vector<const OutlineItem *> items;
    items.reserve(m_matches.size());
    for (int place : m_matches)
        items.push_back(m_items[place]);
    return items;
}

int OutlineFinder::count()
{
    update();
    return int(m_matches.size());
}

bool OutlineFinder::isMatch(const OutlineItem *item)
{
    return matchNumber(item) >= 0;
}

int OutlineFinder::matchNumber(const OutlineItem *item)
{
    if (m_needle.isEmpty() || !item)
        return -1;
    update();
    const int place = placeOf(item);
    if (place < 0)
        return -1;
    const auto found = std::lower_bound(m_matches.cbegin(), m_matches.cend(), place);
    return found != m_matches.cend() && *found == place ? int(found - m_matches.cbegin()) : -1;
}

const OutlineItem *OutlineFinder::next(const OutlineItem *from, bool backward)
{
    update();
    if (m_matches.empty())
        return nullptr;
    const int place = from ? placeOf(from) : -1;
    if (backward) {
        const auto before = place < 0 ? m_matches.cend() : std::lower_bound(m_matches.cbegin(), m_matches.cend(), place);
        return m_items[before == m_matches.cbegin() ? m_matches.back() : *(before - 1)];
    }
    const auto after = std::upper_bound(m_matches.cbegin(), m_matches.cend(), place);
    return m_items[after == m_matches.cend() ? m_matches.front() : *after];
}
