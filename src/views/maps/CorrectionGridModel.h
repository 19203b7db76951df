#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>

#include <concepts>

namespace zefo::maps {

// A correction grid's cells as a Qt model, in the roles the grid's delegate
// draws: row 0 and column 0 are the axis headers, drawn as fixed cells.
class TCorrectionGridModel : public QAbstractTableModel {
public:
    // DeviationRole: the working point's cell shows the adaptation deviation
    // (its text and colour) instead of its own.
    enum Role { MarkerRole = Qt::UserRole + 1, LockedRole, FixedRole, DeviationRole };

    using QAbstractTableModel::QAbstractTableModel;

    // Everything may have changed: the view draws afresh.
    void Refresh();

protected:
    static bool IsFixed(const QModelIndex& index) { return index.row() == 0 || index.column() == 0; }
};

// A table of grid cells that keeps some cells out of adaptation.
template <class Table>
concept GridWithLocks = requires(const Table& table, int column, int row) {
    { table.IsLocked(column, row) } -> std::convertible_to<bool>;
};
// A table of grid cells some of which hold no values to edit: they take no
// selection.
template <class Table>
concept GridWithUneditableCells = requires(const Table& table, int column, int row) {
    { table.IsEditable(column, row) } -> std::convertible_to<bool>;
};
// A table of grid cells whose working point's cell may show the adaptation
// deviation instead of its own value.
template <class Table>
concept GridWithDeviation = requires(const Table& table, int column, int row) {
    { table.ShowsDeviationAt(column, row) } -> std::convertible_to<bool>;
    { table.DeviationText(column, row) } -> std::convertible_to<QString>;
    { table.DeviationColour() } -> std::convertible_to<QColor>;
};

// The model over a table of grid cells (its CellText, CellColour and
// IsMarker, its size in kGridColumns and kGridRows); a table without locks
// has no locked cell, one without the deviation never shows it.
template <class Table>
class TCorrectionGridModelOf : public TCorrectionGridModel {
public:
    explicit TCorrectionGridModelOf(const Table& table, QObject* parent = nullptr)
        : TCorrectionGridModel(parent), table(table)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Table::kGridRows; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : Table::kGridColumns;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = TCorrectionGridModel::flags(index);
        if constexpr (GridWithUneditableCells<Table>) {
            if (index.isValid() && !IsFixed(index) && !table.IsEditable(index.column(), index.row()))
                flags.setFlag(Qt::ItemIsSelectable, false);
        }
        return flags;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int column = index.column();
        const int row = index.row();
        const bool fixed = IsFixed(index);
        const bool deviation = !fixed && ShowsDeviationAt(column, row);
        switch (role) {
        case Qt::DisplayRole:
            return deviation ? DeviationText(column, row) : table.CellText(column, row);
        case Qt::BackgroundRole:
            if (fixed)
                return {};
            return deviation ? DeviationColour() : table.CellColour(column, row);
        case DeviationRole:
            return deviation;
        case MarkerRole:
            return !fixed && table.IsMarker(column, row);
        case LockedRole:
            return !fixed && IsLocked(column, row);
        case FixedRole:
            return fixed;
        default:
            return {};
        }
    }

private:
    bool IsLocked(int column, int row) const
    {
        if constexpr (GridWithLocks<Table>)
            return table.IsLocked(column, row);
        else
            return false;
    }
    bool ShowsDeviationAt(int column, int row) const
    {
        if constexpr (GridWithDeviation<Table>)
            return table.ShowsDeviationAt(column, row);
        else
            return false;
    }
    // Asked only where ShowsDeviationAt holds.
    QString DeviationText(int column, int row) const
    {
        if constexpr (GridWithDeviation<Table>)
            return table.DeviationText(column, row);
        else
            return {};
    }
    QColor DeviationColour() const
    {
        if constexpr (GridWithDeviation<Table>)
            return table.DeviationColour();
        else
            return {};
    }

    const Table& table;
};

} // namespace zefo::maps
