/*
 * Draws and sizes the RPM correction grid. The delegate paints each cell from model roles, and the
 * view then paints column headings on top, so a heading wider than its column spills into the
 * unlabelled columns beside it. LayOutCorrectionGrid shares out the widths and heights and fits
 * the fonts. It then has the view pick, through HeadedColumns, which headings fit;
 * PaintColumnHeadings reads that choice. Mouse and cursor overrides keep presses and key steps off
 * the headings and off unselectable cells. Helpers handle the selection box, clipboard keys, the
 * clear-map question and tracking of the Home key.
 */
#include "RpmCorrectionGridView.h"

#include "DialogBox.h"
#include "GuiKorekcjaOdObrotow.h"
#include "KontrolerAplikacjiMarki.h"
#include "LeftButtonOnly.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace zefo::maps {

// The RPM table's locks and deviation reach its grid through these two; a
// member renamed in the table must not silently drop them from the grid.
static_assert(GridWithLocks<TGuiKorekcjaOdObrotow> && GridWithDeviation<TGuiKorekcjaOdObrotow>);

namespace {

// Fill of marker cells, unless the cell shows a deviation.
const QColor kMarkerColour(0, 0, 255);
// Text colour of locked cells.
const QColor kLockedText(192, 192, 192);
constexpr int kCellLineWidth = 1;
// A text in a cell keeps a pixel clear of the cell's grid line at each side.
constexpr int kCellMargin = kCellLineWidth + 1;
constexpr int kSmallHeadingPointSize = 7;

// Row 0 past the corner holds the column headings, which the view paints itself rather than the
// delegate.
bool IsColumnHeading(const QModelIndex& index) { return index.row() == 0 && index.column() > 0; }

// A heading row in doubled pixels, so that a centre between two pixels
// stays whole: each column's centre and heading width, and the data
// columns' ends.
struct THeadingRow {
    // Doubled x of each column's centre, 2 * left + cell width. For a column at x 40 with a 29 px
    // cell this is 109; a 20 px heading then spans 109 ± 20 doubled, 44.5 to 64.5 px.
    std::vector<int> centre;
    // Full heading widths, which in doubled units equal the half-width on each side of a centre.
    std::vector<int> width;
    // Doubled left edge of column 1 and doubled right end of the last cell: headings must stay
    // inside these.
    int dataLeft = 0;
    int dataRight = 0;
};

// Every `step`-th column's heading from column `first` that lies within the
// data columns; none at all where two come within `margin` of each other.
std::vector<bool> EveryStepFrom(const THeadingRow& row, std::size_t first, std::size_t step, int margin)
{
    // The first heading always passes, because previousEnd starts at the lowest int. A heading
    // that would stick out of the data columns is skipped rather than failing the pattern.
    std::vector<bool> headed(row.width.size(), false);
    int previousEnd = std::numeric_limits<int>::min();
    for (std::size_t column = first; column < row.centre.size(); column += step) {
        const int centre = row.centre[column];
        const int width = row.width[column];
        if (centre - width < row.dataLeft || centre + width > row.dataRight)
            continue;
        // Margins are doubled too, so headings closer than two margins apart reject the whole
        // pattern.
        if (centre - width - 2 * margin < previousEnd)
            return std::vector<bool>(row.width.size(), false);
        headed[column] = true;
        previousEnd = centre + width + 2 * margin;
    }
    return headed;
}

} // namespace

