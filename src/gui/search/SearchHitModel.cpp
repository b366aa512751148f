/*
 * Holds the search hits and presents them to a view as a flat list, composing the display and
 * tooltip texts on request.
 */
#include "search/SearchHitModel.h"

void SearchHitModel::setHits(std::vector<SearchHit> hits)
{
    // The reset makes views drop their old indexes, whose rows may no longer exist.
    beginResetModel();
    m_hits = std::move(hits);
    endResetModel();
}

QString SearchHitModel::placeText(const SearchHit &hit)
{
    const QString outline = hit.outline.isEmpty() ? QStringLiteral("(new outline)") : hit.outline;
    return QStringList(QStringList{outline} + hit.path).join(QStringLiteral(" › "));
}

int SearchHitModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant SearchHitModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const SearchHit &found = hit(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1 — %2: %3").arg(placeText(found), SearchFields::nameOf(found.field), found.snippet);
    case Qt::ToolTipRole:
        return placeText(found);
    case HitRole:
        // Gives the row number, to be passed to hit(), not the hit itself.
        return QVariant::fromValue(index.row());
    default:
        return {};
    }
}
