/*
 * Fills a controller information view: serial number, petrol, gas and service work times split
 * into hour, minute and second labels, and a history table of dated events in fixed rows. SetGrid
 * prepares the table and its painting delegate; SetVirtualZefo looks up the service-time and
 * serial parameters and writes the serial, the translated column headers and the row titles.
 * Process refreshes the service time whenever it changes and, only when connected_ is set, clears
 * it, reads petrol and gas times from the TKontrolerZefo_v2 behind a TZefo_v2 controller and
 * refills the history. The delegate asks ColoursOf for each cell, which colours by the row kinds
 * FillHistory stores in kinds_.
 */
#include "GuiInfoOSter.h"

#include "ColumnShares.h"
#include "GenerationNumbers.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "ScaledRowHeight.h"
#include "VirtualZefoInterfaces.h"
#include "Zefo_v2.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cmath>

namespace {

constexpr unsigned kSerialNumber = 13;
using zefo::gen::kServiceTime;
constexpr unsigned kAreaError = 631;
// At most this many serial values are read; a value of kNoMoreSerial ends the serial earlier.
constexpr unsigned kSerialBytes = 16;
constexpr double kNoMoreSerial = 255.0;
// Shown in every data cell of a row whose parameter can't be read.
const QString kUnknown = QStringLiteral("???");

// The history entries in their fixed rows.
struct HistoryEntry {
    // Parameter number read for the row.
    unsigned number;
    EtypKomunikatu kind;
    const char* titleKey;
    // When set, the row shows kUnknown while the kAreaError parameter reads 1.
    bool untrustedOnAreaError;
};
// Array order is the table's row order; kind picks the row's colour.
constexpr std::array<HistoryEntry, TGuiInfoOSter::kHistoryRows> kHistory{{
    {612, EtypKomunikatu::FirstConnection, "1151", true},
    {614, EtypKomunikatu::FirstChange, "1152", true},
    {613, EtypKomunikatu::LastConnection, "1150", false},
    {620, EtypKomunikatu::Change, "1154", false},
    {621, EtypKomunikatu::Change, "1155", false},
    {622, EtypKomunikatu::Change, "1156", false},
    {623, EtypKomunikatu::Change, "1157", false},
    {624, EtypKomunikatu::Change, "1158", false},
    {615, EtypKomunikatu::UnknownChange, "1153", false},
}};

// None gives an invalid QColor, which makes the delegate fall back to the palette.
QColor KindColour(EtypKomunikatu kind)
{
    switch (kind) {
    case EtypKomunikatu::LastConnection:
        return QColor(0, 128, 0);
    case EtypKomunikatu::FirstConnection:
    case EtypKomunikatu::FirstChange:
        return QColor(0, 0, 128);
    case EtypKomunikatu::UnknownChange:
        return QColor(255, 0, 0);
    case EtypKomunikatu::Change:
        return QColor(0, 0, 255);
    case EtypKomunikatu::None:
        break;
    }
    return {};
}

// Rounds and pads to two digits: 7.6 gives 08.
QString TwoDigits(double value) { return QStringLiteral("%1").arg(std::lround(value), 2, 10, QLatin1Char('0')); }

// Truncates and writes two upper-case hex digits: 10.9 gives 0A, 255 gives FF.
QString Hex(double value)
{
    return QStringLiteral("%1").arg(static_cast<long>(std::trunc(value)), 2, 16, QLatin1Char('0')).toUpper();
}

// The colour the toolkit draws a table's grid lines in.
QColor GridLineColour(const QStyleOptionViewItem& option)
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return QColor::fromRgba(static_cast<QRgb>(style->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget)));
}

