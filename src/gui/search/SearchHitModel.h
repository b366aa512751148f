#pragma once

#include "search/SearchHit.h"

#include <QAbstractListModel>
#include <vector>

// The hits of the search window, one row each.
class SearchHitModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { HitRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setHits(std::vector<SearchHit> hits);
    const SearchHit &hit(int row) const { return m_hits.at(size_t(row)); }
    int count() const { return int(m_hits.size()); }

    // "Garden.cds › Roses › Tools": the outline and the item's path.
    static QString placeText(const SearchHit &hit);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<SearchHit> m_hits;
};
