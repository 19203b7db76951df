#include "RpmCorrectionGridView.h"

#include "DialogBox.h"
#include "GuiKorekcjaOdObrotow.h"
#include "KontrolerAplikacjiMarki.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace zefo::maps {

// The RPM table's locks and deviation reach its grid through these two; a
// member renamed in the table must not silently drop them from the grid.
static_assert(GridWithLocks<TGuiKorekcjaOdObrotow> && GridWithDeviation<TGuiKorekcjaOdObrotow>);

namespace {

const QColor kMarkerColour(0, 0, 255);
const QColor kLockedText(192, 192, 192);
constexpr int kCellLineWidth = 1;

} // namespace

TRpmCorrectionDelegate::TRpmCorrectionDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TRpmCorrectionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const bool fixed = index.data(TCorrectionGridModel::FixedRole).toBool();
    const bool marker = index.data(TCorrectionGridModel::MarkerRole).toBool();
    const bool locked = index.data(TCorrectionGridModel::LockedRole).toBool();
    const bool deviation = index.data(TCorrectionGridModel::DeviationRole).toBool();
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QRect rect = option.rect;

    painter->save();
    QColor fill = fixed ? option.palette.color(QPalette::Button) : index.data(Qt::BackgroundRole).value<QColor>();
    if (!fill.isValid())
        fill = Qt::white;
    if (marker && !deviation)
        fill = kMarkerColour;
    painter->fillRect(rect, fill);
    if (selected && !marker && !fixed)
        painter->fillRect(rect, QBrush(Qt::black, Qt::DiagCrossPattern));

    // The deviation is always black on its own colour.
    QColor text = Qt::black;
    if (marker && !deviation)
        text = locked ? kLockedText : QColor(Qt::white);
    else if (!marker && locked)
        text = kLockedText;
    painter->setPen(text);

    QFont font = cellFont;
    if (fixed) {
        font.setBold(true);
        if (smallHeaderFont) {
            font.setFamily(QStringLiteral("Arial"));
            font.setPointSize(7);
        }
    }
    painter->setFont(font);
    if (fixed || deviation || ShowValues())
        painter->drawText(rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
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
    const int roomX = cellWidth - 2 * gridLineWidth - 2;
    const int roomY = cellHeight - 2 * gridLineWidth - 2;
    int size = 20;
    bool fits = false;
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
    return QFontMetrics(font).horizontalAdvance(QStringLiteral("25,5")) > cellWidth - 2 * gridLineWidth - 2;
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
    grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setFrameShape(QFrame::NoFrame);
    QFont font = grid.font();
    font.setBold(true);
    delegate.cellFont = font;
}

void LayOutCorrectionGrid(QTableView& grid, TRpmCorrectionDelegate& delegate, int width, int height)
{
    const int columns = grid.model()->columnCount();
    const int rows = grid.model()->rowCount();
    height = std::max(0, height);
    const auto widths = GridTrackSizes(width, std::max(60, width / columns * 3), columns, kCellLineWidth);
    const auto heights = GridTrackSizes(height, std::max(15, height / rows), rows, kCellLineWidth);
    for (int c = 0; c < columns; ++c)
        grid.setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
    for (int r = 0; r < rows; ++r)
        grid.setRowHeight(r, heights[static_cast<std::size_t>(r)]);

    QFont font = delegate.cellFont;
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(FittedCellFontSize(font, widths[1], heights[1], kCellLineWidth));
    delegate.cellFont = font;
    delegate.smallHeaderFont = NeedsSmallHeaderFont(font, widths[1], kCellLineWidth);
}

std::optional<TGridSelection> SelectedCells(const QTableView& grid)
{
    const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return std::nullopt;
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
    if (after.left == before.left && after.top == before.top && after.right == before.right &&
        after.bottom == before.bottom)
        return;
    const QAbstractItemModel& model = *grid.model();
    const QItemSelection cells(model.index(after.top, after.left), model.index(after.bottom, after.right));
    grid.selectionModel()->select(cells, QItemSelectionModel::ClearAndSelect);
}

bool AskClearMap()
{
    return DialogBox &&
           DialogBox->Show(3, _LANG(QStringLiteral("486")), zefo::mb::YesNo | zefo::mb::DefaultButton2) ==
               zefo::mb::IdYes;
}

bool ClipboardKey(int key, Qt::KeyboardModifiers modifiers, const std::function<QString()>& copy,
                  const std::function<bool(const QString&)>& paste)
{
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
    qApp->installEventFilter(this);
}

bool THomeKeyTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Home && !key->isAutoRepeat() && window && window->isActiveWindow())
            Set(event->type() == QEvent::KeyPress);
        break;
    }
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
        if (watched == window || event->type() == QEvent::ApplicationDeactivate)
            Set(false);
        break;
    default:
        break;
    }
    return false;
}

void THomeKeyTracker::Set(bool newDown)
{
    if (down == newDown)
        return;
    down = newDown;
    if (OnChange)
        OnChange();
}

} // namespace zefo::maps
