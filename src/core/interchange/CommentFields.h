#pragma once

#include <QString>
#include <QStringList>

// Values an item has no field for, kept as lines "Label: value" at the top of its comments, where
// the user sees them and an export reads them back: the whole name, link or description that was
// too long for its field, a bookmark's tags and keyword, a feed's type and web page. The fields
// stand before the rest of the comments, a blank line between, in one order whichever reader
// added them.
//
// A value may run over several lines: the lines after its first follow it as they are, except
// that a line that is empty, begins with a blank or looks like a field of its own gets one blank
// put before it. So the fields end at the first empty line, and every value reads back exactly.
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

// The comments with the fields put among the fields at their top (fields with an empty value,
// and fields the comments hold already with the same value, are left out). Comments that gain
// no field come back unchanged.
QString prepended(const QList<Field> &fields, const QString &comments);
// The value of the labelled field at the top of the comments; empty when there is none.
QString value(const QString &comments, const QString &label);
// The values of every field of the label at the top of the comments, in order.
QStringList values(const QString &comments, const QString &label);
// The comments without the fields of the given labels at their top.
QString without(const QString &comments, const QStringList &labels);

} // namespace CommentFields