TRpmCorrectionDelegate::TRpmCorrectionDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TRpmCorrectionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const bool fixed = index.data(TCorrectionGridModel::FixedRole).toBool();
    const bool marker = index.data(TCorrectionGridModel::MarkerRole).toBool();
    const bool locked = index.data(TCorrectionGridModel::LockedRole).toBool();
    const bool deviation = index.data(TCorrectionGridModel::DeviationRole).toBool();
    // Focus alone also counts as selected.
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QRect rect = option.rect;

    painter->save();
    // Fixed cells take the button colour; other cells take the model's background, or white where
    // the model gives none.
    QColor fill = fixed ? option.palette.color(QPalette::Button) : index.data(Qt::BackgroundRole).value<QColor>();
    if (!fill.isValid())
        fill = Qt::white;
    if (marker && !deviation)
        fill = kMarkerColour;
    painter->fillRect(rect, fill);
    // The diagonal cross hatch marks selection only on plain editable cells.
    if (selected && !marker && !fixed)
        painter->fillRect(rect, QBrush(Qt::black, Qt::DiagCrossPattern));

    // The deviation is always black on its own colour.
    QColor text = Qt::black;
    if (marker && !deviation)
        text = locked ? kLockedText : QColor(Qt::white);
    else if (!marker && locked)
        text = kLockedText;
    painter->setPen(text);

    painter->setFont(fixed ? HeadingFont() : cellFont);
    // Fixed cells other than column headings carry text; value cells carry text when they show a
    // deviation or when values are shown.
    const bool withText = fixed ? !IsColumnHeading(index) : deviation || ShowValues();
    if (withText)
        painter->drawText(rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QFont TRpmCorrectionDelegate::HeadingFont() const
{
    // Bold cell font; the layout switches to 7 pt Arial when the sample heading text does not fit
    // a cell.
    QFont font = cellFont;
    font.setBold(true);
    if (smallHeaderFont) {
        font.setFamily(QStringLiteral("Arial"));
        font.setPointSize(kSmallHeadingPointSize);
    }
    return font;
}

bool TCorrectionGridView::ShowsColumnHeading(int column) const
{
    // An empty choice, as before the first fit, shows every heading; a column out of range shows
    // none.
    return headedColumns.empty()
        || (column >= 0 && static_cast<std::size_t>(column) < headedColumns.size()
            && headedColumns[static_cast<std::size_t>(column)]);
}

void TCorrectionGridView::FitColumnHeadings()
{
    const auto* cells = dynamic_cast<const TRpmCorrectionDelegate*>(itemDelegate());
    if (!cells || !model())
        return;
    // Each column's row-0 text is measured in the heading font against the current widths, so this
    // must follow any change of widths or font.
    const QFontMetrics metrics(cells->HeadingFont());
    std::vector<int> sections;
    std::vector<int> headingWidths;
    for (int column = 0; column < model()->columnCount(); ++column) {
        sections.push_back(columnWidth(column));
        headingWidths.push_back(metrics.horizontalAdvance(model()->index(0, column).data().toString()));
    }
    headedColumns = HeadedColumns(sections, headingWidths, kCellLineWidth, kCellMargin);
}

void TCorrectionGridView::paintEvent(QPaintEvent* event)
{
    // The base paints first, so the headings land over the grid lines.
    QTableView::paintEvent(event);
    if (const auto* cells = dynamic_cast<const TRpmCorrectionDelegate*>(itemDelegate()); cells && model()) {
        QPainter painter(viewport());
        PaintColumnHeadings(painter, cells->HeadingFont());
    }
}

void TCorrectionGridView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex cell = indexAt(event->position().toPoint());
    // A press on a heading, a fixed cell or an unselectable cell is swallowed, so no selection
    // starts there. A drag that began there is swallowed too, until release.
    pressedOnCell = cell.isValid() && !cell.data(TCorrectionGridModel::FixedRole).toBool()
                 && cell.flags().testFlag(Qt::ItemIsSelectable);
    if (!pressedOnCell) {
        event->accept();
        return;
    }
    TNoTypeAhead::mousePressEvent(event);
}

void TCorrectionGridView::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedOnCell && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    TNoTypeAhead::mouseMoveEvent(event);
}

void TCorrectionGridView::mouseReleaseEvent(QMouseEvent* event)
{
    TNoTypeAhead::mouseReleaseEvent(event);
    // Cleared after the base call, so the base handles the release while the flag still holds.
    pressedOnCell = false;
}

QModelIndex TCorrectionGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = TNoTypeAhead::moveCursor(cursorAction, modifiers);
    if (!next.isValid() || !model())
        return next;
    // The headings hold row 0 and column 0; a cell without a value to edit
    // is passed by no more than a heading.
    const QModelIndex cell = model()->index(std::max(next.row(), 1), std::max(next.column(), 1));
    // For example, Up from row 1 comes back as row 0, is raised to row 1 and lands on the same
    // cell.
    return cell.flags().testFlag(Qt::ItemIsSelectable) ? cell : currentIndex();
}

// After the grid lines: a heading wider than its column covers the lines it
// crosses with the headings' background, as it runs on into the unlabelled
// columns beside its own.
void TCorrectionGridView::PaintColumnHeadings(QPainter& painter, const QFont& font)
{
    painter.setFont(font);
    painter.setPen(Qt::black);
    constexpr int flags = Qt::AlignCenter | Qt::TextDontClip;
    for (int column = 1; column < model()->columnCount(); ++column) {
        if (!ShowsColumnHeading(column))
            continue;
        const QModelIndex heading = model()->index(0, column);
        const QRect cell = visualRect(heading);
        const QString text = heading.data(Qt::DisplayRole).toString();
        // TextDontClip lets the measured box grow beyond the cell; the fill then hides the grid
        // lines under the overhang.
        const QRect drawn = painter.fontMetrics().boundingRect(cell, flags, text);
        if (drawn.left() < cell.left() || drawn.right() > cell.right())
            painter.fillRect(QRect(drawn.left(), cell.top(), drawn.width(), cell.height()),
                             palette().color(QPalette::Button));
        painter.drawText(cell, flags, text);
    }
}

