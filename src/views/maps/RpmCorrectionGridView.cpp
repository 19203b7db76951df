#include "RpmCorrectionGridView.h"

#include "GuiKorekcjaOdObrotow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace zefo::maps {

namespace {

const QColor kMarkerColour(0, 0, 255);
const QColor kLockedText(192, 192, 192);

bool IsFixed(const QModelIndex& index)
{
    return index.row() == 0 || index.column() == 0;
}

} // namespace

TRpmCorrectionModel::TRpmCorrectionModel(const TGuiKorekcjaOdObrotow& table, QObject* parent)
    : QAbstractTableModel(parent), table(table)
{
}

int TRpmCorrectionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TGuiKorekcjaOdObrotow::kGridRows;
}

int TRpmCorrectionModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TGuiKorekcjaOdObrotow::kGridColumns;
}

QVariant TRpmCorrectionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int column = index.column();
    const int row = index.row();
    const bool fixed = IsFixed(index);
    const bool deviation = !fixed && table.ShowsDeviationAt(column, row);
    switch (role) {
    case Qt::DisplayRole:
        return deviation ? table.DeviationText() : table.CellText(column, row);
    case Qt::BackgroundRole:
        if (fixed)
            return {};
        return deviation ? table.DeviationColour() : table.CellColour(column, row);
    case DeviationRole:
        return deviation;
    case MarkerRole:
        return !fixed && table.IsMarker(column, row);
    case LockedRole:
        return !fixed && table.IsLocked(column, row);
    case FixedRole:
        return fixed;
    default:
        return {};
    }
}

void TRpmCorrectionModel::Refresh()
{
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

TRpmCorrectionDelegate::TRpmCorrectionDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TRpmCorrectionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const bool fixed = index.data(TRpmCorrectionModel::FixedRole).toBool();
    const bool marker = index.data(TRpmCorrectionModel::MarkerRole).toBool();
    const bool locked = index.data(TRpmCorrectionModel::LockedRole).toBool();
    const bool deviation = index.data(TRpmCorrectionModel::DeviationRole).toBool();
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
