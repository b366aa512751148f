#pragma once

#include "links/LinkEntry.h"

#include <QAbstractTableModel>
#include <vector>

// The rows of the link check window: one item link each, with what is known about it.
class LinkResultsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ClassColumn, StatusColumn, HostColumn, OutlineColumn, ItemColumn, LinkColumn, FinalColumn,
                  CheckedColumn, ColumnCount };
    // What a column sorts by (the class by its order of severity, the rest as shown).
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit LinkResultsModel(QObject *parent = nullptr);

    void setRows(std::vector<LinkEntry> rows);
    const std::vector<LinkEntry> &rows() const { return m_rows; }
    const LinkEntry &row(int index) const { return m_rows[size_t(index)]; }
    void setResult(int index, const LinkResult &result);
    void setLink(int index, const QString &link, const LinkResult &result);

    static QString hostOf(const QString &link);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant shown(const LinkEntry &entry, int column) const;
    QVariant sortKey(const LinkEntry &entry, int column) const;
    void rowChanged(int index);

    std::vector<LinkEntry> m_rows;
};
