/*
 * Turns typed text into groups of conditions, and those groups back into one canonical string. The
 * tokenizer cuts the text from left to right into conditions and possible ORs. The parser then
 * makes a plain word of each OR that lacks a condition on either side, folds the texts, drops
 * those left empty and collects the rest into groups. The other query methods only read the
 * finished groups.
 */
#include "search/SearchQuery.h"

#include "search/TextFold.h"

#include <QStringList>

namespace {

struct Prefix
{
    // The colon is part of the prefix, so a word such as "names" does not match it.
    const char *typed;
    SearchField field;
};

constexpr Prefix kFieldPrefixes[] = {{"name:", SearchField::Name},
                                     {"desc:", SearchField::Description},
                                     {"comment:", SearchField::Comments},
                                     {"link:", SearchField::Link}};

// One piece of the typed text: a condition, or the word OR that may join two.
struct Token
{
    bool isOr = false;
    QString literal;   // what was typed, for an OR that turns out to join nothing
    std::optional<SearchQuery::Condition> condition;
};

// Keeps a reference to the typed text, so it must not outlive that string.
class Tokenizer
{
public:
    explicit Tokenizer(const QString &typed) : m_text(typed) {}

    std::vector<Token> tokens()
    {
        std::vector<Token> result;
        // Skipping space first means next() starts on a character that is not white space. Each
        // call consumes at least one character, which is what ends the loop.
        while (skipSpace())
            result.push_back(next());
        return result;
    }

private:
    bool skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
        return m_pos < m_text.size();
    }

    bool atSpace(qsizetype pos) const { return pos >= m_text.size() || m_text.at(pos).isSpace(); }

    Token next()
    {
        const qsizetype start = m_pos;
        SearchQuery::Condition condition;
        // A minus before white space or at the end stays a word of its own. Only the first one
        // counts: "--a" excludes the text "-a".
        if (m_text.at(m_pos) == QLatin1Char('-') && !atSpace(m_pos + 1)) {
            condition.excluded = true;
            ++m_pos;
        }
        const qsizetype afterMinus = m_pos;
        if (readFieldPrefix(condition) || readHas(condition))
            return {false, {}, condition};
        const QString body = readBody();
        // Only a bare, capital OR can join. "or", a quoted "OR" and "-OR" are all texts to look
        // for.
        if (!condition.excluded && afterMinus == start && body == QLatin1String("OR") && m_lastWasBare)
            return {true, body, std::nullopt};
        condition.text = body;
        return {false, {}, condition};
    }

    // "name:" and the like, followed by a word or a phrase; alone, it is a word of its own.
    bool readFieldPrefix(SearchQuery::Condition &condition)
    {
        for (const Prefix &prefix : kFieldPrefixes) {
            const QLatin1String typed(prefix.typed);
            if (!QStringView(m_text).mid(m_pos).startsWith(typed, Qt::CaseInsensitive))
                continue;
            // Besides leaving a lone prefix to be read as a word, this makes sure that readBody()
            // has a character to look at.
            if (atSpace(m_pos + typed.size()))
                return false;
            m_pos += typed.size();
            condition.field = prefix.field;
            // The body may be a quoted phrase, so name:"rose garden" looks for the whole phrase in
            // that field. An OR directly after a prefix is text too, as this path never yields a
            // joining token.
            condition.text = readBody();
            return true;
        }
        return false;
    }

    bool readHas(SearchQuery::Condition &condition)
    {
        static const QLatin1String has("has:");
        const QStringView rest = QStringView(m_text).mid(m_pos);
        for (const auto &[word, kind] : {std::pair{QLatin1String("link"), SearchQuery::Condition::Kind::HasLink},
                                         std::pair{QLatin1String("photo"), SearchQuery::Condition::Kind::HasPhoto}}) {
            const qsizetype length = has.size() + word.size();
            // The word must end right after the kind: "has:linked" is not a condition of this sort
            // and falls through to plain text.
            if (rest.startsWith(has, Qt::CaseInsensitive) && rest.mid(has.size()).startsWith(word, Qt::CaseInsensitive)
                && atSpace(m_pos + length)) {
                m_pos += length;
                condition.kind = kind;
                return true;
            }
        }
        return false;
    }