// Paints each history cell in its row kind's colours: the title white on the
// colour, the data in the colour on white. A grid line along the cell's
// bottom keeps the rows apart; a row's cells run on into each other.
class HistoryDelegate : public QStyledItemDelegate {
public:
    HistoryDelegate(const TGuiInfoOSter& gui, QObject* parent) : QStyledItemDelegate(parent), gui_(gui) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const TGuiInfoOSter::CellColours colours = gui_.ColoursOf(index.row(), index.column());
        // One pixel shorter so the fill never covers the grid line drawn along the bottom.
        const QRect cell = option.rect.adjusted(0, 0, 0, -1);
        painter->save();
        painter->fillRect(cell, colours.background.isValid() ? colours.background
                                                             : option.palette.color(QPalette::Base));
        painter->setPen(colours.text.isValid() ? colours.text : option.palette.color(QPalette::Text));
        painter->drawText(cell, Qt::AlignCenter, index.data().toString());
        painter->setPen(GridLineColour(option));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

private:
    const TGuiInfoOSter& gui_;
};

} // namespace

TGuiInfoOSter::TGuiInfoOSter() = default;

TGuiInfoOSter::~TGuiInfoOSter() = default;

void TGuiInfoOSter::SetPetrolLabels(QLabel* hours, QLabel* minutes, QLabel* seconds) { petrol_ = {hours, minutes, seconds}; }

void TGuiInfoOSter::SetGasLabels(QLabel* hours, QLabel* minutes, QLabel* seconds) { gas_ = {hours, minutes, seconds}; }

void TGuiInfoOSter::SetServiceLabels(QLabel* hours, QLabel* minutes, QLabel* seconds)
{
    service_ = {hours, minutes, seconds};
}

// Creates an item for every cell, so the item calls in SetVirtualZefo, FillHistoryRow and
// ColoursOf find one; it has to run before them and takes a non-null table.
void TGuiInfoOSter::SetGrid(QTableWidget* grid)
{
    grid_ = grid;
    grid->setColumnCount(kColumns);
    grid->setRowCount(kHistoryRows);
    // The grid comes as it was designed: its width and its rows' height.
    new zefo::ScaledRowHeight(*grid, grid->width(), grid->verticalHeader()->defaultSectionSize());
    grid->setItemDelegate(new HistoryDelegate(*this, grid));
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setShowGrid(false);
    // The event names take almost half of the width, the date and the time a fifth and a sixth.
    new zefo::ColumnShares(*grid, {0.46, 0.2, 0.16});
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    grid->horizontalHeader()->setFont(bold);
    for (int row = 0; row < kHistoryRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            grid->setItem(row, column, new QTableWidgetItem);
}

// Values 0x12, 0xAB, 255 give 12AB; the 255 and anything after it are dropped.
QString TGuiInfoOSter::SerialNumberText(const TAVirtualZefoScalarParam& serial)
{
    QString text;
    const auto count = std::min<unsigned>(kSerialBytes, static_cast<unsigned>(serial.GetValueCount()));
    for (unsigned i = 0; i < count; ++i) {
        const double value = serial.GetValueAt(i);
        if (value == kNoMoreSerial)
            break;
        text += Hex(value);
    }
    return text;
}

void TGuiInfoOSter::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    controller_ = controller;
    serviceTime_ = nullptr;
    TAVirtualZefoScalarParam* serial = nullptr;
    if (controller_) {
        controller_->GetScalarParam(kServiceTime, serviceTime_);
        controller_->GetScalarParam(kSerialNumber, serial);
    }
    if (serialNumber_)
        serialNumber_->setText(serial != nullptr ? SerialNumberText(*serial) : QString());
    if (!grid_)
        return;
    QStringList header;
    for (const char* key : {"1120", "1121", "1122", "1123"})
        header << _LANG(QString::fromLatin1(key));
    grid_->setHorizontalHeaderLabels(header);
    for (int row = 0; row < kHistoryRows; ++row)
        grid_->item(row, 0)->setText(_LANG(QString::fromLatin1(kHistory[static_cast<std::size_t>(row)].titleKey)));
}

// All three zero blanks every label; 0, 5, 0 shows 0, 5 and 0. Null labels are skipped.
void TGuiInfoOSter::ShowTime(const Triple& labels, int hours, int minutes, int seconds)
{
    const bool zero = hours == 0 && minutes == 0 && seconds == 0;
    const int values[] = {hours, minutes, seconds};
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (labels[i])
            labels[i]->setText(zero ? QString() : QString::number(values[i]));
}

