/*
 * Shows the found runs as a one-column table model. SetRuns replaces the whole list under a model
 * reset, and SetHeader sets the title of the single column. data builds each row's "first - end"
 * text from runs_ only when a view asks for it.
 */
#include "FoundRunsModel.h"

#include <algorithm>

void FoundRunsModel::SetRuns(std::vector<zefo::FoundRun> runs)
{
    beginResetModel();
    runs_ = std::move(runs);
    endResetModel();
}

void FoundRunsModel::SetHeader(const QString& header)
{
    header_ = header;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

int FoundRunsModel::rowCount(const QModelIndex& parent) const
{
    // There is always at least one row. With no runs the view still gets one row, and data returns
    // an empty string for it.
    return parent.isValid() ? 0 : std::max(static_cast<int>(runs_.size()), 1);
}

int FoundRunsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant FoundRunsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() != 0)
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= runs_.size())
        return QString();
    return QStringLiteral("%1 - %2").arg(runs_[row].first).arg(runs_[row].end);
}

QVariant FoundRunsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section == 0)
        return header_;
    return QAbstractTableModel::headerData(section, orientation, role);
}
