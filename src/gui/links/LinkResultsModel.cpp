/*
 * Holds the link rows as a flat table and serves each cell in two forms: text for display and
 * tooltips, and a separate key under SortRole that lets a proxy order numbers and dates properly.
 * Changes go through setRows, setResult and setLink, which tell attached views and proxies what
 * changed.
 */
#include "links/LinkResultsModel.h"


#include <QFileInfo>
#include <QLocale>
#include <QUrl>

LinkResultsModel::LinkResultsModel(QObject *parent) : QAbstractTableModel(parent) {}

void LinkResultsModel::setRows(std::vector<LinkEntry> rows)
{
    // The reset makes views and proxies drop their indexes and selection, which would otherwise
    // point at rows of the old list.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void LinkResultsModel::setResult(int index, const LinkResult &result)
{
    // The index is not checked, so callers must pass an existing model row.
    m_rows[size_t(index)].result = result;
    rowChanged(index);
}

void LinkResultsModel::setLink(int index, const QString &link, const LinkResult &result)
{
    m_rows[size_t(index)].link = link;
    m_rows[size_t(index)].result = result;
    rowChanged(index);
}

void LinkResultsModel::rowChanged(int index)
{
    // The whole row is reported, since a result feeds several columns and a link also feeds the
    // host. No roles are named, so the sort key counts as changed too.
    emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
}

QString LinkResultsModel::hostOf(const QString &link)
{
    const QString trimmed = link.trimmed();
    // A path such as "Files/plan.pdf" has no "://" and gives an empty host.
    if (trimmed.contains(QLatin1String("://")))
        return QUrl(trimmed).host();
    return QString();
}

int LinkResultsModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LinkResultsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LinkResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const LinkEntry &entry = m_rows[size_t(index.row())];
    if (role == Qt::DisplayRole)
        return shown(entry, index.column());
    if (role == SortRole)
        return sortKey(entry, index.column());
    if (role == Qt::ToolTipRole && index.column() == ItemColumn)
        return entry.names.join(QStringLiteral(" › "));
    if (role == Qt::ToolTipRole && (index.column() == LinkColumn || index.column() == FinalColumn))
        return shown(entry, index.column());
    return {};
}

QVariant LinkResultsModel::shown(const LinkEntry &entry, int column) const
{
    const LinkResult &result = entry.result;
    switch (column) {
    case ClassColumn: return LinkClasses::word(result.linkClass);
    // 404 is shown as "404", while 0 leaves the cell blank.
    case StatusColumn: return result.status > 0 ? QString::number(result.status) : QString();
    case HostColumn: return hostOf(entry.link);
    case OutlineColumn:
        // Only the last extension is cut, so "plan.v2.txt" shows as "plan.v2".
        return entry.outline.isEmpty() ? QStringLiteral("(not saved)") : QFileInfo(entry.outline).completeBaseName();
    case ItemColumn: return entry.names.join(QStringLiteral(" › "));
    case LinkColumn: return entry.link;
    case FinalColumn: return result.finalAddress;
    case CheckedColumn:
        return result.checked() ? QLocale::system().toString(result.checkedAt.toLocalTime(), QLocale::ShortFormat)
                                : QString();
    default: return {};
    }
}

QVariant LinkResultsModel::sortKey(const LinkEntry &entry, int column) const
{
    // Status and time keep their own types: as text, "1000" would come before "404". The other
    // columns are lowercased so that "alpha" sorts before "Beta".
    switch (column) {
    case ClassColumn: return int(entry.result.linkClass);
    case StatusColumn: return entry.result.status;
    case CheckedColumn: return entry.result.checkedAt;
    default: return shown(entry, column).toString().toLower();
    }
}

QVariant LinkResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // The titles must stay in the order of the Column enum; a section beyond the list gives an
    // empty title.
    static const QStringList titles = {QStringLiteral("Class"), QStringLiteral("Status"), QStringLiteral("Host"),
                                       QStringLiteral("Outline"), QStringLiteral("Item"), QStringLiteral("Link"),
                                       QStringLiteral("Final address"), QStringLiteral("Checked")};
    return titles.value(section);
}