void TGuiInfoOSter::Process()
{
    if (serviceTime_ != nullptr && serviceTime_->IsChanged())
        ShowTime(service_, static_cast<int>(serviceTime_->GetValueAt(3)), static_cast<int>(serviceTime_->GetValueAt(2)),
                 static_cast<int>(serviceTime_->GetValueAt(1)));
    if (!connected_)
        return;
    // Cleared before the work, so each setting of connected_ refills the history once.
    connected_ = false;
    // Other controller types skip the work times but still get their history filled.
    const auto* definition = dynamic_cast<const TZefo_v2*>(controller_.get());
    if (const TKontrolerZefo_v2* kontroler = definition ? definition->GetKontrolerZefo() : nullptr) {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
        kontroler->GetPetrolWorkTime(hours, minutes, seconds);
        ShowTime(petrol_, hours, minutes, seconds);
        kontroler->GetGasWorkTime(hours, minutes, seconds);
        ShowTime(gas_, hours, minutes, seconds);
    }
    FillHistory();
}

// Values 24, 3, 5, 14, 7, 9, 0x34, 0x12, 0xCD, 0xAB give 24-03-05, 14:07:09 and ABCD-1234; an
// all-zero date gives three empty cells, leaving the row undated.
std::array<QString, 3> TGuiInfoOSter::HistoryCells(const TAVirtualZefoScalarParam& entry)
{
    const auto at = [&entry](unsigned i) { return entry.GetValueAt(i); };
    if (at(0) == 0.0 && at(1) == 0.0 && at(2) == 0.0)
        return {};
    return {TwoDigits(at(0)) + '-' + TwoDigits(at(1)) + '-' + TwoDigits(at(2)),
            TwoDigits(at(3)) + ':' + TwoDigits(at(4)) + ':' + TwoDigits(at(5)),
            Hex(at(9)) + Hex(at(8)) + '-' + Hex(at(7)) + Hex(at(6))};
}

void TGuiInfoOSter::FillHistory()
{
    TAVirtualZefoScalarParam* areaError = nullptr;
    const bool areaFailed = controller_ && controller_->GetScalarParam(kAreaError, areaError) &&
                            areaError->GetValue() == 1.0;
    for (int row = 0; row < kHistoryRows; ++row) {
        const HistoryEntry& entry = kHistory[static_cast<std::size_t>(row)];
        // Rows flagged untrusted get number 0, which FillHistoryRow treats as absent and fills
        // with kUnknown.
        FillHistoryRow(entry.untrustedOnAreaError && areaFailed ? 0 : entry.number, row);
        kinds_[static_cast<std::size_t>(row)] = entry.kind;
    }
    // Colours live in kinds_, not in the items, so the viewport is repainted to show them.
    if (grid_)
        grid_->viewport()->update();
}

void TGuiInfoOSter::FillHistoryRow(unsigned number, int row)
{
    if (!grid_)
        return;
    TAVirtualZefoScalarParam* entry = nullptr;
    // Number 0, no controller or a failed lookup gives three kUnknown cells; column 0, the title,
    // is left untouched.
    const bool present = number > 0 && controller_ && controller_->GetScalarParam(number, entry);
    const std::array<QString, 3> cells =
        present ? HistoryCells(*entry) : std::array<QString, 3>{kUnknown, kUnknown, kUnknown};
    for (int column = 1; column < kColumns; ++column)
        grid_->item(row, column)->setText(cells[static_cast<std::size_t>(column - 1)]);
}

EtypKomunikatu TGuiInfoOSter::KindOf(int row) const
{
    if (row < 0 || row >= kHistoryRows)
        return EtypKomunikatu::None;
    return kinds_[static_cast<std::size_t>(row)];
}

TGuiInfoOSter::CellColours TGuiInfoOSter::ColoursOf(int row, int column) const
{
    const EtypKomunikatu kind = KindOf(row);
    QColor colour = KindColour(kind);
    const bool dated = grid_ && grid_->item(row, 1) && !grid_->item(row, 1)->text().isEmpty();
    if (kind == EtypKomunikatu::UnknownChange && !dated)
        colour = QColor();
    // The title column is white text on the kind's colour; the data columns are the colour on
    // white.
    if (column == 0)
        return {colour, Qt::white};
    return {Qt::white, colour};
}