std::vector<int> GridTrackSizes(int clientSize, int firstSize, int tracks, int gridLineWidth)
{
    std::vector<int> sizes{firstSize};
    int remaining = clientSize - firstSize - gridLineWidth;
    for (int i = 1; i < tracks; ++i) {
        const int share = remaining / (tracks - i);
        sizes.push_back(std::max(0, share - gridLineWidth));
        remaining -= share;
    }
    return sizes;
}

int FittedCellFontSize(QFont font, int cellWidth, int cellHeight, int gridLineWidth)
{
    // The room is the cell less a grid line and a pixel on each side.
    const int roomX = cellWidth - 2 * gridLineWidth - 2;
    const int roomY = cellHeight - 2 * gridLineWidth - 2;
    int size = 20;
    bool fits = false;
    // Sizes from 19 down to 8 are tried and the first that fits is kept; when none fits, 8 is
    // returned.
    while (!fits && size > 8) {
        --size;
        font.setPointSize(size);
        const QFontMetrics metrics(font);
        fits = metrics.horizontalAdvance(QStringLiteral("-99")) <= roomX &&
               metrics.horizontalAdvance(QStringLiteral("25,5")) <= roomX && metrics.height() <= roomY;
    }
    return size;
}

bool NeedsSmallHeaderFont(const QFont& font, int cellWidth, int gridLineWidth)
{
    // True when the sample heading does not fit in the same room that cell text gets.
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("25,5")) > cellWidth - 2 * gridLineWidth - 2;
}

std::vector<bool> HeadedColumns(const std::vector<int>& sections, const std::vector<int>& headingWidths,
                                int gridLineWidth, int margin)
{
    // Fewer than two columns give no headings at all.
    const std::size_t columns = std::min(sections.size(), headingWidths.size());
    std::vector<bool> none(sections.size(), false);
    if (columns < 2)
        return none;
    THeadingRow row;
    row.width = headingWidths;
    int left = 0;
    bool everyColumn = true;
    for (std::size_t column = 0; column < columns; ++column) {
        // A section includes its grid line; the cell proper does not.
        const int cell = sections[column] - gridLineWidth;
        row.centre.push_back(2 * left + cell);
        if (column == 1)
            row.dataLeft = 2 * left;
        row.dataRight = 2 * (left + cell);
        // Column 0 is left out of the test; every other column's heading plus its margins must fit
        // in its own cell.
        everyColumn = everyColumn && (column == 0 || headingWidths[column] + 2 * margin <= cell);
        left += sections[column];
    }
    // When all headings fit, every column but 0 is headed.
    if (everyColumn) {
        std::vector<bool> every(sections.size(), true);
        every[0] = false;
        return every;
    }
    const auto headings = [](const std::vector<bool>& headed) {
        return std::count(headed.begin(), headed.end(), true);
    };
    // Otherwise the smallest step with any headings wins. Within a step, the starting column with
    // the most headings is chosen, and on a tie the earlier start is kept, because the comparison
    // is strict.
    for (std::size_t step = 2; step < columns; ++step) {
        std::vector<bool> best = none;
        for (std::size_t first = 1; first <= step && first < columns; ++first) {
            std::vector<bool> headed = EveryStepFrom(row, first, step, margin);
            if (headings(headed) > headings(best))
                best = std::move(headed);
        }
        if (headings(best) > 0)
            return best;
    }
    return none;
}

void SetUpCorrectionGrid(QTableView& grid, QAbstractItemModel& model, TRpmCorrectionDelegate& delegate)
{
    grid.setModel(&model);
    grid.setItemDelegate(&delegate);
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without scroll bars every column and row must fit: the layout's widths
    // and heights are taken however small, not raised to the style's minimum.
    grid.horizontalHeader()->setMinimumSectionSize(1);
    grid.verticalHeader()->setMinimumSectionSize(1);
    // With a contiguous selection, SelectedCells' bounding box matches what is selected.
    grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
    zefo::controls::TakeLeftButtonOnly(grid);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setTabKeyNavigation(false);
    grid.setFrameShape(QFrame::NoFrame);
    QFont font = grid.font();
    font.setBold(true);
    // The delegate's cell font starts as the grid's font made bold; LayOutCorrectionGrid later
    // resizes it.
    delegate.cellFont = font;
}

