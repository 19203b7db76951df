#pragma once

#include <QObject>

#include <vector>

class QTableWidget;

namespace zefo {

// Keeps a grid's columns at fixed shares of its width, however wide the grid is laid out: every
// column but the last is its share of the width less 2 pixels (its grid line), and the last takes
// what the grid shows beside them. The keeper is a child of the grid and dies with it.
class ColumnShares : public QObject {
public:
    // One share per column but the last, in column order.
    ColumnShares(QTableWidget& grid, std::vector<double> shares);

    // The widths of the columns before the last for a grid of the given width.
    static std::vector<int> Widths(int gridWidth, const std::vector<double>& shares);

    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget& grid_;
    const std::vector<double> shares_;
};

} // namespace zefo
