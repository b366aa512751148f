#pragma once

#include <QString>
#include <QStringList>

// Values an item has no field for, kept as lines "Label: value" at the top of its comments, where
// the user sees them and an export reads them back: the whole name or link that was too long for
// its field, a bookmark's tags and keyword, a feed's type and web page. The lines stand before
// the rest of the comments, a blank line between; they end at the first line that is not one of
// them. Only the description's line may run over several lines, so it is written last.
namespace CommentFields {

inline const QString Name = QStringLiteral("Name");
inline const QString Link = QStringLiteral("Link");
inline const QString Description = QStringLiteral("Description");
inline const QString Tags = QStringLiteral("Tags");
inline const QString Keyword = QStringLiteral("Keyword");
inline const QString Type = QStringLiteral("Type");
inline const QString WebPage = QStringLiteral("Web page");

struct Field
{
    QString label;
    QString value;
};

// The comments with the fields' lines put before them (fields with an empty value are left out).
QString prepended(const QList<Field> &fields, const QString &comments);
// The value of the labelled line at the top of the comments; empty when there is none.
QString value(const QString &comments, const QString &label);
// The comments without the lines of the given labels at their top.
QString without(const QString &comments, const QStringList &labels);

} // namespace CommentFields
