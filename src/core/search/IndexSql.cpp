/*
 * Translates a parsed query into SQL text and the values bound to it. The groups of a query must
 * all hold, and within a group one condition is enough; plan() puts the groups the full-text index
 * can decide into one match expression and turns the others into filters on `items`. The public
 * statements wrap that plan in different selections. Question marks are bound by position, so the
 * parameters must keep the order of the text: the match expression, the filters' values, then the
 * limit.
 */
#include "search/IndexSql.h"

#include "search/TextFold.h"

#include <QStringList>

namespace {

using Condition = SearchQuery::Condition;

QString columnOf(SearchField field)
{
    return SearchFields::nameOf(field);   // the index's columns are named after the fields
}

bool isIndexedText(const Condition &condition)
{
    return condition.kind == Condition::Kind::Text && IndexSql::isIndexable(condition.text);
}

// A group the full-text index can decide alone: texts of three characters or more, none excluded.
bool isIndexedGroup(const SearchQuery::Group &group)
{
    for (const Condition &condition : group) {
        // An exclusion cannot be one alternative among others here, because NOT in a full-text
        // expression only takes hits away from a left side.
        if (condition.excluded || !isIndexedText(condition))
            return false;
    }
    return true;
}

bool isIndexedExclusion(const SearchQuery::Group &group)
{
    // Only an exclusion standing alone can be subtracted from the hits; "this or not that" has to
    // be a filter.
    return group.size() == 1 && group.front().excluded && isIndexedText(group.front());
}

QString matchTerm(const Condition &condition)
{
    const QString text = IndexSql::quoted(condition.text);
    // A column name and colon confine the quoted text to that column; without a field every column
    // of `words` is searched.
    return condition.field ? columnOf(*condition.field) + QStringLiteral(" : ") + text : text;
}

} // namespace

struct IndexSql::Plan
{
    QString match;                // the full-text expression that leads, "" when none
    QStringList filters;          // SQL conditions on the row of `items`
    // Holds the values for the question marks in `filters`, in the same order. Code that adds a
    // mark must push its value at the same time.
    std::vector<Parameter> filterParameters;

    void addFilter(const SearchQuery::Group &group);
    QString conditionSql(const Condition &condition);
    void setAside(const std::vector<qint64> &setAsideSlots);
};