void LayOutCorrectionGrid(TCorrectionGridView& grid, TRpmCorrectionDelegate& delegate, int width, int height)
{
    // The model needs at least two columns and two rows, since widths[1] and heights[1] are read
    // below.
    const int columns = grid.model()->columnCount();
    const int rows = grid.model()->rowCount();
    height = std::max(0, height);
    // The first column gets three average shares but at least 60 px: 700 px over 14 columns gives
    // 150. The first row gets one share but at least 15 px.
    const auto widths = GridTrackSizes(width, std::max(60, width / columns * 3), columns, kCellLineWidth);
    const auto heights = GridTrackSizes(height, std::max(15, height / rows), rows, kCellLineWidth);
    // A Qt section holds its grid line, which the shares leave out.
    for (int c = 0; c < columns; ++c)
        grid.setColumnWidth(c, widths[static_cast<std::size_t>(c)] + kCellLineWidth);
    for (int r = 0; r < rows; ++r)
        grid.setRowHeight(r, heights[static_cast<std::size_t>(r)] + kCellLineWidth);

    QFont font = delegate.cellFont;
    font.setFamily(QStringLiteral("Arial"));
    // Fonts are fitted to column 1 and row 1, the first data cell.
    font.setPointSize(FittedCellFontSize(font, widths[1], heights[1], kCellLineWidth));
    delegate.cellFont = font;
    delegate.smallHeaderFont = NeedsSmallHeaderFont(font, widths[1], kCellLineWidth);
    // This comes last, because it reads the widths and the heading font set above.
    grid.FitColumnHeadings();
}

std::optional<TGridSelection> SelectedCells(const QTableView& grid)
{
    const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
    // An empty selection gives no box.
    if (selected.isEmpty())
        return std::nullopt;
    // The box starts at the first index and widens to cover every selected index.
    TGridSelection selection{selected.front().column(), selected.front().row(), selected.front().column(),
                             selected.front().row()};
    for (const QModelIndex& index : selected) {
        selection.left = std::min(selection.left, index.column());
        selection.right = std::max(selection.right, index.column());
        selection.top = std::min(selection.top, index.row());
        selection.bottom = std::max(selection.bottom, index.row());
    }
    // The headers are no cells of the map.
    selection.left = std::max(selection.left, 1);
    selection.top = std::max(selection.top, 1);
    return selection;
}

void SelectCellsIfMoved(QTableView& grid, const TGridSelection& before, const TGridSelection& after)
{
    // An unchanged box leaves the current selection and focus alone.
    if (after.left == before.left && after.top == before.top && after.right == before.right &&
        after.bottom == before.bottom)
        return;
    const QAbstractItemModel& model = *grid.model();
    const QItemSelection cells(model.index(after.top, after.left), model.index(after.bottom, after.right));
    // The old selection is replaced by the moved rectangle.
    grid.selectionModel()->select(cells, QItemSelectionModel::ClearAndSelect);
}

bool AskClearMap()
{
    // True only when a dialog exists and the answer is Yes; the second button is the default.
    return DialogBox &&
           DialogBox->Show(3, _LANG(QStringLiteral("486")), zefo::mb::YesNo | zefo::mb::DefaultButton2) ==
               zefo::mb::IdYes;
}

bool ClipboardKey(int key, Qt::KeyboardModifiers modifiers, const std::function<QString()>& copy,
                  const std::function<bool(const QString&)>& paste)
{
    // Only Ctrl+C and Ctrl+V are claimed; any other key returns false for the caller to handle.
    if (!modifiers.testFlag(Qt::ControlModifier))
        return false;
    if (key == Qt::Key_C) {
        QGuiApplication::clipboard()->setText(copy());
        return true;
    }
    if (key == Qt::Key_V) {
        // 487: the clipboard holds something that is not a block of numbers.
        if (!paste(QGuiApplication::clipboard()->text()) && DialogBox)
            DialogBox->Show(0, _LANG(QStringLiteral("487")), zefo::mb::Ok);
        return true;
    }
    return false;
}

THomeKeyTracker::THomeKeyTracker(QWidget* window, QObject* parent) : QObject(parent), window(window)
{
    // Filters every event of the application, so the Home key is seen whichever widget has focus.
    qApp->installEventFilter(this);
}

bool THomeKeyTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is ignored, so a held key does not toggle the state; keys count only while
        // the tracked window is active.
        if (key->key() == Qt::Key_Home && !key->isAutoRepeat() && window && window->isActiveWindow())
            Set(event->type() == QEvent::KeyPress);
        break;
    }
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
        // A deactivation clears the state, since the release may never reach this window.
        if (watched == window || event->type() == QEvent::ApplicationDeactivate)
            Set(false);
        break;
    default:
        break;
    }
    // Returns false, so every event goes on to its target.
    return false;
}

void THomeKeyTracker::Set(bool newDown)
{
    // OnChange fires only on a real change of state.
    if (down == newDown)
        return;
    down = newDown;
    if (OnChange)
        OnChange();
}

} // namespace zefo::maps
