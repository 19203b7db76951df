#pragma once

#include <QAbstractTableModel>
#include <QObject>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

namespace zefo::maps {

class TGuiKorekcjaOdObrotow;

// The table's cells as a Qt model: row 0 and column 0 are the axis headers,
// drawn as fixed cells by the delegate.
class TRpmCorrectionModel : public QAbstractTableModel {
public:
    // DeviationRole: the working point's cell shows the adaptation deviation
    // (its text and colour) instead of its own.
    enum Role { MarkerRole = Qt::UserRole + 1, LockedRole, FixedRole, DeviationRole };

    explicit TRpmCorrectionModel(const TGuiKorekcjaOdObrotow& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Everything may have changed: the view draws afresh.
    void Refresh();

private:
    const TGuiKorekcjaOdObrotow& table;
};

// Draws a cell: its colour on the correction scale, a black cross hatch over
// a selected cell, the working point in blue (or the deviation it shows),
// locked cells' texts in silver.
class TRpmCorrectionDelegate : public QStyledItemDelegate {
public:
    explicit TRpmCorrectionDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the data cells show their values.
    std::function<bool()> ShowValues = [] { return true; };
    bool smallHeaderFont = true;
    QFont cellFont;
};

// The widths (or heights) of a grid's tracks filling `clientSize`: track 0
// takes `firstSize`, the rest is shared out evenly over the other tracks,
// each less the grid line.
std::vector<int> GridTrackSizes(int clientSize, int firstSize, int tracks, int gridLineWidth);

// The largest point size from 19 down to 8 at which "-99" and "25,5" fit a
// data cell of the given size with a pixel to spare at each side.
int FittedCellFontSize(QFont font, int cellWidth, int cellHeight, int gridLineWidth);
// Whether the header font must be small: "25,5" does not fit a data cell.
bool NeedsSmallHeaderFont(const QFont& font, int cellWidth, int gridLineWidth);

// Follows the Home key application-wide while `window` is the active window
// (Qt has no keyboard state to ask); a key left down is taken as released
// when the window loses the focus.
class THomeKeyTracker : public QObject {
public:
    explicit THomeKeyTracker(QWidget* window, QObject* parent = nullptr);

    bool IsDown() const { return down; }
    // Called whenever the key's state changes.
    std::function<void()> OnChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Set(bool newDown);

    QWidget* window;
    bool down = false;
};

} // namespace zefo::maps