QString IndexSql::quoted(const QString &text)
{
    QString doubled = text;
    // Only a double quote could end the string early: 5" disk becomes "5"" disk".
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

bool IndexSql::isIndexable(const QString &text)
{
    // QString::size() would not do, as it counts a character outside the basic plane as two.
    return TextFold::codePoints(text) >= 3;
}

QString IndexSql::Plan::conditionSql(const Condition &condition)
{
    QString sql;
    switch (condition.kind) {
    case Condition::Kind::HasLink: sql = QStringLiteral("items.link <> ''"); break;
    case Condition::Kind::HasPhoto: sql = QStringLiteral("items.has_photo = 1"); break;
    case Condition::Kind::Text:
        if (isIndexable(condition.text)) {
            // Reached when the group also holds something the index cannot decide, such as a long
            // text or a photo. The index then answers for this one condition through a subquery.
            sql = QStringLiteral("items.id IN (SELECT rowid FROM words WHERE words MATCH ?)");
            filterParameters.push_back(matchTerm(condition));
            break;
        }
        // Each column tested has its own question mark, so the text is pushed once per column: a
        // two-letter text without a field becomes one instr() for every entry of
        // SearchFields::all.
        QStringList columns;
        for (SearchField field : SearchFields::all) {
            if (!condition.field || *condition.field == field) {
                columns << QStringLiteral("instr(items.%1, ?) > 0").arg(columnOf(field));
                filterParameters.push_back(condition.text);
            }
        }
        sql = columns.join(QStringLiteral(" OR "));
        break;
    }
    // The brackets make NOT cover the whole chain of alternatives, so an excluded short text must
    // be absent from every column tested.
    return condition.excluded ? QStringLiteral("NOT (%1)").arg(sql) : QStringLiteral("(%1)").arg(sql);
}

void IndexSql::Plan::addFilter(const SearchQuery::Group &group)
{
    QStringList alternatives;
    for (const Condition &condition : group)
        alternatives << conditionSql(condition);
    filters << QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void IndexSql::Plan::setAside(const std::vector<qint64> &setAsideSlots)
{
    // Besides avoiding an empty list, this keeps `filters` empty, which ids() and countInRange()
    // rely on to let the index answer alone.
    if (setAsideSlots.empty())
        return;
    QStringList marks;
    for (qint64 slot : setAsideSlots) {
        marks << QStringLiteral("?");
        filterParameters.push_back(slot);
    }
    // The shift strips the place within the outline: id 21474836487 is 5 * 2^32 + 7, so it belongs
    // to slot 5.
    filters << QStringLiteral("(items.id >> %1) NOT IN (%2)").arg(SlotShift).arg(marks.join(QStringLiteral(", ")));
}

IndexSql::Plan IndexSql::plan(const SearchQuery &query, const std::vector<qint64> &setAside)
{
    Plan plan;
    QStringList wanted;
    std::vector<const SearchQuery::Group *> rest;
    for (const SearchQuery::Group &group : query.groups()) {
        if (isIndexedGroup(group)) {
            QStringList alternatives;
            for (const Condition &condition : group)
                alternatives << matchTerm(condition);
            wanted << QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        } else {
            rest.push_back(&group);
        }
    }
    // Exclusions need hits to be taken from. A query made only of exclusions leaves `match` empty,
    // and its groups all become filters.
    if (!wanted.isEmpty()) {
        plan.match = wanted.join(QStringLiteral(" AND "));
        // Exclusions the index can decide go into its expression too.
        QStringList excluded;
        std::vector<const SearchQuery::Group *> others;
        for (const SearchQuery::Group *group : rest) {
            if (isIndexedExclusion(*group))
                excluded << matchTerm(group->front());
            else
                others.push_back(group);
        }
        // For abc or def, without ghi, this gives (("abc" OR "def")) NOT ("ghi"). Both parts go
        // into one arg() call, so a %2 typed in the query is not taken for a placeholder.
        if (!excluded.isEmpty())
            plan.match = QStringLiteral("(%1) NOT (%2)").arg(plan.match, excluded.join(QStringLiteral(" OR ")));
        rest = others;
    }
    for (const SearchQuery::Group *group : rest)
        plan.addFilter(*group);
    plan.setAside(setAside);
    return plan;
}

namespace {

QString fromAndWhere(const QString &match, const QStringList &filters)
{
    QStringList where = filters;
    QString from;
    // SQLite keeps the written table order for CROSS JOIN, so `words` is the outer loop. MATCH is
    // put in front of the filters because the callers bind the expression first.
    if (!match.isEmpty()) {
        // The index leads: its rows come in id order, each looked up in `items`.
        from = QStringLiteral(" FROM words CROSS JOIN items ON items.id = words.rowid");
        where.prepend(QStringLiteral("words MATCH ?"));
    } else {
        from = QStringLiteral(" FROM items");
    }
    // Both give the same order, since the join makes the ids equal: by slot, then by place in the
    // outline.
    const QString order = match.isEmpty() ? QStringLiteral(" ORDER BY items.id") : QStringLiteral(" ORDER BY words.rowid");
    return from + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
           + order;
}

} // namespace

IndexSql::Statement IndexSql::rows(const SearchQuery &query, const std::vector<qint64> &setAside, int limit)
{
    const Plan plan = IndexSql::plan(query, setAside);
    Statement statement;
    statement.indexed = !plan.match.isEmpty();
    // A null shown_ column means that the plain column is also the text to show.
    statement.sql = QStringLiteral("SELECT items.id, items.path, items.position, items.has_photo, "
                                   "coalesce(items.shown_name, items.name), "
                                   "coalesce(items.shown_description, items.description), "
                                   "coalesce(items.shown_comments, items.comments), "
                                   "coalesce(items.shown_link, items.link)")
                    + fromAndWhere(plan.match, plan.filters);
    if (statement.indexed)
        statement.parameters.push_back(plan.match);
    statement.parameters.insert(statement.parameters.end(), plan.filterParameters.begin(),
                                plan.filterParameters.end());
    // Its mark comes last in the text, so the value is pushed after the filters' values.
    if (limit > 0) {
        statement.sql += QStringLiteral(" LIMIT ?");
        statement.parameters.push_back(qint64(limit));
    }
    return statement;
}

IndexSql::Statement IndexSql::ids(const SearchQuery &query, const std::vector<qint64> &setAside)
{
    const Plan plan = IndexSql::plan(query, setAside);
    Statement statement;
    statement.indexed = !plan.match.isEmpty();
    // Any outline set aside adds a filter, so this short form is used only when none is.
    if (statement.indexed && plan.filters.isEmpty()) {
        // The index alone answers: no row of `items` needs reading.
        statement.sql = QStringLiteral("SELECT rowid FROM words WHERE words MATCH ? ORDER BY rowid");
        statement.parameters.push_back(plan.match);
        return statement;
    }
    statement.sql = QStringLiteral("SELECT items.id") + fromAndWhere(plan.match, plan.filters);
    if (statement.indexed)
        statement.parameters.push_back(plan.match);
    statement.parameters.insert(statement.parameters.end(), plan.filterParameters.begin(),
                                plan.filterParameters.end());
    return statement;
}

std::optional<IndexSql::Statement> IndexSql::countInRange(const SearchQuery &query)
{
    const Plan plan = IndexSql::plan(query, {});
    // `words` is read alone here, so a filter on `items` could not be honoured and the count would
    // be too high.
    if (plan.match.isEmpty() || !plan.filters.isEmpty())
        return std::nullopt;
    Statement statement;
    statement.indexed = true;
    statement.sql = QStringLiteral("SELECT count(*) FROM words WHERE words MATCH ? AND rowid BETWEEN ? AND ?");
    // The two ids of BETWEEN are left for the caller to append. For slot 5 they would span
    // 21474836480 to 25769803775.
    statement.parameters.push_back(plan.match);
    return statement;
}