    // A phrase in quotes that close, or a word up to the next white space.
    QString readBody()
    {
        m_lastWasBare = true;
        if (m_text.at(m_pos) == QLatin1Char('"')) {
            const qsizetype close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
            // Without a closing quote indexOf gives -1 and the quote stays in the word: "rose
            // garden with only the opening quote becomes the two words "rose and garden.
            if (close > m_pos) {
                const QString phrase = m_text.mid(m_pos + 1, close - m_pos - 1);
                m_pos = close + 1;
                m_lastWasBare = false;
                return phrase;
            }
        }
        const qsizetype start = m_pos;
        while (!atSpace(m_pos))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    bool m_lastWasBare = false;
};

bool isUsable(const SearchQuery::Condition &condition)
{
    // Asked after folding, because a text that was not empty as typed can fold to nothing, for
    // instance one made only of control characters.
    return condition.kind != SearchQuery::Condition::Kind::Text || !condition.text.isEmpty();
}

SearchQuery::Condition orAsText(const Token &token)
{
    SearchQuery::Condition condition;
    condition.text = token.literal;
    return condition;
}

} // namespace

SearchQuery SearchQuery::parse(const QString &typed)
{
    std::vector<Token> tokens = Tokenizer(typed).tokens();
    // OR joins the conditions on each side; anywhere else it is the word "or".
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].isOr)
            continue;
        // Working from left to right matters, since an OR turned into a word can serve as the left
        // side of the next one. In "rose OR OR tulip" the first OR has another OR after it and
        // becomes text; the second then joins that word with tulip, giving rose and ("or" OR
        // tulip).
        const bool joins = i > 0 && !tokens[i - 1].isOr && i + 1 < tokens.size() && !tokens[i + 1].isOr;
        if (!joins) {
            tokens[i].condition = orAsText(tokens[i]);
            tokens[i].isOr = false;
        }
    }
    SearchQuery query;
    bool joinNext = false;
    for (Token &token : tokens) {
        if (token.isOr) {
            // When the left side was dropped as empty there may be no group yet, and back() below
            // needs one.
            joinNext = !query.m_groups.empty();
            continue;
        }
        // The condition is set here: the loop above gave one to each OR it turned into a word.
        Condition condition = *token.condition;
        if (condition.kind == Condition::Kind::Text)
            condition.text = TextFold::fold(condition.text);
        if (!isUsable(condition)) {
            // A dropped right side also ends the join. In rose OR "" tulip, tulip starts its own
            // group, so both words are needed.
            joinNext = false;
            continue;
        }
        // Chained ORs gather in one group: "a OR b OR c d" becomes {a, b, c} and {d}.
        if (joinNext)
            query.m_groups.back().push_back(condition);
        else
            query.m_groups.push_back({condition});
        joinNext = false;
    }
    return query;
}

// One group with a condition that is not excluded is enough, so "-a OR b" counts. A query without
// groups is not searchable.
bool SearchQuery::isSearchable() const
{
    for (const Group &group : m_groups) {
        bool allExcluded = true;
        for (const Condition &condition : group)
            allExcluded = allExcluded && condition.excluded;
        if (!allExcluded)
            return true;
    }
    return false;
}

std::vector<SearchQuery::Condition> SearchQuery::wantedTexts() const
{
    std::vector<Condition> result;
    for (const Group &group : m_groups) {
        for (const Condition &condition : group) {
            if (condition.kind == Condition::Kind::Text && !condition.excluded)
                result.push_back(condition);
        }
    }
    return result;
}

// The texts appear as folded: Rose OR -Tulip has:link is written as "rose" OR -"tulip" has:link.
QString SearchQuery::describe() const
{
    QStringList groups;
    for (const Group &group : m_groups) {
        QStringList alternatives;
        for (const Condition &condition : group) {
            QString text = condition.excluded ? QStringLiteral("-") : QString();
            if (condition.kind == Condition::Kind::HasLink)
                text += QStringLiteral("has:link");
            else if (condition.kind == Condition::Kind::HasPhoto)
                text += QStringLiteral("has:photo");
            else {
                if (condition.field)
                    text += SearchFields::nameOf(*condition.field) + QLatin1Char(':');
                text += QLatin1Char('"') + condition.text + QLatin1Char('"');
            }
            alternatives << text;
        }
        groups << alternatives.join(QStringLiteral(" OR "));
    }
    return groups.join(QLatin1Char(' '));
}
