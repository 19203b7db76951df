#pragma once

#include "RecordingSearch.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

// The runs a recording search found, one row each as "first - end", for the list of results; with
// no run the list keeps one empty row. The rows are made when shown, so a search that finds many
// runs lists them at once.
class FoundRunsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetRuns(std::vector<zefo::FoundRun> runs);
    const std::vector<zefo::FoundRun>& Runs() const { return runs_; }
    void SetHeader(const QString& header);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<zefo::FoundRun> runs_;
    QString header_;
};
