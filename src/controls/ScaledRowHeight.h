#pragma once

#include <QObject>

class QTableView;

namespace zefo {

// Keeps a grid's rows, its header row with them, at its design row height
// scaled by how much wider than its design width the grid is laid out and by
// the screen's pixels per inch over 96. The keeper is a child of the grid and
// dies with it.
class ScaledRowHeight : public QObject {
public:
    // The grid as it was designed: its width and its rows' height.
    ScaledRowHeight(QTableView& grid, int designWidth, int designRowHeight);

    // The rows' height for a grid `width` wide on a screen of `dotsPerInch`.
    static int RowHeight(int designRowHeight, int designWidth, int width, double dotsPerInch);

    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView& grid_;
    const int designWidth_;
    const int designRowHeight_;
};

} // namespace zefo
