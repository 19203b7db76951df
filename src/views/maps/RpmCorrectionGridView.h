#pragma once

#include "CorrectionGridModel.h"
#include "GridMapEditing.h"
#include "NoTypeAhead.h"

#include <QObject>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

namespace zefo::maps {

class TGuiKorekcjaOdObrotow;

// The RPM correction table's cells, with its locks and its deviation.
class TRpmCorrectionModel : public TCorrectionGridModelOf<TGuiKorekcjaOdObrotow> {
public:
    using TCorrectionGridModelOf::TCorrectionGridModelOf;
};

// Draws a cell: its colour on the correction scale, a black cross hatch over
// a selected cell, the working point in blue (or the deviation it shows),
// locked cells' texts in silver. The column headings' texts are the grid's
// to draw (TCorrectionGridView).
class TRpmCorrectionDelegate : public QStyledItemDelegate {
public:
    explicit TRpmCorrectionDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The font of the axis headings.
    QFont HeadingFont() const;

    // Whether the data cells show their values.
    std::function<bool()> ShowValues = [] { return true; };
    bool smallHeaderFont = true;
    QFont cellFont;
};

// A correction grid. Its column headings are drawn last, each centred over
// its column; where they are wider than the columns, only every second
// (third, ...) column shows its heading, which runs into the unlabelled
// columns beside it over the grid lines between them.
class TCorrectionGridView : public TNoTypeAhead<QTableView> {
public:
    using TNoTypeAhead::TNoTypeAhead;

    // Whether grid column `column` (from 1) shows its heading.
    bool ShowsColumnHeading(int column) const;
    // Chooses the columns that show their headings for the column widths
    // and the headings the grid shows now, in the delegate's heading font.
    void FitColumnHeadings();

protected:
    void paintEvent(QPaintEvent* event) override;
    // The headings, and cells that hold no value to edit, are no cells to
    // select: a press on one leaves the selection as it is, and the keys
    // move among the cells that can be selected alone. A
    // drag selects only from a press on a data cell (Qt's view would select
    // from the last cell it saw pressed, when a press it never saw, such as
    // one on a heading, is dragged into the cells).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    void PaintColumnHeadings(QPainter& painter, const QFont& font);

    // By grid column; empty: every column shows its heading.
    std::vector<bool> headedColumns;
    // The button went down on a data cell and is still down.
    bool pressedOnCell = false;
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
// The columns of a heading row that show their headings, by grid column,
// where the columns take the given widths, each with its grid line (column 0
// holds the row headings and shows none), and each column's heading is as
// wide as given, centred over its column: every column where each heading
// fits its cell with `margin` to spare at both sides; else every second,
// third, ... column, each heading's `margin` clear of the next one's and
// none reaching past the first or last column.
std::vector<bool> HeadedColumns(const std::vector<int>& sections, const std::vector<int>& headingWidths,
                                int gridLineWidth, int margin);

// Sets a grid of correction cells up as the frames show it: our delegate,
// no Qt headers or scroll bars, one block of cells selected with the left
// button, no editing in place, Tab moving the focus on, bold texts.
void SetUpCorrectionGrid(QTableView& grid, QAbstractItemModel& model, TRpmCorrectionDelegate& delegate);
// Shares the given client size out over the grid's columns and rows and fits
// the delegate's fonts and the grid's column headings to the cells.
void LayOutCorrectionGrid(TCorrectionGridView& grid, TRpmCorrectionDelegate& delegate, int width, int height);
// The selected block of map cells (the headers left out); none when nothing
// is selected.
std::optional<TGridSelection> SelectedCells(const QTableView& grid);
// Selects `after` alone when a key moved the selection away from `before`.
void SelectCellsIfMoved(QTableView& grid, const TGridSelection& before, const TGridSelection& after);
// Asks whether to set every cell of the map to 0 (text "486", No the
// default); no message box: no.
bool AskClearMap();
// Ctrl+C puts `copy` on the clipboard, Ctrl+V hands the clipboard to
// `paste`, whose refusal is told (text "487"). True when the key was one of
// them.
bool ClipboardKey(int key, Qt::KeyboardModifiers modifiers, const std::function<QString()>& copy,
                  const std::function<bool(const QString&)>& paste);

// A key pressed on a grid of map cells: Ctrl+C and Ctrl+V through the
// table's Copy and Paste, any other through `onKey`, which may move the
// selection it is given. True when the key was taken.
template <typename Table>
bool GridKey(QTableView& grid, Table& table, int key, Qt::KeyboardModifiers modifiers,
             const std::function<bool(TGridSelection&)>& onKey)
{
    const std::optional<TGridSelection> current = SelectedCells(grid);
    if (!current)
        return false;
    TGridSelection selection = *current;
    if (ClipboardKey(
            key, modifiers, [&table, &selection] { return table.Copy(selection); },
            [&table, &selection](const QString& text) { return table.Paste(text, selection); }))
        return true;
    const bool taken = onKey(selection);
    SelectCellsIfMoved(grid, *current, selection);
    return taken;
}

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
